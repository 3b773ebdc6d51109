/*
 * Answers a request from memory if it can; otherwise it caches a new texture and sprite and fills
 * the texture from a PNG file, or gives it a placeholder and queues the body. GenerateAvatars
 * works through the queue as a coroutine: it builds the mesh, draws it into the one shared target,
 * reads the pixels into the cached texture and saves them from another thread. The sprite handed
 * out earlier shows the result because it points at that same texture. Process-wide set-up lives
 * in State() until Reset drops it. The player's own portrait shares the camera and target, but not
 * the cache or queue.
 */
#include "client/characters_base/body/avatar_icon_cache.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>

#include "client/characters_base/body/avatar_cache_files.h"
#include "client/characters_base/body/body_builder_mesh.h"
#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/utils.h"
#include "client/startup/initialization.h"
#include "client/visuals/content/global_content.h"
#include "engine/math/quaternion.h"
#include "engine/render/command_list.h"
#include "engine/render/no_device_error.h"
#include "engine/render/pipeline.h"
#include "engine/render/texture.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace render = engine::render;
using configs::AvatarBody;
using configs::ClothingGroupType;

namespace {

// The groups a portrait shows, in file-name order.
constexpr ClothingGroupType kPortraitGroups[] = {ClothingGroupType::Hairs, ClothingGroupType::Shirt,
                                                 ClothingGroupType::Coat, ClothingGroupType::FaceAccessory,
                                                 ClothingGroupType::Costume, ClothingGroupType::Hat};

// What the first request of the process set up.
struct Shared {
    // Set as the last step of the set-up, so a request that throws on the way leaves it false and
    // the next request starts the set-up again.
    bool prepared = false;
    // Gates FilePath, so this one flag turns off both the reading and the writing of portrait
    // files.
    bool diskEnabled = false;
    // Shared by placeholders, cached portraits and the player's portrait. Each use clears it,
    // draws and copies the result out within one call, with no wait in between, so the uses cannot
    // mix.
    std::unique_ptr<render::RenderTarget> drawRenderTexture;
    render::PropertyBlock mpb;
    // Buffer reused by GetAvatarBodyFileName, which clears it first and returns a copy.
    std::string sb;
};

Shared& State() {
    static Shared state;
    return state;
}

// Nothing worn and an item id of 0 both give 0, so Equals and GetHashCode take them for the same
// portrait.
std::uint32_t ItemOf(const AvatarBody& body, ClothingGroupType group) {
    const auto worn = body.Worn(group);
    return worn ? static_cast<std::uint32_t>(worn->itemId) : 0u;
}

std::shared_ptr<render::Texture> NewPortraitTexture(std::string name) {
    // The size must stay that of the target in InitTempRt, since whole targets are copied or read
    // back into this texture.
    return std::make_shared<render::Texture>(std::move(name), AvatarIconCache::IconSize, AvatarIconCache::IconSize,
                                             render::TextureFormat::RGBA32, true);
}

// A sprite over the whole texture (pivot in the middle, 100 pixels a unit) that keeps it alive.
std::shared_ptr<const render::Sprite> SpriteOver(std::shared_ptr<render::Texture> texture) {
    // The sprite itself holds a raw texture pointer, so the deleter below carries the shared one
    // and the texture cannot go before the last reference to the sprite. The fields are filled
    // first because the capture moves `texture` away. At 100 pixels a unit a portrait of 128
    // texels is 1.28 units wide.
    auto* sprite = new render::Sprite;
    sprite->texture = texture.get();
    sprite->texelRect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    return std::shared_ptr<const render::Sprite>(sprite, [texture = std::move(texture)](const render::Sprite* s) { delete s; });
}

void LogFailure(const std::string& what, const std::exception& error) {
    // Where nothing draws (a headless run) no portrait can be rendered: information, not a fault.
    if (dynamic_cast<const engine::render::NoDeviceError*>(&error) != nullptr) {
        korv::Logger::Current().Log("[AvatarIconCache] " + what + " where nothing draws: " + error.what());
        return;
    }
    korv::Logger::Current().LogError("[AvatarIconCache] " + what);
    korv::Logger::Current().LogException(error);
}

// Creates the folder and deletes the portraits of other data hashes (plain entries only: a
// folder inside is left alone, a link is removed, never what it points at).
void PrepareFolder(const std::string& folder, const std::string& dataHash) {
    std::filesystem::create_directories(folder);
    // Names are gathered first and deleted afterwards, because it is unspecified whether a running
    // directory iterator notices entries removed under it.
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // symlink_status looks at the entry itself; status would follow a link to a folder, take
        // it for a folder and skip it.
        if (entry.symlink_status().type() == std::filesystem::file_type::directory) continue;
        listing.push_back(entry.path().filename().string());
    }
    for (const std::string& name : AvatarCacheFiles::StaleFiles(dataHash, listing)) {
        std::filesystem::remove(std::filesystem::path(folder) / name);
    }
}

// Writes the bytes on a thread of its own; the task completes on the main thread.
korv::Task<void> WriteFileAsync(std::string path, std::string bytes) {
    korv::TaskCompletionSource<void> source;
    auto context = Engine::MainThreadContext();
    // The thread owns path and bytes by move and is detached, so the call returns at once and
    // nothing joins it. An exception that left the thread function would end the process, so the
    // catch-all below stores it for the task instead.
    std::thread([path = std::move(path), bytes = std::move(bytes), source, context] {
        std::exception_ptr error;
        try {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Buffered bytes may reach the disk only on close, so the stream is tested after it.
            // Stream errors stick, so this one test also covers a failed open or write.
            out.close();
            if (!out) throw korv::InvalidOperationException("could not write " + path);
        } catch (...) {
            error = std::current_exception();
        }
        // Setting the result directly here could resume the waiting coroutine, with its texture
        // and queue work, on this thread.
        context->Post([source, error] {
            if (error) {
                source.SetException(error);
            } else {
                source.SetResult();
            }
        });
    }).detach();
    return source.GetTask();
}

}  // namespace

const engine::math::Matrix4x4& AvatarIconCache::DrawProjectionMatrix() {
    static const engine::math::Matrix4x4 matrix = GenerateProjectionMatrix();
    return matrix;
}

engine::math::Matrix4x4 AvatarIconCache::GenerateProjectionMatrix() {
    engine::math::Matrix4x4 matrix = engine::math::Matrix4x4::Ortho(-0.25f, 0.25f, -0.25f, 0.25f, 1, 3);
    // The third column multiplies z, so negating it mirrors depth: with the identity view that
    // PortraitList sets, points at z from 1 to 3 in front of the camera fall between the two
    // planes.
    for (int row = 0; row < 4; ++row) matrix(row, 2) = -matrix(row, 2);
    return matrix;
}

const engine::math::Matrix4x4& AvatarIconCache::DrawModelMatrix() {
    // Depth 2 is midway between the planes at 1 and 3. The turn is about the vertical axis and
    // leaves heights alone, so the window, 0.25 up and down from its centre, shows the body from
    // 1.65 - 0.25 = 1.40 to 1.65 + 0.25 = 1.90 above its origin.
    static const engine::math::Matrix4x4 matrix =
        engine::math::Matrix4x4::Compose({0, -1.65f, 2}, engine::math::Quaternion::FromEuler(0, 160, 0), {1, 1, 1});
    return matrix;
}

render::RenderTarget& AvatarIconCache::InitTempRt() {
    Shared& state = State();
    if (!state.drawRenderTexture) {
        state.drawRenderTexture = std::make_unique<render::RenderTarget>("avatar portrait", IconSize, IconSize, 16,
                                                                         render::TargetFormat::RGBA32);
        state.drawRenderTexture->mipmaps = true;
        // The levels are made on request: DrawPlaceholder generates them just before copying all
        // of them, while ReadPortrait reads the full-size picture and has the texture build its
        // own.
        state.drawRenderTexture->autoGenerateMips = false;
    }
    return *state.drawRenderTexture;
}

bool AvatarIconCache::Equals(const AvatarBody& a, const AvatarBody& b) {
    if (a.type != b.type || a.modification != b.modification) return false;
    for (ClothingGroupType group : kPortraitGroups) {
        if (ItemOf(a, group) != ItemOf(b, group)) return false;
    }
    return true;
}

// Must cover the same fields as Equals, through the same ItemOf, or equal bodies could hash apart
// and be rendered twice. Unsigned arithmetic lets an overflow wrap. Type 1 and modification 2 give
// 1 * 397 ^ 2 = 399; hairs item 5 then gives 399 * 397 ^ 5 = 158403 ^ 5 = 158406, and so on
// through the groups.
std::int32_t AvatarIconCache::GetHashCode(const AvatarBody& body) {
    std::uint32_t hash = static_cast<std::uint32_t>(body.type) * 397u ^ static_cast<std::uint32_t>(body.modification);
    for (ClothingGroupType group : kPortraitGroups) hash = hash * 397u ^ ItemOf(body, group);
    return static_cast<std::int32_t>(hash);
}

std::string AvatarIconCache::GetAvatarBodyFileName(const AvatarBody& body) {
    std::string& sb = State().sb;
    sb.clear();
    sb += Initialization::dataHash;
    sb += '-';
    sb += std::to_string(static_cast<std::int32_t>(body.type));
    sb += '-';
    sb += std::to_string(static_cast<std::int32_t>(body.modification));
    // The dash is added even for an empty group, so each item keeps its position and a hat cannot
    // be read as a coat. Hash "ab12", type 0, modification 1 and only hairs with the text 15 give
    // "ab12-0-1-15-----.png".
    for (ClothingGroupType group : kPortraitGroups) {
        sb += '-';
        if (const auto worn = body.Worn(group)) sb += worn->itemIdAsString();
    }
    sb += ".png";
    return sb;
}

std::optional<std::string> AvatarIconCache::FilePath(const AvatarBody& body) {
    if (!State().diskEnabled) return std::nullopt;
    std::string name = GetAvatarBodyFileName(body);
    // Checked on the finished name, since the item texts are part of it. Without a path the
    // portrait is neither looked up nor saved, but it is still rendered.
    if (!AvatarCacheFiles::IsSafeFileName(name)) return std::nullopt;
    return CachePath + name;
}

void AvatarIconCache::Reset() {
    if (Instance != nullptr) {
        // GenerateAvatars may be suspended at this moment. It holds its own references to the body
        // and texture it works on, and looks at the queue again before it pops. Sprites that
        // callers still share stay valid, as they own their textures.
        Instance->generationQueue.clear();
        Instance->cache.clear();
        Instance->output = std::make_shared<PlayerAvatarBuilder::AvatarBuilderOutput>();
    }
    Instance = nullptr;
    CachePath.clear();
    Shared& state = State();
    state.prepared = false;
    state.diskEnabled = false;
    state.drawRenderTexture.reset();
    state.mpb.Clear();
}

std::shared_ptr<const render::Sprite> AvatarIconCache::GenerateSpriteForAvatar(const AvatarBody& body) {
    Shared& state = State();
    if (!state.prepared) {
        CachePath = Engine::Folders().dataFolder() + "/avatarCache/";
        state.mpb.Clear();
        state.diskEnabled = AvatarCacheFiles::UsesDisk(Initialization::dataHash);
        if (state.diskEnabled) {
            PrepareFolder(CachePath, Initialization::dataHash);
        } else {
            korv::Logger::Current().Log("[AvatarIconCache] The data hash \"" + Initialization::dataHash +
                                        "\" is not letters and digits: portraits are kept in memory only");
        }
        InitTempRt();
        Instance = &Utils::GetGlobalScript<AvatarIconCache>();
        state.prepared = true;
    }
    return Instance->GenerateSpriteForAvatarImpl(body);
}

std::shared_ptr<const render::Sprite> AvatarIconCache::GenerateSpriteForAvatarImpl(const AvatarBody& body) {
    // The cache and the queue share this private copy, so a caller that changes its body later
    // cannot alter a key whose hash is already in use.
    auto key = std::shared_ptr<const AvatarBody>(body.Clone());
    if (auto found = cache.find(key); found != cache.end()) return found->second.sprite;
    Entry entry;
    entry.texture = NewPortraitTexture("avatar-icon");
    entry.sprite = SpriteOver(entry.texture);
    // Entered before there is a picture, so an equal body requested meanwhile finds this entry and
    // is not queued a second time.
    cache.emplace(key, entry);

    if (const std::optional<std::string> path = FilePath(body); path && std::filesystem::exists(*path)) {
        try {
            std::ifstream in(*path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened has the fail bit but not the end-of-file bit, so it
            // throws here and is handled below like a damaged picture.
            if (!in.good() && !in.eof()) throw korv::InvalidOperationException("could not read " + *path);
            const render::Texture::Decoded decoded = render::Texture::DecodePng(bytes, *path);
            // The copy below relies on this check: the texture's first level has room for 128 ×
            // 128 = 16384 texels, and a larger picture would run past it.
            if (decoded.width != IconSize || decoded.height != IconSize) {
                throw korv::InvalidOperationException(*path + " is " + std::to_string(decoded.width) + " x " +
                                                      std::to_string(decoded.height) + ", not a portrait");
            }
            const auto texels = entry.texture->RawData();
            std::copy(decoded.rgba.begin(), decoded.rgba.end(), texels.begin());
            entry.texture->Apply(true, true);
            return entry.sprite;
        } catch (const std::exception& error) {
            // No return here: control goes on to the placeholder and the queue, and the new render
            // later overwrites the file.
            LogFailure("The portrait " + *path + " could not be read; it is rendered again", error);
        }
    }

    const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
    const std::shared_ptr<const BodyType> bodyType = config ? config->GetBodyType(body.type, body.modification) : nullptr;
    // A missing config, body type or base sprite costs just the placeholder; the body is queued
    // all the same.
    if (bodyType && bodyType->baseSprite && bodyType->baseSprite->texture != nullptr) {
        DrawPlaceholder(*entry.texture, *bodyType->baseSprite);
    }
    generationQueue.push_back(key);
    // The body in work stays at the head, so a queue longer than one already has a run that will
    // reach this entry. Starting another would put two builds into the shared `output`.
    if (generationQueue.size() == 1) running_ = GenerateAvatars();
    return entry.sprite;
}

// Fits the sprite into the square without distortion, centred, by mapping a square of side m, the
// longer edge, onto the target. A 100 × 50 sprite has m = 100: the scissor starts at y = 25 * 128
// / 100 = 32 and is 64 high. In a 200 × 200 source the scale is 0.5 and the vertical offset (y -
// 25) / 200, so the band's lower edge, at 0.25 of the target, samples 0.125 + (y - 25) / 200 = y /
// 200, exactly the sprite's edge.
void AvatarIconCache::DrawPlaceholder(render::Texture& texture, const render::Sprite& placeholder) {
    render::RenderTarget& target = InitTempRt();
    const render::Texture& source = *placeholder.texture;
    const float w = placeholder.texelRect.width, h = placeholder.texelRect.height;
    const float m = std::max(w, h);
    // Guards the divisions by m; written as a negation, it also stops a NaN. The texture is then
    // left as it was.
    if (!(m > 0)) return;
    const float size = static_cast<float>(IconSize);
    const float tw = static_cast<float>(source.Width()), th = static_cast<float>(source.Height());
    render::CommandList list("avatar placeholder");
    list.SetTarget(&target);
    list.Clear(true, true, false, ClearColor);
    // The blit covers the whole target, so without the scissor the bars beside the sprite would
    // show its neighbours in the source texture.
    list.SetScissor(engine::math::Rect{(m - w) / 2 * size / m, (m - h) / 2 * size / m, w * size / m, h * size / m});
    list.Blit(source, &target, {m / tw, m / th},
              {(placeholder.texelRect.x - (m - w) / 2) / tw, (placeholder.texelRect.y - (m - h) / 2) / th});
    list.SetScissor(std::nullopt);
    list.GenerateMips(target);
    list.CopyAllLevels(target, texture);
    render::Graphics::Execute(list);
}

// Only records: the caller adds its draws and executes the list. The view is the identity because
// DrawModelMatrix already places the body relative to the camera.
render::CommandList AvatarIconCache::PortraitList(std::string name) {
    render::RenderTarget& target = InitTempRt();
    render::CommandList list(std::move(name));
    list.SetTarget(&target);
    list.Clear(true, true, false, ClearColor);
    list.SetViewProjection(engine::math::Matrix4x4::Identity(), DrawProjectionMatrix());
    return list;
}

// Must follow the execution of the list that drew the portrait. ReadBack takes its pixels from the
// current target, so the portrait target is made current for the call and released on both ways
// out; after a failure the exception goes on to the caller and Apply is not reached.
void AvatarIconCache::ReadPortrait(render::Texture& texture) {
    render::RenderTarget::SetCurrent(&InitTempRt());
    try {
        texture.ReadBack({0, 0, IconSize, IconSize}, 0, 0);
    } catch (...) {
        render::RenderTarget::SetCurrent(nullptr);
        throw;
    }
    render::RenderTarget::SetCurrent(nullptr);
    texture.Apply(true);
}

void AvatarIconCache::RenderInto(render::Texture& texture, const render::Mesh& mesh, const std::vector<BodyBuilderTexture>& textures) {
    const GlobalContent* content = GlobalContent::Loaded();
    static const render::Material fallback;
    // Without loaded content, or without the material in it, the default-made fallback is used, so
    // drawing needs no further null checks.
    const render::Material& plain = content != nullptr && content->CharacterMaterial ? *content->CharacterMaterial : fallback;
    const render::Material& colored =
        content != nullptr && content->CharacterMaterialColor ? *content->CharacterMaterialColor : fallback;
    render::PropertyBlock& mpb = State().mpb;
    render::CommandList list = PortraitList("avatar portrait");
    // Submesh i goes with textures[i]; the smaller count wins, so a surplus on either side is not
    // drawn.
    const int submeshes = std::min(mesh.SubMeshCount(), static_cast<int>(textures.size()));
    for (int i = 0; i < submeshes; ++i) {
        const auto& [drawn, scheme] = textures[static_cast<std::size_t>(i)];
        // The block is shared by all submeshes and calls; clearing it keeps the texture or colours
        // of the previous submesh out of this one.
        mpb.Clear();
        BodyBuilderMesh::SetMaterialParameters(mpb, drawn.get(), scheme.get());
        // A colour scheme selects the coloured material; a submesh without one gets the plain
        // material.
        list.DrawMesh(mesh, DrawModelMatrix(), scheme ? colored : plain, i, -1, &mpb);
    }
    render::Graphics::Execute(list);
    ReadPortrait(texture);
}

korv::Task<void> AvatarIconCache::GenerateAvatars() {
    while (!generationQueue.empty()) {
        // The body stays at the head of the queue until its file is written (or it failed).
        const std::shared_ptr<const AvatarBody> body = generationQueue.front();
        const auto found = cache.find(body);
        // A body that is no longer cached has no texture to fill, so it is dropped without a
        // build.
        if (found == cache.end()) {
            generationQueue.pop_front();
            continue;
        }
        // An own reference: Reset can clear the cache during any of the waits below, and the
        // texture must last until it is drawn and encoded.
        const std::shared_ptr<render::Texture> texture = found->second.texture;
        try {
            // All bodies are built into the same `output`, which is why they are handled strictly
            // one after another.
            const bool built = co_await PlayerAvatarBuilder::BuildAvatar(body, output, {}, true);
            if (!built) continue;
            co_await Await::GetAwaiter(0.0f);
            RenderInto(*texture, *output->mesh, output->textures);
            co_await Await::GetAwaiter(0.3f);
            // The path is asked for only now, after the waits: if Reset has turned the disk off
            // meanwhile, there is none and nothing is written.
            if (const std::optional<std::string> path = FilePath(*body)) co_await WriteFileAsync(*path, texture->EncodePng());
        } catch (const std::exception& error) {
            // The failed body keeps its placeholder; the queue goes on with the next.
            LogFailure("The portrait " + GetAvatarBodyFileName(*body) + " failed", error);
        }
        // Reset may have emptied the queue while this run waited.
        if (!generationQueue.empty() && generationQueue.front() == body) generationQueue.pop_front();
    }
}

const std::shared_ptr<render::Texture>& AvatarIconCache::Player::playerAvatarTexture() {
    // Made on first use and untouched by Reset, so views can keep this texture while its pixels
    // are replaced by each update.
    static const std::shared_ptr<render::Texture> texture = NewPortraitTexture("player avatar texture");
    return texture;
}

const std::shared_ptr<const render::Sprite>& AvatarIconCache::Player::playerAvatarSprite() {
    static const std::shared_ptr<const render::Sprite> sprite = SpriteOver(playerAvatarTexture());
    return sprite;
}

void AvatarIconCache::Player::UpdatePlayerAvatar(const render::Mesh& mesh, std::span<const render::Material* const> materials) {
    render::CommandList list = PortraitList("player avatar portrait");
    const int submeshes = std::min(mesh.SubMeshCount(), static_cast<int>(materials.size()));
    for (int i = 0; i < submeshes; ++i) {
        // A null material leaves its submesh out and does not shift the others, since i counts on.
        if (materials[static_cast<std::size_t>(i)] != nullptr) list.DrawMesh(mesh, DrawModelMatrix(), *materials[static_cast<std::size_t>(i)], i);
    }
    render::Graphics::Execute(list);
    ReadPortrait(*playerAvatarTexture());
}

}  // namespace tamrows::client
