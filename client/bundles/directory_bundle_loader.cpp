/*
 * Serves bundles from plain folders of asset files or from one JSON object that packs them.
 * Opening picks the form and hands out a bundle; loading an asset finds its text, and the loader
 * decodes it with the decoder registered for its type. Bundles share ownership of the loader,
 * while the loader tracks them weakly, so neither side forms a cycle. Decoders must be registered
 * before an asset of their type is loaded. Scene requests are answered with a failed load.
 */
#include "client/bundles/directory_bundle_loader.h"

#include <ios>
#include <optional>
#include <stdexcept>

#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/detail/json_reading.h"
#include "client/bundles/raw_bytes_asset.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler {

namespace {

// A bundle's asset files: the files of its folder, or the members of a packed bundle file.
class DirectoryBundle final : public IBundle {
public:
    // A folder of asset files.
    DirectoryBundle(std::shared_ptr<const DirectoryBundleLoader> loader, std::string path)
        : loader_(std::move(loader)), path_(std::move(path)) {}
    // A packed bundle: asset name -> the asset file's text.
    DirectoryBundle(std::shared_ptr<const DirectoryBundleLoader> loader, std::string path,
                    std::map<std::string, std::string, std::less<>> packed)
        : loader_(std::move(loader)), path_(std::move(path)), packed_(std::move(packed)), isPacked_(true) {}

    std::string name() const override {
        const std::size_t slash = path_.find_last_of('/');
        return slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
    bool loaded() const override { return loaded_; }
    std::vector<std::string> AssetNames() const override {
        if (!loaded_) return {};
        if (!isPacked_) return BundleEngine::Files().ListFiles(path_);
        std::vector<std::string> names;
        for (const auto& [assetName, text] : packed_) names.push_back(assetName);
        return names;
    }
    // With no scene paths, BundlerUtils::LoadScene cannot start a scene from these bundles and its
    // task fails.
    std::vector<std::string> ScenePaths() const override { return {}; }
    Asset LoadAsset(std::string_view assetName) override {
        if (!loaded_) return {};
        // The name becomes part of a file path in AssetText, so it has to be a single path
        // component.
        CheckPathComponent(assetName, "asset name");
        auto cached = assets_.find(assetName);
        if (cached != assets_.end()) return cached->second;
        const std::optional<std::string> text = AssetText(assetName);
        // An absent asset gives an empty Asset and is not cached, so a file added to the folder
        // later is found by the next call.
        if (!text) return {};
        try {
            Asset asset = loader_->Decode(*text);
            assets_.emplace(std::string(assetName), asset);
            return asset;
        } catch (const std::invalid_argument& error) {
            // Only malformed content is reworded with the bundle and asset names; file read errors
            // pass through unchanged. A failed decode leaves the cache untouched.
            throw std::invalid_argument("Bundle " + name() + ": asset " + std::string(assetName) +
                                        " is malformed: " + error.what());
        }
    }
    korv::Task<Asset> LoadAssetAsync(std::string assetName) override {
        try {
            // The load runs to its end before this returns, so the caller's thread does the
            // reading and decoding.
            return korv::Task<Asset>::FromResult(LoadAsset(assetName));
        } catch (...) {
            return korv::Task<Asset>::FromException(std::current_exception());
        }
    }
    // Unloading with the objects lets go of them, so holders of weak references see them gone.
    void Unload(bool unloadAllLoadedObjects) override {
        // Nothing sets this back to true; using the assets again takes a newly opened bundle.
        // Without the flag for objects, the cached assets stay held until this bundle is
        // destroyed, although LoadAsset no longer returns them.
        loaded_ = false;
        if (unloadAllLoadedObjects) assets_.clear();
    }

private:
    std::optional<std::string> AssetText(std::string_view assetName) const {
        if (isPacked_) {
            auto found = packed_.find(assetName);
            // No value means no such asset, which differs from an asset whose text is empty: that
            // one goes on to Decode and fails there as invalid JSON.
            return found == packed_.end() ? std::nullopt : std::optional<std::string>(found->second);
        }
        const std::string file = path_ + "/" + std::string(assetName);
        if (!BundleEngine::Files().FileExists(file)) return std::nullopt;
        return BundleEngine::Files().ReadAllText(file);
    }

    // Keeps the decoders available for as long as the bundle exists, even when its opener has
    // dropped the loader.
    std::shared_ptr<const DirectoryBundleLoader> loader_;
    std::string path_;
    std::map<std::string, std::string, std::less<>> packed_;
    // Kept apart from the map, since a packed file holding "{}" is a valid bundle with no assets
    // and must not be read as a folder.
    bool isPacked_ = false;
    bool loaded_ = true;
    // Each asset is one object while the bundle is loaded, as the engine's are.
    std::map<std::string, Asset, std::less<>> assets_;
};

// The members of a packed bundle's JSON object as asset name -> asset file text; none when the
// text is no such object or a name is not one path component.
std::optional<std::map<std::string, std::string, std::less<>>> ReadPacked(std::string_view text) {
    boost::system::error_code error;
    const boost::json::value value = boost::json::parse(text, error);
    if (error || !value.is_object()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> assets;
    for (const auto& member : value.get_object()) {
        // One unsuitable member rejects the whole bundle, so a partly readable one is not opened.
        if (!member.value().is_object()) return std::nullopt;
        try {
            CheckPathComponent(member.key(), "asset name");
        } catch (const std::ios_base::failure&) {
            return std::nullopt;
        }
        // Written back to text so packed members take the same decoding path as files:
        // {"a":{"type":"BundlerCatalog"}} yields "a" with the text {"type":"BundlerCatalog"}.
        assets.emplace(std::string(member.key()), boost::json::serialize(member.value()));
    }
    return assets;
}

template <class T>
DirectoryBundleLoader::Decoder JsonKind() {
    // FromJson takes text, so the already parsed record is serialized again for it.
    return [](const boost::json::object& record) { return Asset::Of(T::FromJson(boost::json::serialize(record))); };
}

}  // namespace

std::shared_ptr<DirectoryBundleLoader> DirectoryBundleLoader::WithBundlerTypes() {
    // OpenFile and OpenBytes call shared_from_this, so the loader has to be owned by a shared_ptr.
    auto loader = std::make_shared<DirectoryBundleLoader>();
    loader->RegisterType("BundlerAssetList", JsonKind<providers::BundlerAssetList>());
    loader->RegisterType("BundlerCatalog", JsonKind<BundlerCatalog>());
    loader->RegisterType("BundlerSingletons", JsonKind<BundlerSingletons>());
    loader->RegisterType("BundlerMinigamesCatalog", JsonKind<BundlerMinigamesCatalog>());
    loader->RegisterType("BundlerLoadingPack", JsonKind<BundlerLoadingPack>());
    loader->RegisterRawType(std::string(RawBytesAsset::Kind));
    return loader;
}

std::vector<std::string> DirectoryBundleLoader::Kinds() const {
    // Merging through a set gives the kinds in sorted order and without repeats.
    std::set<std::string, std::less<>> kinds = rawKinds_;
    for (const auto& entry : decoders_) kinds.insert(entry.first);
    return {kinds.begin(), kinds.end()};
}

void DirectoryBundleLoader::RegisterType(std::string type, Decoder decoder) {
    // A type is either raw or decoded; the latest registration wins and removes the other one.
    rawKinds_.erase(type);
    decoders_[std::move(type)] = std::move(decoder);
}

void DirectoryBundleLoader::RegisterRawType(std::string type) {
    decoders_.erase(type);
    rawKinds_.insert(std::move(type));
}

Asset DirectoryBundleLoader::Decode(std::string_view text) const {
    const boost::json::object record = detail::ParseObject(text, "The asset file");
    // Raw kinds have no decoder, so a record naming one as its type fails here; they are reached
    // through the overload that is given the kind.
    return DecodeRecord(record, detail::String(record, "type"));
}

Asset DirectoryBundleLoader::Decode(std::string_view text, std::string_view kind) const {
    // Checked before any parsing, because raw content need not be JSON. The bytes are copied, so
    // the text may go away afterwards.
    if (rawKinds_.contains(kind)) {
        auto raw = std::make_shared<RawBytesAsset>();
        raw->bytes.assign(reinterpret_cast<const std::uint8_t*>(text.data()),
                          reinterpret_cast<const std::uint8_t*>(text.data()) + text.size());
        return Asset::Of(std::move(raw));
    }
    return DecodeRecord(detail::ParseObject(text, "The asset file"), kind);
}

Asset DirectoryBundleLoader::DecodeRecord(const boost::json::object& record, std::string_view kind) const {
    auto found = decoders_.find(kind);
    if (found == decoders_.end()) throw std::invalid_argument("Unknown asset type '" + std::string(kind) + "'");
    Asset asset = found->second(record);
    // The name comes from the record, not from the file or member it was read from; a record
    // without one leaves it empty.
    if (asset.data) asset.data->assetName = detail::String(record, "name");
    return asset;
}

std::shared_ptr<IBundle> DirectoryBundleLoader::OpenFile(const std::string& path, std::uint32_t) {
    IFileOperations& files = BundleEngine::Files();
    // The folder form is tried first. A path that is neither a folder nor a readable packed object
    // gives null, whereas an error while reading the file is thrown.
    if (files.DirectoryExists(path)) return Opened(std::make_shared<DirectoryBundle>(shared_from_this(), path));
    if (!files.FileExists(path)) return nullptr;
    auto packed = ReadPacked(files.ReadAllText(path));
    if (!packed) return nullptr;
    return Opened(std::make_shared<DirectoryBundle>(shared_from_this(), path, std::move(*packed)));
}

std::shared_ptr<IBundle> DirectoryBundleLoader::OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t) {
    auto packed = ReadPacked(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!packed) return nullptr;
    // These bytes have no path, so every bundle opened this way reports the name "memory".
    return Opened(std::make_shared<DirectoryBundle>(shared_from_this(), "memory", std::move(*packed)));
}

std::shared_ptr<IBundle> DirectoryBundleLoader::Opened(std::shared_ptr<IBundle> bundle) {
    // Dropping the entries of destroyed bundles at each opening keeps the list from growing with
    // every bundle ever opened.
    std::erase_if(open_, [](const std::weak_ptr<IBundle>& open) { return open.expired(); });
    open_.push_back(bundle);
    return bundle;
}

korv::Task<> DirectoryBundleLoader::RecompressBundleAsync(const std::string& source, const std::string& target,
                                                          std::uint32_t) {
    try {
        // The copy is finished, or has failed, by the time the task is returned.
        BundleEngine::Files().Copy(source, target);
        return korv::Task<>::Completed();
    } catch (...) {
        return korv::Task<>::FromException(std::current_exception());
    }
}

void DirectoryBundleLoader::UnloadAllBundles(bool unloadAllObjects) {
    for (const auto& open : open_) {
        // Bundles their holders have already released are skipped. Those still held stay valid
        // objects but report themselves as not loaded.
        if (auto bundle = open.lock()) bundle->Unload(unloadAllObjects);
    }
    open_.clear();
}

SceneLoadOperation DirectoryBundleLoader::LoadScene(const std::string& path, SceneLoadMode) {
    auto task = korv::Task<std::shared_ptr<LoadedScene>>::FromException(
        std::make_exception_ptr(korv::InvalidOperationException("No scene at path " + path)));
    // The lambda copies the task, which must happen before the next statement moves it away.
    auto progress = [task] { return task.IsCompleted() ? 1.0f : 0.0f; };
    return {std::move(task), std::move(progress)};
}

std::shared_ptr<LoadedScene> DirectoryBundleLoader::FindScene(std::string_view) const { return nullptr; }

void DirectoryBundleLoader::UnloadScene(std::string_view) {}

}  // namespace quarnel::bundler
