/*
 * Serves assets from the package folder synchronously. The hash file identifies the manifest
 * bundle, that bundle contains the asset list, and the list leads from a GUID to a bundle entry
 * and its dependencies. The operations that need the list initialise it on demand, so Initialize
 * need not be called first. Opened bundles stay in `loaded_`, even after Dispose, while the
 * manifests are held separately and can be dropped and loaded again.
 */
#include "client/bundles/bundler_provider_fallback.h"

#include <ios>

#include "client/bundles/asset_manifest.h"
#include "client/bundles/bundler_utils.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/logger.h"

namespace quarnel::bundler::providers {

namespace {

const std::string kNoHash =
    "Bundler: Unable to initialize BundlerProviderFallback as there is no manifestHash file in streaming assets (loading ";

}  // namespace

// The folder ends in a slash here, so file names are appended directly: "hash" gives the package
// path plus "/b/hash".
BundlerProviderFallback::BundlerProviderFallback(bool loadManifestsAtStartup)
    : streamingFolder_(tamrows::client::Engine::Folders().packagePath() + "/b/"),
      loadManifestsAtStartup_(loadManifestsAtStartup) {}

korv::Task<> BundlerProviderFallback::Initialize() {
    InitializeIfNessessary();
    if (loadManifestsAtStartup_) LoadManifests();
    return korv::Task<>::Completed();
}

void BundlerProviderFallback::InitializeIfNessessary() {
    // The asset list doubles as the "initialised" flag. InitializeSync sets it only after
    // everything has succeeded, so a failed attempt is repeated by the next call.
    if (!assetList_) InitializeSync();
}

void BundlerProviderFallback::InitializeSync() {
    korv::ILogger& log = korv::Logger::Current();
    const std::string url = streamingFolder_ + "hash";
    if (streamingFolder_.find("://") != std::string::npos) {
        // The package is read through a web address; this client reads plain folders only.
        throw IOException(kNoHash + url + ", error web addresses are not read by this client)");
    }
    IFileOperations& files = BundleEngine::Files();
    if (!files.FileExists(url)) throw IOException(kNoHash + url + ")");
    const std::string hash = files.ReadAllText(url);
    log.Log("Fallback hash: " + hash);
    auto bundle = LoadBundleRaw(BundlerAssetList::GetManifestEntry(hash));
    log.Log("Loaded manifest bundle");
    std::shared_ptr<BundlerAssetList> list;
    // The list is recognised by its type, not its name: the bundle's assets are tried in turn
    // until one converts.
    for (const std::string& name : bundle->AssetNames()) {
        list = bundle->LoadAsset(name).As<BundlerAssetList>();
        if (list) break;
    }
    if (!list) throw IOException("Bundler: Unable to load bundler manifest");
    log.Log("Loaded asset list");
    // Initialised before it is stored in the member, so an exception here leaves the provider
    // uninitialised instead of with a half-prepared list.
    list->Initialize();
    manifestBundle_ = std::move(bundle);
    assetList_ = std::move(list);
    log.Log("Bundler fallback initialized");
}

std::shared_ptr<IBundle> BundlerProviderFallback::LoadBundleRaw(const std::shared_ptr<BundlerAssetList::Entry>& entry) {
    const std::string fileName = entry->GetFileName();
    // Only successful opens are recorded, so a file that was missing or damaged is tried again on
    // the next request.
    auto found = loaded_.find(fileName);
    if (found != loaded_.end()) return found->second;
    auto bundle = BundleEngine::Loader().OpenFile(streamingFolder_ + fileName, entry->crc);
    if (!bundle) {
        throw IOException("Bundler: Unable to load bundle " + entry->alias + " from streaming assets: the file " +
                          streamingFolder_ + fileName + " is missing or is no bundle (truncated or damaged)");
    }
    loaded_.emplace(fileName, bundle);
    return bundle;
}

std::shared_ptr<IBundle> BundlerProviderFallback::LoadBundle(const std::string& guid) {
    InitializeIfNessessary();
    auto entry = assetList_->GetFromGuid(guid);
    // Dependencies are opened before the bundle that needs them, and `loaded_` keeps them open
    // although the results are ignored here. Only the entry's own list is followed, not the
    // dependencies of its dependencies.
    for (std::int32_t index : entry->dependencies) LoadBundleRaw(assetList_->GetByDependencyIndex(index));
    return LoadBundleRaw(entry);
}

korv::Task<Asset> BundlerProviderFallback::LoadAsset(const std::string& guid, bool) {
    const std::shared_ptr<IBundle> bundle = LoadBundle(guid);
    // The bundle names the asset by the GUID's listed text, whatever form the caller gave.
    return korv::Task<Asset>::FromResult(bundle->LoadAsset(assetList_->StoredGuid(guid)));
}

korv::Task<std::shared_ptr<LoadedScene>> BundlerProviderFallback::LoadScene(const std::string& guid, SceneLoadMode mode) {
    return BundlerUtils::LoadScene(this, LoadBundle(guid), mode, guid);
}

Asset BundlerProviderFallback::FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view) {
    InitializeIfNessessary();
    LoadManifests();
    for (const Asset& manifest : *loadedManifests_) {
        // Type and name must both match; `data` is tested before its name is read. With several
        // matches the first in `manifestGuids` order wins.
        if (isType(manifest) && manifest.data && manifest.data->assetName == name) return manifest;
    }
    return {};
}

void BundlerProviderFallback::LoadManifests() {
    if (loadedManifests_) return;
    InitializeIfNessessary();
    // Collected locally and stored at the end, so an exception midway leaves `loadedManifests_`
    // empty and the next call starts over.
    std::vector<Asset> manifests;
    for (const std::string& guid : assetList_->manifestGuids) {
        Asset asset = LoadBundle(guid)->LoadAsset(guid);
        if (auto manifest = asset.As<IAssetManifest>()) manifest->Initialize();
        manifests.push_back(std::move(asset));
    }
    loadedManifests_ = std::move(manifests);
}

void BundlerProviderFallback::Dispose() {
    // Nothing loaded means nothing to dispose, which also makes a second call harmless. The reset
    // below lets LoadManifests load them anew.
    if (!loadedManifests_) return;
    for (const Asset& manifest : *loadedManifests_) {
        if (auto disposable = manifest.As<AssetManifest>()) disposable->Dispose();
    }
    loadedManifests_.reset();
}

bool BundlerProviderFallback::ReferenceExists(const std::string& guid) {
    try {
        InitializeIfNessessary();
    } catch (const std::exception& error) {
        // The failure is logged and turned into false, so a mere query does not raise it. The list
        // is still unset, and the next query tries to initialise again.
        korv::Logger::Current().LogException(error);
        return false;
    }
    return assetList_->HasReference(guid);
}

}  // namespace quarnel::bundler::providers
