#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_provider.h"

namespace quarnel::bundler::providers {

// Reads bundles from the package's bundle folder only, synchronously and on first use: no cache,
// no network, no unloading of its own. Every task it gives is finished; errors are raised at the
// call. Main thread.
class BundlerProviderFallback : public BundlerProvider {
public:
    // `loadManifestsAtStartup`: Initialize also loads and initialises the manifests.
    explicit BundlerProviderFallback(bool loadManifestsAtStartup);

    std::string ClassName() const override { return "BundlerProviderFallback"; }
    korv::Task<> Initialize() override;
    // Loads the bundle (and its dependencies) at once, whatever `synchronousIfPossible` says.
    korv::Task<Asset> LoadAsset(const std::string& guid, bool synchronousIfPossible) override;
    korv::Task<std::shared_ptr<LoadedScene>> LoadScene(const std::string& guid, SceneLoadMode mode) override;
    // Initialises and loads the manifests first when needed; none found gives an empty Asset.
    Asset FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view) override;
    // Disposes the loaded manifests; the bundles stay until the facade unloads all.
    void Dispose() override;
    // Whether the asset list knows the GUID; initialises first when no list is loaded (false when
    // that fails).
    bool ReferenceExists(const std::string& guid) override;

    // Reads the hash file and the manifest bundle's asset list when none is loaded yet; raises
    // std::ios_base::failure when they are missing.
    void InitializeIfNessessary();
    // Loads and initialises the asset list's manifests once.
    void LoadManifests();

private:
    void InitializeSync();
    std::shared_ptr<IBundle> LoadBundleRaw(const std::shared_ptr<BundlerAssetList::Entry>& entry);
    std::shared_ptr<IBundle> LoadBundle(const std::string& guid);

    std::shared_ptr<IBundle> manifestBundle_;
    std::shared_ptr<BundlerAssetList> assetList_;
    std::map<std::string, std::shared_ptr<IBundle>> loaded_;  // by file name: each file is read once
    std::optional<std::vector<Asset>> loadedManifests_;
    std::string streamingFolder_;
    bool loadManifestsAtStartup_;
};

}  // namespace quarnel::bundler::providers
