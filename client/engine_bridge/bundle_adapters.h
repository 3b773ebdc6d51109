#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/directory_bundle_loader.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle.h"
#include "engine/assets/scenes.h"
#include "engine/content/content_types.h"
#include "engine/web/web_module.h"

// The asset-bundle system's seams (client/bundles/bundle_seams.h) over the engine's bundle
// archives, scenes and web requests.
namespace tamrows::client {

// Registers every asset kind `decoders` knows with the engine's content types, each decoding an
// archive entry's JSON text as the entry's kind into the bundler's untyped Asset with that
// loader's decoder (the kind's JSON reader). Start-up, before any bundle is read.
void RegisterBundleAssetKinds(engine::content::ContentTypes& types,
                              std::shared_ptr<const quarnel::bundler::DirectoryBundleLoader> decoders);

// The bundle loader over the engine: bundle files and bytes are opened as engine bundle archives
// (checked against the CRC when it is not 0), assets are loaded through the store with the kinds
// RegisterBundleAssetKinds gave it, scenes are loaded and unloaded by the scenes module, and
// recompression is the engine's. A file or bytes that hold no valid archive give null, logged as a
// warning ("[Bundles] ..."). Main thread; `store` and `scenes` must outlive it.
class EngineBundleLoader final : public quarnel::bundler::IBundleLoader {
public:
    EngineBundleLoader(engine::assets::AssetStore& store, engine::assets::Scenes& scenes) : store_(store), scenes_(scenes) {}

    std::shared_ptr<quarnel::bundler::IBundle> OpenFile(const std::string& path, std::uint32_t crc) override;
    std::shared_ptr<quarnel::bundler::IBundle> OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc) override;
    void UnloadAllBundles(bool unloadAllObjects) override;
    // The engine's scene load; its progress is the engine operation's.
    quarnel::bundler::SceneLoadOperation LoadScene(const std::string& path,
                                                   quarnel::bundler::SceneLoadMode mode) override;
    std::shared_ptr<quarnel::bundler::LoadedScene> FindScene(std::string_view name) const override;
    void UnloadScene(std::string_view name) override;
    korv::Task<> RecompressBundleAsync(const std::string& source, const std::string& target, std::uint32_t crc) override;

private:
    engine::assets::AssetStore& store_;
    engine::assets::Scenes& scenes_;
};

// Bundle downloads as engine web requests whose answer is streamed into the target file (written
// beside it and renamed over it only on a success), with the whole-request time-out on the
// engine's real time. Main thread; `web` must outlive it and its downloads.
class EngineBundleDownloader final : public quarnel::bundler::IBundleDownloader {
public:
    explicit EngineBundleDownloader(engine::web::WebModule& web) : web_(web) {}
    std::shared_ptr<quarnel::bundler::IBundleDownload> Get(const std::string& url, const std::string& targetFile,
                                                           std::int32_t timeoutSeconds) override;

private:
    engine::web::WebModule& web_;
};

}  // namespace tamrows::client
