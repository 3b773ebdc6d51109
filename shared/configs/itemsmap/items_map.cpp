#include "shared/configs/itemsmap/items_map.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"

namespace tamrows::configs {

std::int32_t ItemsMap::MaxLevel() {
    if (maxLevelSource) return maxLevelSource();
    std::int32_t level = 1;
    for (const auto& item : GameData::All<ItemData>()) level = std::max({level, item->rawLevel(), item->maxLevel});
    return level;
}

void ItemsMap::Init() {
    // The new-player-experience caches (one per NPE config, or the current profile's NPE on the
    // client) join here once the NPE configs exist; until then one cache serves every profile.
    defaultCache = std::make_shared<PrecomputedItemsCache>(MaxLevel());
    System<ItemsMap>::Init();
}

const PrecomputedItemsCache& ItemsMap::Current() {
    if (!defaultCache) Init();
    return *defaultCache;
}

}  // namespace tamrows::configs
