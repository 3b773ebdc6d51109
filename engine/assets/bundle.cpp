/*
 * Connects an open archive to the asset store: assets are read and decoded on demand, then kept in
 * the store as slots under the bundle's id, which the store hands out at registration. A load
 * looks in the store first and only then goes through Decode and Store. The asynchronous forms do
 * the reading and decoding in the background and post the result to the store's queue, where the
 * store is changed. storeAlive_ tells whether the store_ reference may still be used, and loaded_
 * goes from true to false once, in Unload.
 */
#include "engine/assets/bundle.h"

#include <stdexcept>
#include <utility>

namespace engine::assets {
Bundle::Bundle(AssetStore& store, std::shared_ptr<BundleArchive> archive)
    : store_(store), storeAlive_(store.alive_), archive_(std::move(archive)) {}

// Drops the bundle's id but leaves its loaded objects to the store (false). After Unload this was
// already done, and once the store is gone store_ dangles and must not be touched.
Bundle::~Bundle() {
    if (loaded_ && !storeAlive_.expired()) store_.Drop(id_, false);
}

std::shared_ptr<Bundle> Bundle::Register(AssetStore& store, std::shared_ptr<BundleArchive> archive) {
    // The constructor is private, so make_shared cannot call it. A shared owner is required
    // anyway, because LoadSlotAsync uses shared_from_this.
    std::shared_ptr<Bundle> bundle(new Bundle(store, std::move(archive)));
    bundle->id_ = store.Register(bundle);
    return bundle;
}

std::shared_ptr<Bundle> Bundle::Open(AssetStore& store, const std::filesystem::path& path, std::uint32_t crc) {
    return Register(store, BundleArchive::OpenFile(path, crc));
}

std::shared_ptr<Bundle> Bundle::Open(AssetStore& store, std::string bytes, std::string name, std::uint32_t crc) {
    return Register(store, BundleArchive::OpenBytes(std::move(bytes), std::move(name), crc));
}

std::shared_ptr<Bundle> Bundle::OpenBuiltIn(AssetStore& store, const std::filesystem::path& path) {
    std::shared_ptr<Bundle> bundle(new Bundle(store, BundleArchive::OpenFile(path, 0, EntryNames::Nested)));
    // Cleared before Register, so the store never sees this bundle as a listed one.
    bundle->listed_ = false;
    bundle->id_ = store.Register(bundle);
    return bundle;
}

// Runs open in the background and carries its result back as an archive or an error text, since an
// exception cannot cross to the main thread by itself. The bundle is set before Complete, so
// whoever sees the operation done without an error finds it there.
std::shared_ptr<BundleOpening> Bundle::OpenLater(AssetStore& store,
                                                 std::function<std::unique_ptr<BundleArchive>()> open) {
    auto opening = std::make_shared<BundleOpening>();
    opening->op = loop::AsyncOp::Create(store.Queue());
    store.Background([&store, opening, open = std::move(open)] {
        std::shared_ptr<BundleArchive> archive;
        std::string error;
        try {
            archive = open();
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The bundle joins the store on the main thread, just before the operation is done.
        store.Queue().Post([&store, opening, archive, error = std::move(error)]() mutable {
            if (archive) opening->bundle = Register(store, std::move(archive));
            opening->op->Complete(std::move(error));
        });
    });
    return opening;
}

std::shared_ptr<BundleOpening> Bundle::OpenAsync(AssetStore& store, std::filesystem::path path, std::uint32_t crc) {
    return OpenLater(store, [path = std::move(path), crc] { return BundleArchive::OpenFile(path, crc); });
}

std::shared_ptr<BundleOpening> Bundle::OpenAsync(AssetStore& store, std::string bytes, std::string name,
                                                 std::uint32_t crc) {
    // The bytes are moved out when the closure runs, so it is good for one call, which is all
    // OpenLater makes.
    return OpenLater(store, [bytes = std::move(bytes), name = std::move(name), crc]() mutable {
        return BundleArchive::OpenBytes(std::move(bytes), std::move(name), crc);
    });
}

std::vector<std::string> Bundle::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& asset : archive_->assets()) names.push_back(asset.name);
    return names;
}

std::vector<std::string> Bundle::AssetNamesOfKind(std::string_view kind) const {
    std::vector<std::string> names;
    for (const auto& asset : archive_->assets()) {
        if (asset.kind == kind) names.push_back(asset.name);
    }
    return names;
}

std::string Bundle::ReadScene(std::string_view path) const {
    // The archive would read any entry by name; this check keeps assets from being returned as
    // scenes.
    if (!archive_->HasScene(path)) throw BundleError(name() + ": no scene " + std::string(path));
    return archive_->Read(path);
}

std::optional<std::string> Bundle::ReadAsset(std::string_view name) const {
    // Only names listed as assets are served, so a scene path gives none here even though its
    // entry exists.
    if (archive_->FindAsset(name) == nullptr) return std::nullopt;
    return archive_->Read(name);
}

// Runs on the main thread for LoadSlot and in the background for LoadSlotAsync, so it changes
// neither the bundle nor the store. The entry is read outside the try: archive errors pass through
// unchanged, while decoder errors gain the bundle, asset and kind.
std::shared_ptr<void> Bundle::Decode(const BundleArchive::Asset& asset, Decoder decode) const {
    const std::string bytes = archive_->Read(asset.name);
    auto where = [&] { return name() + ": asset " + asset.name + " (" + asset.kind + ")"; };
    if (!store_.Types().HasAsset(asset.kind)) throw BundleError(where() + ": no decoder for its kind");
    try {
        return decode(store_.Types(), asset.kind, bytes);
    } catch (const std::exception& e) {
        throw BundleError(where() + ": " + e.what());
    }
}

std::shared_ptr<detail::AssetSlot> Bundle::Store(const BundleArchive::Asset& asset, std::type_index type,
                                                 std::shared_ptr<void> object) {
    auto slot = std::make_shared<detail::AssetSlot>();
    // The slot names its bundle by id, not by pointer, so it does not keep the bundle alive.
    slot->bundle = id_;
    slot->name = asset.name;
    slot->type = type;
    slot->object = std::move(object);
    store_.Keep(slot);
    return slot;
}

std::shared_ptr<detail::AssetSlot> Bundle::LoadSlot(std::string_view name, std::type_index type, Decoder decode) {
    if (!loaded()) throw BundleError(this->name() + ": unloaded, cannot load " + std::string(name));
    // An asset is held under one type. If it was loaded as A and is now asked for as B, the result
    // is null and the archive is not read again.
    if (auto slot = store_.Find(id_, name)) return slot->type == type ? slot : nullptr;
    const BundleArchive::Asset* asset = archive_->FindAsset(name);
    if (asset == nullptr) return nullptr;
    std::shared_ptr<void> object = Decode(*asset, decode);
    // Null means the kind decodes to another type; nothing is stored, so a later load with the
    // right type still works.
    if (!object) return nullptr;
    return Store(*asset, type, std::move(object));
}

// Every path ends in finish, which completes op exactly once: directly when there is nothing to
// decode, otherwise from the store's queue. The closures hold self, so the bundle and its archive
// outlive the load even if the caller lets go of them.
std::shared_ptr<loop::AsyncOp> Bundle::LoadSlotAsync(std::string name, std::type_index type, Decoder decode,
                                                     std::function<void(std::shared_ptr<detail::AssetSlot>)> deliver) {
    // Without its store there is no queue to finish on: the load fails at once.
    if (storeAlive_.expired()) throw BundleError(this->name() + ": its store is gone, cannot load " + name);
    auto op = loop::AsyncOp::Create(store_.Queue());
    auto self = shared_from_this();
    auto finish = [self, op, name, type, deliver](std::shared_ptr<void> object, std::string error) {
        // On the main thread: the store and the loaded flag are only changed there.
        if (error.empty() && !self->loaded_) error = self->name() + ": unloaded during the load of " + name;
        if (error.empty()) {
            // Looked up again because another load may have stored the asset meanwhile. If two
            // loads of one name overlap, both decode, the first to finish stores its object, and
            // the second delivers that same slot and discards its own.
            if (auto slot = self->store_.Find(self->id_, name)) {
                deliver(slot->type == type ? slot : nullptr);
            } else if (object) {
                deliver(self->Store(*self->archive_->FindAsset(name), type, std::move(object)));
            }
        }
        op->Complete(std::move(error));
    };
    if (!loaded_) {
        finish(nullptr, this->name() + ": unloaded, cannot load " + name);
        return op;
    }
    const BundleArchive::Asset* asset = archive_->FindAsset(name);
    // Nothing to decode: finish delivers the slot already in the store, or, for an unknown name,
    // delivers nothing and completes without an error.
    if (asset == nullptr || store_.Find(id_, name)) {
        finish(nullptr, {});
        return op;
    }
    // asset points into the archive's own list, which self keeps alive until the decode is over.
    store_.Background([self, asset, decode, finish] {
        std::shared_ptr<void> object;
        std::string error;
        try {
            object = self->Decode(*asset, decode);
        } catch (const std::exception& e) {
            error = e.what();
        }
        self->store_.Queue().Post([finish, object = std::move(object), error = std::move(error)]() mutable {
            finish(std::move(object), std::move(error));
        });
    });
    return op;
}

void Bundle::Unload(bool withObjects) {
    // The exchange lets only the first call through, and also stops the destructor from dropping
    // the id again. With the store gone the flag is still cleared, but there is nothing left to
    // drop.
    if (!loaded_.exchange(false) || storeAlive_.expired()) return;
    store_.Drop(id_, withObjects);
}

void Bundle::UnloadAll(AssetStore& store, bool withObjects) {
    for (const auto& bundle : store.OpenBundles()) bundle->Unload(withObjects);
}

std::shared_ptr<loop::AsyncOp> Bundle::Recompress(AssetStore& store, std::filesystem::path from,
                                                  std::filesystem::path to, std::uint32_t crc) {
    auto op = loop::AsyncOp::Create(store.Queue());
    store.recompressor_.Post([op, from = std::move(from), to = std::move(to), crc] {
        std::string error;
        try {
            // Works on archives alone: no Bundle is made and nothing is registered with the store.
            // The temporary archive closes at the end of this statement, before op completes.
            BundleArchive::OpenFile(from, crc)->CopyTo(to, false);
        } catch (const std::exception& e) {
            error = e.what();
        }
        op->Complete(std::move(error));
    });
    return op;
}

}  // namespace engine::assets
