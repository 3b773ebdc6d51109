/*
 * Sets up a headless engine world for body builder tests: a small doll mesh, plain textures, a
 * body builder config and an asset loader that answers from maps. The constructor installs the
 * config and the loader globally and the destructor takes both out again, so two worlds alive at
 * once would replace each other's. Tests register clothing with Visual, the code under test asks
 * for it through AssetLoading, and a held load stays pending until Release finishes it.
 */
#include "client/characters_base/body/tests/support/body_world.h"

#include "client/characters_base/body/avatar_icon_cache.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {

namespace render = engine::render;
using engine::math::Vector3;

render::Mesh MakeDoll(std::string name) {
    render::Mesh doll(std::move(name));
    doll.SetPositions({{0, 2, 0}, {1, 1.5f, 0}, {0, 1, 1}, {1, 0.5f, 1}});
    doll.SetIndices(0, {0, 1, 2, 2, 1, 3});
    return doll;
}

std::shared_ptr<render::Texture> SolidTexture(std::string name, int width, int height, engine::math::Color32 colour) {
    auto texture = std::make_shared<render::Texture>(std::move(name), width, height);
    texture->SetColors(std::vector<engine::math::Color32>(static_cast<std::size_t>(width * height), colour));
    texture->Apply(false);
    return texture;
}

namespace {

std::shared_ptr<BodyType> MakeBodyType(std::string name) {
    auto type = std::make_shared<BodyType>();
    type->assetName = std::move(name);
    type->texture = SolidTexture(type->assetName + " texture", 4, 4, {0, 0, 0, 255});
    type->source = std::make_shared<render::Mesh>(MakeDoll(type->assetName + " mesh"));
    // One offset per vertex: the four entries have to match the four positions in MakeDoll.
    type->source->AddBlendShape("smile", std::vector<Vector3>(4, Vector3{0, 0, 5}));
    return type;
}

}  // namespace

BodyWorld::BodyWorld(bool pixels) {
    engine::host::HostOptions options;
    if (pixels) {
        pixelsMissing = engine::window::SurfacelessContext::Unavailable();
        if (pixelsMissing.empty()) {
            context = std::make_unique<engine::window::SurfacelessContext>();
            device = std::make_unique<engine::window::GlDevice>(*context);
            options.device = device.get();
        }
    }
    // The options hold a raw pointer to the device, so the context and the device are made first
    // and must outlive the engine.
    engine = std::make_unique<EngineWorld>(engine::assets::BundleContents{}, options);
    blendShader.name = "Game/TextureBlend";
    blendShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Alpha});
    config->doll = std::make_shared<render::Mesh>(MakeDoll());
    config->textureBlend = std::make_shared<render::Material>(&blendShader, "textureBlend");
    config->bodyTypesFemale = {MakeBodyType("female")};
    config->bodyTypesMale = {MakeBodyType("male")};
    BodyBuilderConfig::ReplaceInstance(config);
    // The loader captures this, so the destructor has to remove it. A request is recorded in
    // loaded even when it then fails.
    AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
        const std::string key = guid.ToString();
        loaded.push_back(key);
        // A held GUID is in both maps, so held is asked first; otherwise the load would finish at
        // once.
        if (auto found = held.find(key); found != held.end()) return found->second.GetTask();
        auto visual = visuals.find(key);
        if (visual == visuals.end()) {
            return korv::Task<std::shared_ptr<void>>::FromException(
                std::make_exception_ptr(std::runtime_error("no visual " + key)));
        }
        return korv::Task<std::shared_ptr<void>>::FromResult(std::static_pointer_cast<void>(visual->second));
    });
}

BodyWorld::~BodyWorld() {
    AvatarIconCache::Reset();
    AssetLoading::SetLoader({});
    BodyBuilderConfig::ReplaceInstance(nullptr);
    engine.reset();
}

void BodyWorld::Visual(const std::string& guid, std::shared_ptr<BodyBuilderClothing> clothing, bool hold) {
    // Parsing and printing again gives the same key form that the loader looks up, however the
    // test spelled the GUID.
    const std::string key = korv::Guid::Parse(guid).ToString();
    visuals[key] = std::move(clothing);
    if (hold) held[key] = korv::TaskCompletionSource<std::shared_ptr<void>>();
}

void BodyWorld::Release(const std::string& guid) {
    const std::string key = korv::Guid::Parse(guid).ToString();
    auto source = held.at(key);
    // Erased before the result is set, so a load started in response finds the visual and finishes
    // at once. A GUID that is not held makes at() throw.
    held.erase(key);
    source.SetResult(std::static_pointer_cast<void>(visuals.at(key)));
}

}  // namespace tamrows::client::testing
