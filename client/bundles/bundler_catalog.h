#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/bundles/asset_manifest.h"
#include "client/bundles/bundler.h"

namespace quarnel::bundler {

// A manifest of (name, GUID) pairs, looked up by name. Name-based operations raise
// korv::KeyNotFoundException "Object with name '" + name + "' does not exist in catalog " + the
// catalogue's asset name for an unknown name, before anything loads. Main thread.
class BundlerCatalogBase : public AssetManifest {
public:
    struct NamedAssetReference {
        std::string name;
        std::string guid;
    };

    std::vector<NamedAssetReference> references;

    // Maps every name to its GUID (a name listed twice maps to the later GUID).
    void Initialize() override;

    std::string GetGuid(std::string_view name) const;
    bool EntryExists(std::string_view name) const;
    std::vector<std::string> GetAllNames() const;
    // The names that start with the prefix.
    std::vector<std::string> GetAllNames(std::string_view prefix) const;
    template <class T>
    korv::Task<std::shared_ptr<T>> Load(std::string_view name) const {
        return Bundler::Load<T>(GetGuid(name), false);
    }
    // The asset when its bundles are loaded, else null while the load goes on.
    template <class T>
    std::shared_ptr<T> LoadPreloaded(std::string_view name) const {
        return Bundler::TryLoadPreloaded<T>(GetGuid(name));
    }
    // Every asset whose name lies in the folder ("/" appended when missing), in list order.
    template <class T>
    korv::Task<std::vector<std::shared_ptr<T>>> LoadAllInFolder(std::string folder, bool loadPreloaded) const {
        return Bundler::LoadAll<T>(GuidsInFolder(std::move(folder)), loadPreloaded);
    }
    korv::Task<std::shared_ptr<LoadedScene>> LoadScene(std::string_view name, SceneLoadMode mode) const;
    std::int32_t GetLoadingBytesRemaining(std::string_view name) const;
    // A reference to the name's asset, or null for an unknown name.
    template <class T>
    std::shared_ptr<tamrows::AssetReference<T>> ToAssetReference(std::string_view name) const;

    // The GUIDs of the pairs in the folder, in list order.
    std::vector<std::string> GuidsInFolder(std::string folder) const;

    // Reads {"references": [{"name": ..., "guid": ...}, ...]} into `references`; raises
    // std::invalid_argument for anything else.
    void ReadJson(std::string_view text);

private:
    std::unordered_map<std::string, std::string> guidsByName_;
};

// The plain catalogue ("Resources").
class BundlerCatalog : public BundlerCatalogBase {
public:
    static std::shared_ptr<BundlerCatalog> FromJson(std::string_view text);
};

// The singletons catalogue ("Singletons"): names are full type names, namespaces included.
class BundlerSingletons : public BundlerCatalogBase {
public:
    static std::shared_ptr<BundlerSingletons> FromJson(std::string_view text);

    template <class T>
    bool EntryExists() const {
        return BundlerCatalogBase::EntryExists(FullTypeName<T>());
    }
    template <class T, class TKey = T>
    korv::Task<std::shared_ptr<T>> Load() const {
        return BundlerCatalogBase::Load<T>(FullTypeName<TKey>());
    }
    template <class T, class TKey = T>
    std::shared_ptr<T> LoadPreloaded() const {
        return BundlerCatalogBase::LoadPreloaded<T>(FullTypeName<TKey>());
    }
    template <class T>
    korv::Task<std::shared_ptr<LoadedScene>> LoadScene(SceneLoadMode mode) const {
        return BundlerCatalogBase::LoadScene(FullTypeName<T>(), mode);
    }
};

// The mini-game catalogue ("Minigames").
class BundlerMinigamesCatalog : public BundlerCatalogBase {
public:
    static std::shared_ptr<BundlerMinigamesCatalog> FromJson(std::string_view text);
};

// GUIDs whose bundles are fetched and measured together (not a manifest).
class BundlerLoadingPack : public korv::DataAsset {
public:
    std::vector<std::string> guids;

    // Prefetches every GUID at once; finishes when all have (at once without GUIDs).
    korv::Task<> Prefetch() const;
    std::int32_t loadingBytesRemaining() const { return Bundler::GetLoadingBytesRemaining(guids); }
    std::int32_t totalBytes() const { return Bundler::GetTotalBytes(guids); }
    std::int32_t Unload() const { return Bundler::UnloadBundles(guids); }

    // Reads {"guids": [...]}; raises std::invalid_argument for anything else.
    static std::shared_ptr<BundlerLoadingPack> FromJson(std::string_view text);
};

// Marks a class whose singleton entry is filled under another type's name, for the tools that
// fill the singletons catalogue; the client only declares it.
struct ForwardBundlerSingletonsAttribute {
    std::string targetType;
};

template <class T>
std::shared_ptr<tamrows::AssetReference<T>> BundlerCatalogBase::ToAssetReference(std::string_view name) const {
    auto found = guidsByName_.find(std::string(name));
    if (found == guidsByName_.end()) return nullptr;
    auto guid = korv::Guid::TryParse(found->second);
    return std::make_shared<tamrows::AssetReference<T>>(guid ? *guid : korv::Guid());
}

}  // namespace quarnel::bundler
