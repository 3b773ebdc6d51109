#include "engine/assets/asset_store.h"

#include <algorithm>

#include "engine/assets/bundle.h"

namespace engine::assets {
namespace {

std::string Key(std::uint64_t bundle, std::string_view name) {
    std::string key = std::to_string(bundle);
    key.push_back('/');
    key.append(name);
    return key;
}

}  // namespace

AssetStore::AssetStore(const content::ContentTypes& types, loop::MainThreadQueue& queue)
    : types_(types), queue_(queue) {}

AssetStore::~AssetStore() = default;

std::size_t AssetStore::Users(std::string_view bundle, std::string_view name) const {
    for (const auto& [id, weak] : bundles_) {
        const auto open = weak.lock();
        if (!open || open->name() != bundle) continue;
        if (const auto slot = Find(id, name)) return static_cast<std::size_t>(slot.use_count()) - 2;
    }
    return 0;
}

std::shared_ptr<loop::AsyncOp> AssetStore::ReleaseUnused() {
    // A slot only the store holds has no user; its object goes with it.
    std::erase_if(slots_, [](const auto& entry) { return entry.second.use_count() == 1; });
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
    const auto found = slots_.find(Key(bundle, name));
    return found == slots_.end() ? nullptr : found->second;
}

void AssetStore::Keep(std::shared_ptr<detail::AssetSlot> slot) {
    std::string key = Key(slot->bundle, slot->name);
    slots_.insert_or_assign(std::move(key), std::move(slot));
}

std::uint64_t AssetStore::Register(const std::shared_ptr<Bundle>& bundle) {
    std::erase_if(bundles_, [](const auto& entry) { return entry.second.expired(); });
    bundles_.emplace_back(nextBundle_, bundle);
    return nextBundle_++;
}

void AssetStore::Drop(std::uint64_t bundle, bool withObjects) {
    std::erase_if(bundles_, [bundle](const auto& entry) { return entry.first == bundle; });
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->second->bundle != bundle) {
            ++it;
            continue;
        }
        it->second->bundle = 0;
        if (withObjects) {
            it->second->object.reset();
        } else {
            orphans_.push_back(it->second);
        }
        it = slots_.erase(it);
    }
}

}  // namespace engine::assets
