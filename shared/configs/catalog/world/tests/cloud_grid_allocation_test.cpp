// Counts heap allocations of this program, so it checks that walking a cloud grid through cursors
// and neighbour iterators allocates nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/tests/support/allocation_counter.h"

namespace tamrows::configs {
namespace {

TEST(CloudGridAllocation, WalkingCellsAndNeighboursAllocatesNothing) {
    CloudGrid grid;
    grid.countX = 30;
    grid.countY = 30;
    grid.clouds.resize(static_cast<std::size_t>(grid.Length()));
    for (std::int32_t id = 0; id < grid.Length(); ++id) {
        BasicCloudData& cell = grid.clouds[static_cast<std::size_t>(id)];
        cell.flags = static_cast<BasicCloudFlags>(static_cast<std::int32_t>(grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(id))) |
                                                  (id % 5 == 0 ? 128 : 0));
        cell.objects = {SceneId{id + 1}, SceneId{id + 2}};
        cell.lastObstacle = 1;
        if (id % 5 == 0) grid.links.push_back({CloudId{id}, CloudId{(id * 7) % grid.Length()}});
    }
    SceneProgress progress;
    progress.cleared.Set(SceneId{1}, true);

    const long before = korv::testing::Allocations();
    std::int64_t sum = 0;
    std::int32_t cleared = 0;
    for (const CloudCursor cell : grid) {
        CloudCursor::NeighbourIterator walk = cell.GetNeighbours();
        while (walk.MoveNext()) sum += static_cast<std::int32_t>(walk.Current().index());
        for (const CloudId id : cell.neighbourIter()) sum -= static_cast<std::int32_t>(id);
        for (const CloudCursor neighbour : cell.GetNeighbours()) sum += neighbour.cloudPos().x - neighbour.cloudPos().x;
        sum += static_cast<std::int64_t>(cell.obstacles().size());
        cleared += cell.IsCleared(progress, 2) ? 1 : 0;
    }
    EXPECT_EQ(korv::testing::Allocations(), before);
    EXPECT_EQ(sum, grid.Length());  // one obstacle per cell; the two neighbour walks cancel
    EXPECT_EQ(cleared, 2);          // the obstacles 1 (cleared) and 2 (excepted)
}

}  // namespace
}  // namespace tamrows::configs
