#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_archive.h"
#include "engine/assets/bundle_error.h"
#include "engine/content/asset_source.h"
#include "engine/loop/async_op.h"

namespace engine::assets {

class Bundle;

// An asynchronous open: `bundle` is set once `op` is done without an error.
struct BundleOpening {
    std::shared_ptr<loop::AsyncOp> op;
    std::shared_ptr<Bundle> bundle;
};

// An asynchronous asset load: `asset` is set once `op` is done without an error; it stays empty
// when the bundle has no asset of that name and type.
template <class T>
struct AssetLoad {
    std::shared_ptr<loop::AsyncOp> op;
    AssetHandle<T> asset;
};

// An open bundle archive (see BundleArchive): its assets by name, decoded by kind through the
// store's content types and kept by the store, and its scene paths. Main thread, except where a
// member says otherwise.
class Bundle : public std::enable_shared_from_this<Bundle> {
public:
    // Opens the archive at `path`, checked against `crc` unless it is 0. Throws BundleError
    // naming the file; a failed open leaves nothing open.
    static std::shared_ptr<Bundle> Open(AssetStore& store, const std::filesystem::path& path, std::uint32_t crc);
    // Opens the archive held in `bytes`; `name` stands for the file name in errors.
    static std::shared_ptr<Bundle> Open(AssetStore& store, std::string bytes, std::string name, std::uint32_t crc);
    // The same, the archive read and checked on the store's reading thread; the open bundle is
    // registered in the main-thread phase in which `op` becomes done (failed with the error's text).
    static std::shared_ptr<BundleOpening> OpenAsync(AssetStore& store, std::filesystem::path path, std::uint32_t crc);
    static std::shared_ptr<BundleOpening> OpenAsync(AssetStore& store, std::string bytes, std::string name,
                                                    std::uint32_t crc);
    ~Bundle();

    // The bundle's name: its file name.
    const std::string& name() const { return archive_->label(); }
    // False once unloaded, and once its store is gone (its assets lived there).
    bool loaded() const { return loaded_ && !storeAlive_.expired(); }
    // The names of the assets it stores, in order (scenes are not assets).
    std::vector<std::string> AssetNames() const;
    // The names of the assets of kind `kind`, in order.
    std::vector<std::string> AssetNamesOfKind(std::string_view kind) const;
    // The paths of the scenes it stores, in order; the bundle's scene is the first. Empty for a
    // bundle of assets.
    std::vector<std::string> ScenePaths() const { return archive_->scenes(); }
    // Whether it stores the scene `path`.
    bool HasScene(std::string_view path) const { return archive_->HasScene(path); }
    // The bytes of the scene `path`. Any thread; throws BundleError.
    std::string ReadScene(std::string_view path) const;
    // The undecoded bytes of the asset `name`, or none when it has no such asset. Any thread;
    // throws BundleError for a damaged entry.
    std::optional<std::string> ReadAsset(std::string_view name) const;

    // The asset `name` as a T: the store's loaded one, or read, decoded and kept. Empty when
    // there is no such asset or its kind decodes another type. Throws BundleError naming the
    // bundle and the asset when it is unloaded, the entry is damaged, no decoder serves its kind
    // or the decoder fails.
    template <class T>
    AssetHandle<T> Load(std::string_view name) {
        return AssetHandle<T>(LoadSlot(name, typeid(T), &DecodeAs<T>));
    }
    // The same, read and decoded on the store's reading thread (so the kind's decoder must not
    // touch main-thread state); `op` becomes done in a main-thread phase, failed when the load
    // fails or the bundle is unloaded meanwhile.
    template <class T>
    std::shared_ptr<AssetLoad<T>> LoadAsync(std::string name) {
        auto load = std::make_shared<AssetLoad<T>>();
        load->op = LoadSlotAsync(std::move(name), typeid(T), &DecodeAs<T>,
                                 [load](std::shared_ptr<detail::AssetSlot> slot) { load->asset = AssetHandle<T>(std::move(slot)); });
        return load;
    }
    // Every asset that is a T, in order (see Load).
    template <class T>
    std::vector<AssetHandle<T>> LoadAll() {
        std::vector<AssetHandle<T>> all;
        for (const auto& asset : archive_->assets()) {
            if (AssetHandle<T> handle = Load<T>(asset.name)) all.push_back(std::move(handle));
        }
        return all;
    }

    // Closes the bundle: later loads throw, loads under way fail. With `withObjects` the assets
    // loaded from it go (their handles read null); otherwise they stay until ReleaseUnused finds
    // them unused. A second call does nothing.
    void Unload(bool withObjects);
    // Unloads every open bundle of the store.
    static void UnloadAll(AssetStore& store, bool withObjects);

    // Copies the archive at `from` to `to` with its entries stored uncompressed, on the store's
    // low-priority thread: checked against `crc` unless 0, written beside `to` and renamed over
    // it, so `to` opens with the same CRC. `op` fails with the error's text.
    static std::shared_ptr<loop::AsyncOp> Recompress(AssetStore& store, std::filesystem::path from,
                                                     std::filesystem::path to, std::uint32_t crc);

private:
    friend class AssetStore;
    friend class BuiltIn;
    friend class BundleAssets;
    // Opens the built-in archive: names of several components, and not among the open bundles.
    static std::shared_ptr<Bundle> OpenBuiltIn(AssetStore& store, const std::filesystem::path& path);

    // Decodes `bytes` of `kind` as T; null when the kind decodes another type.
    using Decoder = content::AssetSource::Decoder;
    template <class T>
    static std::shared_ptr<void> DecodeAs(const content::ContentTypes& types, std::string_view kind, std::string_view bytes) {
        return content::DecodeShared<T>(types, kind, bytes);
    }

    Bundle(AssetStore& store, std::shared_ptr<BundleArchive> archive);
    static std::shared_ptr<Bundle> Register(AssetStore& store, std::shared_ptr<BundleArchive> archive);
    static std::shared_ptr<BundleOpening> OpenLater(AssetStore& store, std::function<std::unique_ptr<BundleArchive>()> open);
    std::shared_ptr<detail::AssetSlot> LoadSlot(std::string_view name, std::type_index type, Decoder decode);
    std::shared_ptr<loop::AsyncOp> LoadSlotAsync(std::string name, std::type_index type, Decoder decode,
                                                 std::function<void(std::shared_ptr<detail::AssetSlot>)> deliver);
    // The decoded asset, or null for another type; throws BundleError.
    std::shared_ptr<void> Decode(const BundleArchive::Asset& asset, Decoder decode) const;
    std::shared_ptr<detail::AssetSlot> Store(const BundleArchive::Asset& asset, std::type_index type,
                                             std::shared_ptr<void> object);

    AssetStore& store_;
    std::weak_ptr<bool> storeAlive_;
    std::shared_ptr<BundleArchive> archive_;
    std::uint64_t id_ = 0;
    std::atomic<bool> loaded_{true};
    bool listed_ = true;
};

}  // namespace engine::assets
