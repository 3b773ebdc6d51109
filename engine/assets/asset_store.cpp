/*
 * Keeps loaded assets in shared slots and reads a slot's reference count as its number of users.
 * Register gives a bundle an id, Keep files a slot under the id it carries and Find looks it up.
 * Drop later empties that bundle's slots or moves them to the orphans, which stay until
 * ReleaseUnused finds them without users.
 */
#include "engine/assets/asset_store.h"

#include <algorithm>

#include "engine/assets/bundle.h"

namespace engine::assets {

AssetStore::AssetStore(const content::ContentTypes& types, loop::MainThreadQueue& queue)
    : types_(types), queue_(queue) {}

// Expires the flag before the workers, declared after it, are torn down; left to member order it
// would outlast them.
AssetStore::~AssetStore() { alive_.reset(); }

std::size_t AssetStore::Users(std::string_view bundle, std::string_view name) const {
    for (const auto& [id, weak] : bundles_) {
        const auto open = weak.lock();
        if (!open || open->name() != bundle) continue;
        // Two references are not users, the map's and this local copy: two handles make a count of
        // 4, less 2.
        if (const auto slot = Find(id, name)) return static_cast<std::size_t>(slot.use_count()) - 2;
    }
    return 0;
}

std::shared_ptr<loop::AsyncOp> AssetStore::ReleaseUnused() {
    // A slot only the store holds has no user; its object goes with it.
    for (auto& [bundle, named] : slots_) std::erase_if(named, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(orphans_, [](const auto& slot) { return slot.use_count() == 1; });
    auto op = loop::AsyncOp::Create(queue_);
    op->Complete();
    return op;
}

std::vector<std::shared_ptr<Bundle>> AssetStore::OpenBundles() const {
    std::vector<std::shared_ptr<Bundle>> open;
    for (const auto& [id, weak] : bundles_) {
        if (auto bundle = weak.lock(); bundle && bundle->loaded() && bundle->listed_) open.push_back(std::move(bundle));
    }
    return open;
}

std::shared_ptr<detail::AssetSlot> AssetStore::Find(std::uint64_t bundle, std::string_view name) const {
    const auto named = slots_.find(bundle);
    if (named == slots_.end()) return nullptr;
    const auto found = named->second.find(name);
    return found == named->second.end() ? nullptr : found->second;
}

void AssetStore::Keep(std::shared_ptr<detail::AssetSlot> slot) {
    auto& named = slots_[slot->bundle];
    const std::string_view key = slot->name;
    // The key views the name inside the slot, so the old entry goes whole; replacing only its
    // value would leave the key pointing into the old slot's name.
    named.erase(key);
    named.emplace(key, std::move(slot));
}

std::size_t AssetStore::LoadedCount() const {
    std::size_t count = orphans_.size();
    for (const auto& [bundle, named] : slots_) count += named.size();
    return count;
}

std::uint64_t AssetStore::Register(const std::shared_ptr<Bundle>& bundle) {
    std::erase_if(bundles_, [](const auto& entry) { return entry.second.expired(); });
    bundles_.emplace_back(nextBundle_, bundle);
    return nextBundle_++;
}

void AssetStore::Drop(std::uint64_t bundle, bool withObjects) {
    std::erase_if(bundles_, [bundle](const auto& entry) { return entry.first == bundle; });
    const auto named = slots_.find(bundle);
    if (named == slots_.end()) return;
    for (const auto& [name, slot] : named->second) {
        slot->bundle = 0;
        if (withObjects) {
            slot->object.reset();
        } else {
            // The store holds two references until the map entry is erased below, then the single
            // one ReleaseUnused tests for.
            orphans_.push_back(slot);
        }
    }
    slots_.erase(named);
}

}  // namespace engine::assets
