#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

// A building's new cell and rotation on the home grid.
struct ResetBuildingPosition {
    SceneId id = SceneId::None;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t r = 0;
    BOOST_DESCRIBE_CLASS(ResetBuildingPosition, (), (id, x, y, r), (), ())
};

// A node completion carried to a new node: when `from` is completed (or empty), `to` is marked
// completed.
struct ExpeditionMigration {
    std::shared_ptr<ExpeditionNode> from;
    std::shared_ptr<ExpeditionNode> to;
    BOOST_DESCRIBE_CLASS(ExpeditionMigration, (), (from, to), (), ())
};

// The one-time migration of players whose home was built on an older layout (one loaded).
class HomeSceneMigration : public GameItemSingleton<HomeSceneMigration> {
public:
    // Compensation every migrated player gets.
    std::vector<ItemStack> defaultRewards;
    std::vector<ResetBuildingPosition> buildingPositions;
    // The obstacles of the normal home that are cleared after the migration.
    std::vector<SceneId> clearObstacles;
    // The item id of the fox decor object, whose charges move to the map fox.
    std::int32_t foxDecorItemId = 0;
    std::vector<std::shared_ptr<ExpeditionData>> fullyCompleteExpeditions;
    std::vector<std::shared_ptr<ExpeditionData>> deleteExpeditions;
    std::vector<ExpeditionMigration> expeditionMigration;
    std::shared_ptr<HomeSceneData> oldHomeScene;
    std::shared_ptr<ExpansionObstacleData> oldExpansion;
    // The object the client focuses after the migration.
    SceneIdRef focusReference;
    std::int32_t clearScreenQueuePriority = 10;
    // Keyed by the number of cleared expansion blockers of the old home.
    std::vector<Dependency<ItemStack>> oldExpansionBlockersCompensation;

    BOOST_DESCRIBE_CLASS(HomeSceneMigration, (GameItemSingleton<HomeSceneMigration>),
                         (defaultRewards, buildingPositions, clearObstacles, foxDecorItemId, fullyCompleteExpeditions,
                          deleteExpeditions, expeditionMigration, oldHomeScene, oldExpansion, focusReference, clearScreenQueuePriority,
                          oldExpansionBlockersCompensation),
                         (), ())
};

}  // namespace tamrows::configs
