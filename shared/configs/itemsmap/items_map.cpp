/*
 * Builds the item caches for the loaded configs and chooses the one that applies to the current
 * profile. Current() runs Init on first use, then looks up the experience in effect by its address
 * and falls back to the default cache.
 */
#include "shared/configs/itemsmap/items_map.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

namespace {

std::shared_ptr<NewPlayerExperienceConfig> ActiveNpe() {
    return ItemsMap::activeNpeSource ? ItemsMap::activeNpeSource() : nullptr;
}

}  // namespace

std::int32_t ItemsMap::MaxLevel() {
    if (maxLevelSource) return maxLevelSource();
    // Starting at 1 keeps one level covered even when no items are loaded.
    std::int32_t level = 1;
    for (const auto& item : GameData::All<ItemData>()) level = std::max({level, item->rawLevel(), item->maxLevel});
    return level;
}

void ItemsMap::Init() {
    const std::int32_t levels = MaxLevel();
    // Must precede both branches: with a profile the map stays empty, which tells Current to use
    // the default cache alone.
    npeCache.clear();
    if (korv::Profile::current() != nullptr) {
        defaultCache = std::make_shared<PrecomputedItemsCache>(levels, ActiveNpe());
    } else {
        defaultCache = std::make_shared<PrecomputedItemsCache>(levels);
        if (npeConfigsSource) {
            for (const auto& npe : npeConfigsSource()) {
                // The cache shares ownership of the experience, so the address used as key stays
                // valid while the entry exists.
                if (npe) npeCache[npe.get()] = std::make_shared<PrecomputedItemsCache>(levels, npe);
            }
        }
    }
    System<ItemsMap>::Init();
}

const PrecomputedItemsCache& ItemsMap::Current() {
    if (!defaultCache) Init();
    if (npeCache.empty()) return *defaultCache;
    const auto npe = ActiveNpe();
    const auto found = npe ? npeCache.find(npe.get()) : npeCache.end();
    return found == npeCache.end() ? *defaultCache : *found->second;
}

}  // namespace tamrows::configs
