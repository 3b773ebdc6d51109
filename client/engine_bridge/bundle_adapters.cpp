/*
 * Connects the bundler's interfaces to the engine's bundles, scenes and web requests.
 * EngineBundleLoader opens bundles and hands them out wrapped, and EngineBundleDownloader does the
 * same for downloads. Asynchronous engine operations become tasks through Finished, which turns an
 * error text into an exception, or through a bare awaiter where the caller is to read the outcome
 * itself. Decoders for the bundler's asset kinds have to be registered with the content types so
 * that bundles can load those assets.
 */
#include "client/engine_bridge/bundle_adapters.h"

#include <algorithm>
#include <stdexcept>

#include "client/engine_bridge/async_operation_awaiter.h"
#include "engine/assets/bundle_error.h"
#include "engine/render/sprite.h"
#include "engine/web/web_request.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using quarnel::bundler::Asset;

// A mode other than Additive maps to Single.
engine::assets::SceneLoadMode EngineMode(quarnel::bundler::SceneLoadMode mode) {
    return mode == quarnel::bundler::SceneLoadMode::Additive ? engine::assets::SceneLoadMode::Additive
                                                             : engine::assets::SceneLoadMode::Single;
}

std::shared_ptr<quarnel::bundler::LoadedScene> Loaded(const engine::assets::SceneInfo& scene) {
    return std::make_shared<quarnel::bundler::LoadedScene>(quarnel::bundler::LoadedScene{scene.name(), scene.path()});
}

// One open engine bundle as the bundler sees it.
class EngineBundle final : public quarnel::bundler::IBundle {
public:
    explicit EngineBundle(std::shared_ptr<engine::assets::Bundle> bundle) : bundle_(std::move(bundle)) {}

    std::string name() const override { return bundle_->name(); }
    bool loaded() const override { return bundle_->loaded(); }
    std::vector<std::string> AssetNames() const override { return bundle_->AssetNames(); }
    std::vector<std::string> ScenePaths() const override { return bundle_->ScenePaths(); }
    // Sprites are loaded under the engine's type and wrapped; other names load as a bundler asset
    // directly. Either way a load that yields nothing gives an empty Asset, not an exception.
    Asset LoadAsset(std::string_view name) override {
        if (IsSprite(name)) {
            const auto sprite = bundle_->Load<SpritePtr>(name);
            return sprite ? Asset::Of(*sprite) : Asset();
        }
        const auto handle = bundle_->Load<Asset>(name);
        return handle ? *handle : Asset();
    }
    // Takes the name by value because the coroutine may outlast the caller's string. Unlike an
    // asset that is merely absent, which gives an empty Asset, a failed operation throws
    // BundleError out of the co_await.
    korv::Task<Asset> LoadAssetAsync(std::string name) override {
        if (IsSprite(name)) {
            const auto load = bundle_->LoadAsync<SpritePtr>(std::move(name));
            // The task is held in a named local while it is awaited, for the reason given at
            // GetAwaiter; `load` likewise stays in the frame, since its asset is read after the
            // wait.
            auto finished = Finished<engine::assets::BundleError>(load->op);
            co_await finished;
            co_return load->asset ? Asset::Of(*load->asset) : Asset();
        }
        const auto load = bundle_->LoadAsync<Asset>(std::move(name));
        auto finished = Finished<engine::assets::BundleError>(load->op);
        co_await finished;
        co_return load->asset ? *load->asset : Asset();
    }
    void Unload(bool unloadAllLoadedObjects) override { bundle_->Unload(unloadAllLoadedObjects); }

private:
    using SpritePtr = std::shared_ptr<engine::render::Sprite>;
    // A picture is the engine's own kind ("sprite"), decoded as its sprite rather than as a
    // bundler asset; it crosses as one, so references to sprites load by GUID.
    bool IsSprite(std::string_view name) const {
        // Fetches the list and searches it on each call, so the cost of a load grows with the
        // number of sprites in the bundle.
        const std::vector<std::string> sprites = bundle_->AssetNamesOfKind("sprite");
        return std::find(sprites.begin(), sprites.end(), name) != sprites.end();
    }

    std::shared_ptr<engine::assets::Bundle> bundle_;
};

// One download: the request, sent once.
class EngineBundleDownload final : public quarnel::bundler::IBundleDownload {
public:
    // Prepares the request without sending it. The answer goes to `targetFile`, so what arrived is
    // found there and not in this object.
    EngineBundleDownload(engine::web::WebModule& web, const std::string& url, const std::string& targetFile,
                         std::int32_t timeoutSeconds)
        : request_(web, "GET", url) {
        request_.timeout = timeoutSeconds;
        request_.SetAnswerFile(targetFile);
    }

    korv::Task<> Send() override {
        // A second call does not send again but waits for the operation the first one started.
        if (!operation_) operation_ = request_.Send();
        AsyncOperationAwaiter completion(operation_);
        // A failed download does not throw here: the awaiter ignores the operation's error text,
        // so callers have to check succeeded() and error() afterwards.
        co_await completion;
    }
    bool done() const override { return request_.done(); }
    // The result is consulted after done() holds, so a request still under way reads as not
    // succeeded.
    bool succeeded() const override { return request_.done() && request_.result() == engine::web::WebResult::Succeeded; }
    std::uint64_t downloadedBytes() const override { return request_.bytesReceived(); }
    std::string error() const override { return request_.error(); }
    void Abort() override { request_.Abort(); }

private:
    engine::web::WebRequest request_;
    std::shared_ptr<engine::loop::AsyncOp> operation_;
};

}  // namespace

void RegisterBundleAssetKinds(engine::content::ContentTypes& types,
                              std::shared_ptr<const quarnel::bundler::DirectoryBundleLoader> decoders) {
    for (const std::string& kind : decoders->Kinds()) {
        // The lambda holds its own share of the decoders and a copy of the kind, so both live as
        // long as the registration, beyond this loop and the caller's pointer.
        types.Asset<Asset>(kind, [decoders, kind](std::string_view bytes) { return decoders->Decode(bytes, kind); });
    }
}

// A bundle that cannot be opened is logged as a warning and returned as null, so callers must test
// the result. Exceptions of other types pass through.
std::shared_ptr<quarnel::bundler::IBundle> EngineBundleLoader::OpenFile(const std::string& path, std::uint32_t crc) {
    try {
        return std::make_shared<EngineBundle>(engine::assets::Bundle::Open(store_, path, crc));
    } catch (const engine::assets::BundleError& error) {
        korv::Logger::Current().LogWarning(std::string("[Bundles] ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<quarnel::bundler::IBundle> EngineBundleLoader::OpenBytes(std::vector<std::uint8_t> bytes,
                                                                              std::uint32_t crc) {
    try {
        // Copies the bytes into the string form that Open takes, so for a moment the archive is
        // held in memory twice. With no file behind it, "(memory)" is passed in place of a path.
        std::string archive(bytes.begin(), bytes.end());
        return std::make_shared<EngineBundle>(engine::assets::Bundle::Open(store_, std::move(archive), "(memory)", crc));
    } catch (const engine::assets::BundleError& error) {
        korv::Logger::Current().LogWarning(std::string("[Bundles] ") + error.what());
        return nullptr;
    }
}

void EngineBundleLoader::UnloadAllBundles(bool unloadAllObjects) { engine::assets::Bundle::UnloadAll(store_, unloadAllObjects); }

namespace {

// Takes the load by value so that the scene is still held when the wait ends. A failed load throws
// std::runtime_error from Finished before the scene is dereferenced.
korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> SceneLoaded(engine::assets::SceneLoad load) {
    auto finished = Finished(load.op);
    co_await finished;
    co_return Loaded(*load.scene);
}

}  // namespace

quarnel::bundler::SceneLoadOperation EngineBundleLoader::LoadScene(const std::string& path,
                                                                    quarnel::bundler::SceneLoadMode mode) {
    engine::assets::SceneLoad load = scenes_.LoadAsync(path, EngineMode(mode));
    // Copies the operation before `load` is moved into the task on the next line; taken
    // afterwards, the pointer would be empty. The copy also lets progress be asked for
    // independently of the task.
    std::function<float()> progress = [op = load.op] { return op->progress(); };
    return {SceneLoaded(std::move(load)), std::move(progress)};
}

std::shared_ptr<quarnel::bundler::LoadedScene> EngineBundleLoader::FindScene(std::string_view name) const {
    const auto scene = scenes_.FindByName(name);
    return scene ? Loaded(*scene) : nullptr;
}

void EngineBundleLoader::UnloadScene(std::string_view name) {
    // An unknown name does nothing. The unload is started but not awaited, so the scene may still
    // be there when this returns, and a failure is not reported to the caller.
    if (const auto scene = scenes_.FindByName(name)) (void)scenes_.UnloadAsync(scene);
}

korv::Task<> EngineBundleLoader::RecompressBundleAsync(const std::string& source, const std::string& target,
                                                       std::uint32_t crc) {
    // Reports a failure as the bundler's own IOException, so its callers need not know the
    // engine's error types.
    auto finished = Finished<quarnel::bundler::IOException>(engine::assets::Bundle::Recompress(store_, source, target, crc));
    co_await finished;
}

std::shared_ptr<quarnel::bundler::IBundleDownload> EngineBundleDownloader::Get(const std::string& url,
                                                                               const std::string& targetFile,
                                                                               std::int32_t timeoutSeconds) {
    // Returns the download unsent; the transfer begins when Send() is called on it.
    return std::make_shared<EngineBundleDownload>(web_, url, targetFile, timeoutSeconds);
}

}  // namespace tamrows::client
