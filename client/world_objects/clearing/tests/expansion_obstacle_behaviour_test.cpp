/*
 * Checks the geometry and the purchase of a land block that covers a rectangle of grid cells. The
 * geometry tests convert between grid and world coordinates and ask the block about points, paths
 * and its navigation box. The purchase tests run TapFlow with a stubbed resources screen that
 * records the price it is shown and answers yes or no. Block() supplies the same three price rows
 * throughout, so the recorded amount tells which row was chosen.
 */
#include "client/world_objects/clearing/expansion_obstacle_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world_objects/clearing/navigation_blockers.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using engine::math::Vector2;
using engine::math::Vector3;

// The world point in the middle of grid cell (x, y).
Vector3 CellCentre(std::int32_t x, std::int32_t y) {
    // Half a cell is added on each axis: cell (12, 6) gives grid point (12.5, 6.5). Staying off
    // the cell borders keeps rounding from moving the point into a neighbour.
    return GameSceneCellGrid::GridToWorld({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

class ExpansionWorld : public ObstacleWorld {
public:
    ExpansionObstacleBehaviour& Block(Vector2 gridPosition, std::int32_t sizeX = 6, std::int32_t sizeY = 6) {
        config = configs::testing::MakeItem<configs::ExpansionObstacleData>(30007, "Block");
        // One row for each purchase in turn. The number of blocks already bought is the row index:
        // 0 asks for 100, 1 for 250 and 2 for 600.
        config->price = {{{ItemStack::Money(100)}}, {{ItemStack::Money(250)}}, {{ItemStack::Money(600)}}};
        return Place<ExpansionObstacleBehaviour>("Block", 7, config, GameSceneCellGrid::GridToWorld(gridPosition),
                                                 [&](ExpansionObstacleBehaviour& b) {
                                                     b.blockX = sizeX;
                                                     b.blockY = sizeY;
                                                 });
    }
    std::shared_ptr<configs::ExpansionObstacleData> config;
};

struct RectCase {
    const char* name;
    Vector2 position;
    std::int32_t x, y;
};

TEST(ExpansionObstacleBehaviour, ItsGridRectangleStartsAtTheRoundedPositionAndCoversBlockXByBlockYCells) {
    // Both positions round to (10, 4). Cutting off the fraction would give (10, 3) for the first
    // and (9, 4) for the second, so the two rows together tell rounding from truncation.
    const std::vector<RectCase> cases = {
        {"near (10, 4)", {10.4f, 3.6f}, 10, 4},
        {"from below and above", {9.6f, 4.4f}, 10, 4},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpansionWorld w;
        const ExpansionObstacleBehaviour& block = w.Block(c.position);
        const engine::math::RectInt rect = block.gridRect();
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.y, c.y);
        EXPECT_EQ(rect.width, 6);
        EXPECT_EQ(rect.height, 6);
        // The cells it covers: x .. x + 5 and y .. y + 5, nothing beside them.
        for (std::int32_t dx = -1; dx <= 6; ++dx) {
            for (std::int32_t dy = -1; dy <= 6; ++dy) {
                const bool inside = dx >= 0 && dx < 6 && dy >= 0 && dy < 6;
                EXPECT_EQ(block.OverlapsWorldPoint(CellCentre(c.x + dx, c.y + dy)), inside) << dx << ", " << dy;
            }
        }
    }
}

struct PathCase {
    const char* name;
    std::int32_t fromX, fromY;
    bool blocked;
};

// Each path ends in cell (12, 6), inside the block. From x 7 the gap to the first column is 10 - 7
// = 3 and the path is free; from x 6 it is 4 and the path is blocked. From y 12 the gap is 12 - 9
// = 3, free again. Cell (9, 3) is just one step away but lies outside on both axes, so it is
// blocked.
TEST(ExpansionObstacleBehaviour, APathIntoTheBlockIsBlockedUnlessItStartsBesideItAlongOneAxis) {
    // The block covers x 10..15, y 4..9.
    const std::vector<PathCase> cases = {
        {"3 cells to the left", 7, 6, false},
        {"4 cells to the left", 6, 6, true},
        {"3 cells above", 12, 12, false},
        {"diagonal corner, 1 cell away in both axes", 9, 3, true},
    };
    ExpansionWorld w;
    const ExpansionObstacleBehaviour& block = w.Block({10, 4});
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Any value other than the block's own id 7 would do; it shows whether the query wrote to
        // the argument.
        SceneId obstacle = SceneId{99};
        EXPECT_EQ(block.IsPathBlocked(CellCentre(c.fromX, c.fromY), CellCentre(12, 6), obstacle), c.blocked);
        EXPECT_EQ(obstacle, SceneId{99}) << "the path query leaves the id alone";
    }
    // Unlike the path query, the point query does report the block's id, even though its answer is
    // false. A caller must therefore not read a filled id as blocked.
    SceneId obstacle = SceneId::None;
    EXPECT_FALSE(block.IsPointBlocked(CellCentre(12, 6), obstacle)) << "the block is cleared, never a wall";
    EXPECT_EQ(obstacle, SceneId{7});
    // Starts 4 cells away, like the blocked case above, but ends outside the block. The distance
    // matters just for paths that lead into it.
    EXPECT_FALSE(block.IsPathBlocked(CellCentre(6, 6), CellCentre(5, 6), obstacle)) << "a path outside the block";
}

// The box's own axes, turned as the navigation turns it, read back in grid cells: its x extent
// must lie along the grid's x axis for blockX cells and its other extent along y for blockY.
TEST(ExpansionObstacleBehaviour, TheNavigationBoxOfA2By6BlockCoversItsCellsAlongTheGridAxes) {
    // The sides differ, so swapped extents would show. The centre is the corner plus half the
    // size: (10 + 1, 4 + 3) = (11, 7).
    const GridBlockBox box = GridBlockNavigationBox({10, 4}, 2, 6);
    const Vector3 centre = GameSceneCellGrid::GridToWorld({11, 7});
    EXPECT_NEAR(box.center.x, centre.x, 1e-4f);
    EXPECT_NEAR(box.center.z, centre.z, 1e-4f);
    // Turns a vector as long as the whole side and reads it back in cells. Treating a direction as
    // a point like this relies on the world origin being the grid origin.
    const Vector2 alongX = GameSceneCellGrid::WorldToGrid(GameSceneNavigation::boxRotation * Vector3{box.sizeX, 0, 0});
    const Vector2 alongZ = GameSceneCellGrid::WorldToGrid(GameSceneNavigation::boxRotation * Vector3{0, 0, box.sizeY});
    // Each box axis covers one grid axis only: together they span 2 cells in x and 6 in y.
    EXPECT_NEAR(std::fabs(alongX.x) + std::fabs(alongZ.x), 2, 1e-3f);
    EXPECT_NEAR(std::fabs(alongX.y) + std::fabs(alongZ.y), 6, 1e-3f);
    // The sums alone would also accept slanted axes: (1, 3) and (1, 3) add up to 2 and 6 too. A
    // product of zero means that the box's x axis has no part along one of the grid axes.
    EXPECT_NEAR(std::fabs(alongX.x) * std::fabs(alongX.y), 0, 1e-3f);
}

TEST(ExpansionObstacleBehaviour, DecliningTheResourcesScreenSendsNothingAndConfirmingBuysTheBlock) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        ExpansionWorld w;
        ExpansionObstacleBehaviour& block = w.Block({10, 4});
        std::vector<ItemStack> asked;
        WorldObjectServices::Current().showNeedResources = [&](const std::vector<ItemStack>& price, const std::string&, EntityController&) {
            asked = price;
            return korv::Task<bool>::FromResult(confirm);
        };
        // The flow is held and stepped by frames instead of being run to its end, because a
        // confirmed purchase stays pending until the request is answered, and the lock has to be
        // seen during that time.
        auto flow = block.TapFlow();
        w.Frames(2);
        EXPECT_EQ(asked, std::vector<ItemStack>{ItemStack::Money(100)}) << "no block bought yet: the first row";
        ASSERT_EQ(w.Clears().size(), confirm ? 1u : 0u);
        if (confirm) {
            EXPECT_EQ(w.Clears()[0]->energy, 0) << "the server charges the price";
            EXPECT_GE(block.controller()->locks(), 1) << "locked while it is bought";
            w.AnswerNext();
        }
        // Finishes both variants. In the confirmed one the answer has to be given first, or the
        // flow would still be waiting for it.
        w.entities.world.Run(std::move(flow));
        EXPECT_EQ(block.controller()->locks(), 0);
    }
}

TEST(ExpansionObstacleBehaviour, TheSecondBlockBoughtCostsThePriceRowWithIndex1) {
    ExpansionWorld w;
    const std::shared_ptr<configs::HomeSceneData>& home = w.entities.world.home;
    // The home scene lists two blocks: 7, which is being bought, and 8, which is marked cleared
    // below. One cleared block gives price row 1, Money 250.
    home->expansionBlockers.resize(2);
    home->expansionBlockers[0].id = SceneId{7};
    home->expansionBlockers[1].id = SceneId{8};
    auto homeProgress = std::make_shared<configs::SceneProgress>();
    homeProgress->config = home;
    homeProgress->cleared.Set(SceneId{8}, true);
    w.scenes.scenes.Set(home, homeProgress);
    ExpansionObstacleBehaviour& block = w.Block({10, 4});
    std::vector<ItemStack> asked;
    WorldObjectServices::Current().showNeedResources = [&](const std::vector<ItemStack>& price, const std::string&, EntityController&) {
        asked = price;
        // Declining ends the flow without a request, so Run can complete with no answer from the
        // test.
        return korv::Task<bool>::FromResult(false);
    };
    w.entities.world.Run(block.TapFlow());
    EXPECT_EQ(asked, std::vector<ItemStack>{ItemStack::Money(250)});
}

}  // namespace
}  // namespace tamrows::client::testing
