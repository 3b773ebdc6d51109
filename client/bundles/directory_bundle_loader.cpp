#include "client/bundles/directory_bundle_loader.h"

#include <stdexcept>

#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/detail/json_reading.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

namespace {

class DirectoryBundle final : public IBundle {
public:
    DirectoryBundle(std::shared_ptr<const DirectoryBundleLoader> loader, std::string path)
        : loader_(std::move(loader)), path_(std::move(path)) {}

    std::string name() const override {
        const std::size_t slash = path_.find_last_of('/');
        return slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
    bool loaded() const override { return loaded_; }
    std::vector<std::string> GetAllAssetNames() const override {
        return loaded_ ? BundleEngine::Files().ListFiles(path_) : std::vector<std::string>();
    }
    std::vector<std::string> GetAllScenePaths() const override { return {}; }
    Asset LoadAsset(std::string_view assetName) override {
        if (!loaded_) return {};
        CheckPathComponent(assetName, "asset name");
        auto cached = assets_.find(assetName);
        if (cached != assets_.end()) return cached->second;
        const std::string file = path_ + "/" + std::string(assetName);
        if (!BundleEngine::Files().FileExists(file)) return {};
        try {
            Asset asset = loader_->Decode(BundleEngine::Files().ReadAllText(file));
            assets_.emplace(std::string(assetName), asset);
            return asset;
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument("Bundle " + name() + ": asset " + std::string(assetName) +
                                        " is malformed: " + error.what());
        }
    }
    korv::Task<Asset> LoadAssetAsync(std::string assetName) override {
        try {
            return korv::Task<Asset>::FromResult(LoadAsset(assetName));
        } catch (...) {
            return korv::Task<Asset>::FromException(std::current_exception());
        }
    }
    // Unloading with the objects lets go of them, so holders of weak references see them gone.
    void Unload(bool unloadAllLoadedObjects) override {
        loaded_ = false;
        if (unloadAllLoadedObjects) assets_.clear();
    }

private:
    std::shared_ptr<const DirectoryBundleLoader> loader_;
    std::string path_;
    bool loaded_ = true;
    // Each asset is one object while the bundle is loaded, as the engine's are.
    std::map<std::string, Asset, std::less<>> assets_;
};

template <class T>
DirectoryBundleLoader::Decoder JsonKind() {
    return [](const boost::json::object& record) { return Asset::Of(T::FromJson(boost::json::serialize(record))); };
}

}  // namespace

std::shared_ptr<DirectoryBundleLoader> DirectoryBundleLoader::WithBundlerTypes() {
    auto loader = std::make_shared<DirectoryBundleLoader>();
    loader->RegisterType("BundlerAssetList", JsonKind<providers::BundlerAssetList>());
    loader->RegisterType("BundlerCatalog", JsonKind<BundlerCatalog>());
    loader->RegisterType("BundlerSingletons", JsonKind<BundlerSingletons>());
    loader->RegisterType("BundlerMinigamesCatalog", JsonKind<BundlerMinigamesCatalog>());
    loader->RegisterType("BundlerLoadingPack", JsonKind<BundlerLoadingPack>());
    return loader;
}

void DirectoryBundleLoader::RegisterType(std::string type, Decoder decoder) { decoders_[std::move(type)] = std::move(decoder); }

Asset DirectoryBundleLoader::Decode(std::string_view text) const {
    const boost::json::object record = detail::ParseObject(text, "The asset file");
    const std::string type = detail::String(record, "type");
    auto found = decoders_.find(type);
    if (found == decoders_.end()) throw std::invalid_argument("Unknown asset type '" + type + "'");
    Asset asset = found->second(record);
    if (asset.data) asset.data->assetName = detail::String(record, "name");
    return asset;
}

std::shared_ptr<IBundle> DirectoryBundleLoader::LoadFromFile(const std::string& path, std::uint32_t) {
    if (!BundleEngine::Files().DirectoryExists(path)) return nullptr;
    auto bundle = std::make_shared<DirectoryBundle>(shared_from_this(), path);
    std::erase_if(open_, [](const std::weak_ptr<IBundle>& open) { return open.expired(); });
    open_.push_back(bundle);
    return bundle;
}

std::shared_ptr<IBundle> DirectoryBundleLoader::LoadFromMemory(std::vector<std::uint8_t>, std::uint32_t) { return nullptr; }

void DirectoryBundleLoader::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (const auto& open : open_) {
        if (auto bundle = open.lock()) bundle->Unload(unloadAllObjects);
    }
    open_.clear();
}

korv::Task<std::shared_ptr<LoadedScene>> DirectoryBundleLoader::LoadSceneAsync(const std::string& path, LoadSceneMode) {
    return korv::Task<std::shared_ptr<LoadedScene>>::FromException(
        std::make_exception_ptr(korv::InvalidOperationException("No scene at path " + path)));
}

std::shared_ptr<LoadedScene> DirectoryBundleLoader::GetSceneByName(std::string_view) const { return nullptr; }

void DirectoryBundleLoader::UnloadSceneAsync(std::string_view) {}

}  // namespace quarnel::bundler
