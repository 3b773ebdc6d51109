/*
 * Indexes the loaded expeditions in one pass at construction, so that the item node fed by an
 * obstacle type can be found by a map lookup instead of a walk over the nodes.
 */
#include "shared/configs/live/expeditions/game_data_cache.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"

namespace tamrows::configs {

GameDataCache::GameDataCache() {
    for (const auto& expedition : GameData::All<ExpeditionData>()) {
        if (!expedition) continue;
        for (const auto& itemNode : expedition->ElementsOfType<ENodeExpeditionItem>()) {
            for (const auto& source : itemNode->itemSources()) {
                const auto* clear = dynamic_cast<const ENodeClearObstacleByType*>(source.get());
                // The cast gives null for a source of another kind, so that case and a missing
                // obstacle type are both skipped and no null key enters the map.
                if (clear && clear->obstacleType) expeditionItems[clear->obstacleType.get()] = itemNode;
            }
        }
    }
}

}  // namespace tamrows::configs
