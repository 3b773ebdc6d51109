#include "shared/configs/live/expeditions/game_data_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;
using testing::SetItemSources;

// A clear-obstacles-by-type node counting obstacles of the type (none: no type).
std::shared_ptr<ENodeClearObstacleByType> Clearing(std::int32_t fileId, std::shared_ptr<ObstacleData> type) {
    auto node = MakeNode<ENodeClearObstacleByType>(fileId);
    node->obstacleType = std::move(type);
    return node;
}

// Two expeditions: in the first, item node A is fed by clearing rocks and (through a source with
// no type) nothing else, and item node B by clearing trees; in the second, item node C is fed by
// clearing rocks again, so the later node wins rocks.
TEST(GameDataCacheTest, EachObstacleTypeMapsToTheLastItemNodeItFeeds) {
    const auto rock = MakeItem<ObstacleData>(0x10, "rock");
    const auto tree = MakeItem<ObstacleData>(0x11, "tree");
    const auto bush = MakeItem<ObstacleData>(0x12, "bush");
    const auto a = MakeNode<ENodeExpeditionItem>(1, "a");
    const auto b = MakeNode<ENodeExpeditionItem>(2, "b");
    const auto c = MakeNode<ENodeExpeditionItem>(1, "c");
    const auto unrelated = Clearing(9, bush);
    SetItemSources(*a, {Clearing(3, rock), Clearing(4, nullptr)});
    SetItemSources(*b, {Clearing(5, tree)});
    SetItemSources(*c, {Clearing(3, rock)});
    const auto first = MakeExpedition(0x70, {a, b, unrelated});
    const auto second = MakeExpedition(0x71, {c});
    testing::LoadedConfigs loaded{{rock, tree, bush, first, second}};

    System<GameDataCache>::CreateSystem();
    const GameDataCache& cache = *GameDataCache::Instance();
    const struct {
        const char* name;
        std::shared_ptr<ObstacleData> type;
        std::shared_ptr<ENodeExpeditionItem> node;
    } cases[] = {
        {"rock: the second expedition's node", rock, c},
        {"tree", tree, b},
        {"bush: cleared outside any item node", bush, nullptr},
    };
    for (const auto& row : cases) {
        const auto found = cache.expeditionItems.find(row.type.get());
        EXPECT_EQ(found == cache.expeditionItems.end() ? nullptr : found->second, row.node) << row.name;
    }
    EXPECT_EQ(cache.expeditionItems.size(), 2u);

    // Recreated after a reload, the cache holds the new configuration's index.
    loaded.Reload({rock, first});
    System<GameDataCache>::CreateSystem();
    EXPECT_EQ(GameDataCache::Instance()->expeditionItems.at(rock.get()), a);
}

}  // namespace
}  // namespace tamrows::configs
