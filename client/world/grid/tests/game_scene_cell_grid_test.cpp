#include "client/world/grid/game_scene_cell_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/scene/scene_utils.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client {
namespace {

using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

// Two entities on inactive objects: the cells only keep and compare them.
struct TwoEntities {
    // Must stay above the two entities: members are initialised in order, and Make already uses
    // the world's table.
    testing::World world;
    EntityController& a = Make("A");
    EntityController& b = Make("B");

    EntityController& Make(const char* name) {
        engine::core::SceneObject& object = world.table().Create(name);
        // Made inactive before the controller is added, so the controller is never on an active
        // object.
        object.SetActive(false);
        return object.Add<EntityController>();
    }
};

// A grid over `area` with no cloud map (no fog anywhere).
void Fill(GameSceneCellGrid& grid, RectInt area, std::vector<Vector2Int> blocked = {}) {
    grid.buildableRect = area;
    grid.blockedCells = std::move(blocked);
    // The typed null picks the overload that takes clouds. Every cell then starts with all flags,
    // less Passable on the blocked ones.
    grid.Init(static_cast<SceneClouds*>(nullptr));
}

TEST(Cell, LocksCountPerPlacementAndTheFirstEntityStaysTheOccupant) {
    TwoEntities e;
    struct Case {
        std::string name;
        std::vector<EntityController*> adds;
        // Removals in order; after each, whether the cell is free and who occupies it.
        std::vector<EntityController*> removes;
        // One entry per removal, in step with `removes`.
        std::vector<bool> freeAfter;
        std::vector<EntityController*> occupantAfter;
    };
    // In the first case the adds give locks 2 and entityLocks 1. The first removal uses up the
    // extra lock, the second clears the occupant and frees the cell.
    const std::vector<Case> cases = {
        {"Two placements by the same entity on one cell need two removals before the cell is free",
         {&e.a, &e.a}, {&e.a, &e.a}, {false, true}, {&e.a, nullptr}},
        {"two entities: the first stays the occupant; removing the second leaves it",
         {&e.a, &e.b}, {&e.b, &e.a}, {false, true}, {&e.a, nullptr}},
        {"the first removed first: the cell stays locked by the second but has no occupant",
         {&e.a, &e.b}, {&e.a, &e.b}, {false, true}, {nullptr, nullptr}},
        {"a removal on a free cell keeps it free", {}, {&e.a}, {true}, {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cell cell;
        // A fresh cell has no flags at all, so they are set here for the last check to mean
        // something.
        cell.flags = Cell::Clear;
        for (EntityController* by : c.adds) cell.Add(by);
        // The case without adds has no first entity to compare with.
        if (!c.adds.empty()) {
            EXPECT_FALSE(cell.HasFlag(Cell::Unoccupied));
            EXPECT_EQ(cell.entity, c.adds.front());
        }
        for (std::size_t i = 0; i < c.removes.size(); ++i) {
            cell.Remove(c.removes[i]);
            EXPECT_EQ(cell.HasFlag(Cell::Unoccupied), c.freeAfter[i]) << "after removal " << i;
            EXPECT_EQ(cell.entity, c.occupantAfter[i]) << "after removal " << i;
        }
        // Clear includes Unoccupied, so this also confirms that each case ends with the cell
        // released.
        EXPECT_TRUE(cell.HasFlag(Cell::Clear)) << "the other flags are untouched";
    }
}

TEST(Cell, ACharacterTakesAFreeCellOnce) {
    Cell cell;
    cell.flags = Cell::Clear;
    EXPECT_TRUE(cell.AddCharacter());
    EXPECT_FALSE(cell.AddCharacter());
    EXPECT_FALSE(cell.HasFlag(Cell::FreeForCharacter));
    // FreeForBuilding leaves out the character flag, while FreeForCharacter asks for all four.
    EXPECT_TRUE(cell.HasFlag(Cell::FreeForBuilding)) << "a character does not block building";
    cell.RemoveCharacter();
    EXPECT_TRUE(cell.AddCharacter());
}

TEST(GameSceneCellGrid, CellsAreReferencesAndWritesOutsideTheGridAreLost) {
    GameSceneCellGrid grid;
    // Covers x from -2 to 1 and y from 3 to 4, so a negative origin is part of the index
    // calculation.
    Fill(grid, {-2, 3, 4, 2}, {{0, 4}});
    grid[{-2, 3}].SetFlag(Cell::Unoccupied, false);
    EXPECT_FALSE(grid.At(-2, 3).HasFlag(Cell::Unoccupied)) << "the cell itself was changed";
    EXPECT_FALSE(grid.At(0, 4).HasFlag(Cell::Passable)) << "blocked";
    EXPECT_TRUE(grid.At(1, 4).HasFlag(Cell::Clear));

    // One column past the right edge; the lookup at x = -3 below is one before the left edge.
    Cell& outside = grid[{2, 3}];
    EXPECT_EQ(outside.flags, Cell::None);
    // Written on purpose, to show that the next outside lookup wipes the values and does not hand
    // them on.
    outside.flags = Cell::Clear;
    outside.locks = 3;
    Cell& again = grid.At(-3, 3);
    EXPECT_EQ(&again, &outside) << "one cell for every outside position";
    EXPECT_EQ(again.flags, Cell::None);
    EXPECT_EQ(again.locks, 0);
}

TEST(GameSceneCellGrid, AnAreaTooLargeOrPastTheCoordinateRangeGivesAnEmptyGrid) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name;
        RectInt area;
    } cases[] = {
        {"more cells than a home holds", {0, 0, 1 << 12, (1 << 10) + 1}},
        {"a cell count past every size", {0, 0, kTop, kTop}},
        {"columns past the last coordinate", {kTop - 4, 0, 10, 2}},
        {"rows past the last coordinate", {0, kTop - 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::World world;
        GameSceneCellGrid grid;
        Fill(grid, c.area);
        EXPECT_EQ(grid.rect.width, 0);
        EXPECT_EQ(grid.rect.height, 0);
        EXPECT_TRUE(world.Logged("is too large; the grid is empty"));
        // Equal addresses mean that both lookups got the shared outside cell.
        EXPECT_EQ(&grid.At(c.area.x, c.area.y), &grid.At(c.area.x - 1, c.area.y)) << "every position is outside";
        EXPECT_FALSE(grid.CellTest(Vector2Int{c.area.x, c.area.y}, Cell::Passable));
        // The two calls take different routes: with flags the counting pass runs, with None the
        // plain scan.
        EXPECT_TRUE(grid.FindAllFreeSpotsSlow(Cell::FreeForBuilding, {1, 1}).empty());
        EXPECT_TRUE(grid.FindAllFreeSpotsSlow(Cell::None, {1, 1}).empty());
    }
}

TEST(GameSceneCellGrid, ClampGridAllowsOneBeyondTheLastCell) {
    GameSceneCellGrid grid;
    Fill(grid, {-2, 3, 4, 2});
    // The area ends at x = 2 and y = 5, both allowed. (3, 9) is cut on both axes, (1, 6) on y
    // only.
    const std::vector<std::pair<Vector2Int, Vector2Int>> cases = {
        {{0, 4}, {0, 4}},   {{2, 5}, {2, 5}},   {{3, 9}, {2, 5}},
        {{-9, -9}, {-2, 3}}, {{1, 6}, {1, 5}},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(grid.ClampGrid(in), out) << in.x << "," << in.y;
}

TEST(GameSceneCellGrid, CellTestsOfPositionsRectanglesAndLists) {
    TwoEntities e;
    GameSceneCellGrid grid;
    // One blocked cell without an occupant, then three locked cells, two of them by the same
    // entity, so each way of failing is present.
    Fill(grid, {0, 0, 5, 5}, {{1, 1}});
    grid[{3, 3}].Add(&e.a);
    grid[{3, 4}].Add(&e.b);
    grid[{4, 3}].Add(&e.a);
    EXPECT_TRUE(grid.CellTest(Vector2Int{9, 9}, Cell::None)) << "an empty test passes outside";
    EXPECT_FALSE(grid.CellTest(Vector2Int{9, 9}, Cell::Passable));
    EXPECT_FALSE(grid.CellTest(Vector2Int{1, 1}, Cell::FreeForBuilding));
    EXPECT_TRUE(grid.CellTest(Vector2Int{1, 1}, Cell::Unoccupied));

    // Covers x 2 to 4 and y 0 to 2, which misses both the blocked cell and the locked ones.
    EXPECT_TRUE(grid.CellTest(RectInt{2, 0, 3, 3}, Cell::FreeForBuilding));
    EXPECT_FALSE(grid.CellTest(RectInt{0, 0, 3, 3}, Cell::FreeForBuilding));
    EXPECT_FALSE(grid.CellTest(RectInt{3, 0, 3, 2}, Cell::FreeForBuilding)) << "runs past the edge";

    std::unordered_set<EntityController*> blockers;
    // The blocked cell (1, 1) fails first, so finding both entities shows that the scan goes on
    // past it.
    EXPECT_FALSE(grid.CellTest(RectInt{0, 0, 5, 5}, Cell::FreeForBuilding, &blockers));
    EXPECT_EQ(blockers, (std::unordered_set<EntityController*>{&e.a, &e.b})) << "every failing cell checked";
    // CellTest only inserts, so old entries would hide whether the next call adds any.
    blockers.clear();
    EXPECT_TRUE(grid.CellTest(RectInt{0, 2, 3, 3}, Cell::FreeForBuilding, &blockers));
    EXPECT_TRUE(blockers.empty());

    EXPECT_TRUE(grid.CellTest(std::vector<Vector2Int>{{0, 0}, {4, 4}}, Cell::FreeForBuilding));
    EXPECT_FALSE(grid.CellTest(std::vector<Vector2Int>{{0, 0}, {3, 3}}, Cell::FreeForBuilding));
}

TEST(GameSceneCellGrid, ClosestPointsStartClampedThenRingsAroundTheGivenPosition) {
    GameSceneCellGrid grid;
    Fill(grid, {0, 0, 4, 4});
    EXPECT_EQ(grid.IterateClosestPoints({1, 1}, 1), (std::vector<Vector2Int>{{1, 1}}));
    // One start, four points in ring 1 and eight in ring 2. Points such as (-1, 1) are outside the
    // grid and are still listed.
    EXPECT_EQ(grid.IterateClosestPoints({1, 1}, 3),
              (std::vector<Vector2Int>{{1, 1},
                                       {1, 2}, {0, 1}, {1, 0}, {2, 1},
                                       {1, 3}, {-1, 1}, {1, -1}, {3, 1}, {2, 2}, {0, 2}, {0, 0}, {2, 0}}));
    // 61 points, the number FindClosestFreeSpot can look at.
    EXPECT_EQ(grid.IterateClosestPoints({9, -3}, 6).size(), 1u + 4u * (1 + 2 + 3 + 4 + 5));
    // ClampGrid would give (4, 0) here, one past the last column.
    EXPECT_EQ(grid.IterateClosestPoints({9, -3}, 2).front(), (Vector2Int{3, 0})) << "into the last cell";

    struct Case {
        const char* name;
        Vector2Int pos;
        std::vector<Vector2Int> taken;
        Vector2Int found;
    };
    // In the third case ring 1 starts with (1, 2), which is taken, then (0, 1), which is free. In
    // the last one the start clamps to the taken (3, 3), and the rings around (20, 20) reach
    // distance 5 while the grid is 34 away.
    const std::vector<Case> cases = {
        {"a free cell is its own spot", {2, 2}, {}, {2, 2}},
        {"outside the grid the clamped position comes first", {7, 1}, {}, {3, 1}},
        {"the first free cell of the first ring", {1, 1}, {{1, 1}, {1, 2}}, {0, 1}},
        {"none free within the rings: the position itself", {20, 20}, {{3, 3}}, {20, 20}},
    };
    TwoEntities e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so locks from one do not carry over to the next.
        GameSceneCellGrid g;
    Fill(g, {0, 0, 4, 4});
        for (const Vector2Int p : c.taken) g[p].Add(&e.a);
        EXPECT_EQ(g.FindClosestFreeSpot(c.pos, Cell::FreeForBuilding), c.found);
    }
}

TEST(GameSceneCellGrid, FreeSpotsListEveryLowerLeftCornerWhereTheSizeFits) {
    // Rows from the lowest y; '#' is blocked.
    //   y=2  . . . .
    //   y=1  . # . .
    //   y=0  . . . .
    GameSceneCellGrid grid;
    Fill(grid, {10, 20, 4, 3}, {{11, 21}});
    // Built row by row from the lowest y, the order in which the search returns its corners.
    std::vector<Vector2Int> everyFree;
    for (std::int32_t y = 20; y < 23; ++y)
        for (std::int32_t x = 10; x < 14; ++x)
            if (!(x == 11 && y == 21)) everyFree.push_back({x, y});
    struct Case {
        const char* name;
        Cell::Flags flags;
        Vector2Int size;
        std::vector<Vector2Int> spots;
    };
    // For two by two, the free heights in row y=20 are 3, 1, 3, 3. Only the last two columns are
    // tall enough side by side, so the corner is (12, 20). The last case ignores the blocked cell
    // because blocking clears Passable, not Unoccupied.
    const std::vector<Case> cases = {
        {"FindAllFreeSpotsSlow with size (1, 1) returns every cell with all flags.", Cell::FreeForBuilding, {1, 1},
         everyFree},
        {"two wide", Cell::FreeForBuilding, {2, 1},
         {{10, 20}, {11, 20}, {12, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}}},
        {"two by two", Cell::FreeForBuilding, {2, 2}, {{12, 20}, {12, 21}}},
        {"taller than the grid", Cell::FreeForBuilding, {1, 4}, {}},
        {"a flag the block leaves", Cell::Unoccupied, {4, 3}, {{10, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.FindAllFreeSpotsSlow(c.flags, c.size), c.spots);
    }
}

TEST(GameSceneCellGrid, FreeSpotsMatchTestingEveryRectangleOnAScatteredGrid) {
    TwoEntities e;
    GameSceneCellGrid grid;
    std::vector<Vector2Int> blocked;
    // A fixed start value and unsigned wrap-around give the same scatter on every run, so a
    // failure can be repeated.
    std::uint32_t state = 7;
    for (int i = 0; i < 60; ++i) {
        state = state * 1664525u + 1013904223u;
        // The remainders keep x in -3 to 13 and y in 2 to 14, exactly the grid below. A position
        // drawn twice does no harm, since blocking only clears a flag.
        blocked.push_back({static_cast<std::int32_t>((state >> 8) % 17) - 3, static_cast<std::int32_t>((state >> 16) % 13) + 2});
    }
    Fill(grid, {-3, 2, 17, 13}, blocked);
    // The lock clears Unoccupied, which FreeForBuilding needs and Passable does not.
    grid[{5, 5}].Add(&e.a);
    // The shapes include ones wider than tall and taller than wide, so mixing up the two sizes
    // would show.
    for (const Vector2Int size : {Vector2Int{1, 1}, Vector2Int{3, 3}, Vector2Int{2, 4}, Vector2Int{5, 1}, Vector2Int{1, 6}}) {
        for (const Cell::Flags flags : {Cell::FreeForBuilding, Cell::Passable}) {
            std::vector<Vector2Int> expected;
            for (std::int32_t y = 2; y < 15; ++y) {
                for (std::int32_t x = -3; x < 14; ++x) {
                    // Rectangles that run over the edge fail by themselves, as outside positions
                    // never pass a test with flags. The loops therefore need no limit for the
                    // size.
                    if (grid.CellTest(RectInt{x, y, size.x, size.y}, flags)) expected.push_back({x, y});
                }
            }
            EXPECT_EQ(grid.FindAllFreeSpotsSlow(flags, size), expected) << size.x << "x" << size.y << " flags " << int{flags};
        }
    }
    // An empty test passes beyond the grid, so every cell is a corner whatever the height.
    EXPECT_EQ(grid.FindAllFreeSpotsSlow(Cell::None, {1, 40}).size(), 17u * 13u);
}

TEST(GameSceneCellGrid, GridAndWorldConversionsAreInverseAndMatchTheMatrix) {
    // Two cells along grid x are 1.5 units, which split evenly over the diagonal into about -1.06
    // each on world x and z.
    const Vector3 world = GameSceneCellGrid::GridToWorld({2, 0});
    EXPECT_NEAR(world.x, -2 * 0.75f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(world.z, -2 * 0.75f * std::sqrt(0.5f), 1e-5f);
    for (const Vector2 g : {Vector2{0, 0}, Vector2{3.5f, -1.25f}, Vector2{-7, 12}}) {
        // The point is raised by 4 units to show that WorldToGrid does not use its height.
        const Vector2 back = GameSceneCellGrid::WorldToGrid(GameSceneCellGrid::GridToWorld(g) + Vector3{0, 4, 0});
        EXPECT_NEAR(back.x, g.x, 1e-4f);
        EXPECT_NEAR(back.y, g.y, 1e-4f);
        // Compared with the written-out formula because the two are computed separately and could
        // drift apart.
        const Vector3 viaMatrix = GameSceneCellGrid::GridToWorldMatrix().MapPoint({g.x, g.y, 0});
        const Vector3 direct = GameSceneCellGrid::GridToWorld(g);
        EXPECT_NEAR(viaMatrix.x, direct.x, 1e-4f);
        EXPECT_NEAR(viaMatrix.y, direct.y, 1e-4f);
        EXPECT_NEAR(viaMatrix.z, direct.z, 1e-4f);
    }
    const Vector3 down = GameSceneCellGrid::GridToWorldRotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(down.y, -1, 1e-5f) << "the grid's third axis points down";
}

TEST(GameSceneCellGrid, CellsUnderAnOpeningCloudBecomeFreeFromFogAtTheNotification) {
    // Declared before the grid, so the grid and its subscription are destroyed while the cloud map
    // still exists.
    testing::CloudWorld world;
    world.Activate(testing::ConnectedGrid(6, 6), {.view = false, .unlocked = {0}});
    GameSceneCellGrid grid;
    // Reaches 12 cells from the origin each way, so that cells both with and without a cloud turn
    // up.
    grid.buildableRect = {-12, -12, 24, 24};
    grid.Init(*world.scene);
    ClientCloud* closed = nullptr;
    std::size_t withoutCloud = 0;
    for (std::int32_t y = -12; y < 12; ++y) {
        for (std::int32_t x = -12; x < 12; ++x) {
            Cell& cell = grid.At(x, y);
            if (cell.nearestCloud == nullptr) {
                ++withoutCloud;
                EXPECT_TRUE(cell.HasFlag(Cell::FreeFromFog));
            } else {
                EXPECT_EQ(cell.HasFlag(Cell::FreeFromFog), cell.nearestCloud->accessible);
                if (!cell.nearestCloud->accessible) closed = cell.nearestCloud;
            }
        }
    }
    // Together with the next check this proves that both branches of the loop ran.
    EXPECT_GT(withoutCloud, 0u);
    ASSERT_NE(closed, nullptr);
    const std::int32_t id = static_cast<std::int32_t>(closed->index());
    // The test does not refresh the grid itself; the new flags can come only through the grid's
    // listener.
    world.Unlock({id});
    // Checked first, so that a cloud that failed to open is not mistaken for a fault in the grid.
    ASSERT_TRUE(closed->accessible);
    for (std::int32_t y = -12; y < 12; ++y) {
        for (std::int32_t x = -12; x < 12; ++x) {
            if (grid.At(x, y).nearestCloud == closed) {
                EXPECT_TRUE(grid.At(x, y).HasFlag(Cell::FreeFromFog));
            }
        }
    }
}

}  // namespace
}  // namespace tamrows::client

namespace tamrows::client {
namespace {

TEST(SceneUtils, ScreenToGridPosIsTheGridPositionOfTheGroundPointUnderTheScreenPoint) {
    const engine::math::Vector2 expected{3.5f, -2.25f};
    std::vector<const engine::core::SceneObject*> planes;
    // The callback records the plane it is given and answers with a known ground point for (10,
    // 20) only, so a changed screen point would give a wrong result.
    SceneUtils::SetScreenToWorldPos([&](engine::math::Vector2 screen, const engine::core::SceneObject* plane) {
        planes.push_back(plane);
        return screen == engine::math::Vector2{10, 20} ? GameSceneCellGrid::GridToWorld(expected) + engine::math::Vector3{0, 4, 0}
                                                       : engine::math::Vector3{};
    });
    const engine::math::Vector2 grid = SceneUtils::ScreenToGridPos({10, 20});
    // The callback is shared static state that refers to locals of this test, so it is removed
    // before they go. The last check also relies on its absence.
    SceneUtils::SetScreenToWorldPos(nullptr);
    EXPECT_NEAR(grid.x, expected.x, 1e-5f);
    EXPECT_NEAR(grid.y, expected.y, 1e-5f) << "the height is ignored";
    // A single null entry: one conversion through the callback, with no plane passed.
    EXPECT_EQ(planes, std::vector<const engine::core::SceneObject*>{nullptr}) << "no terrain";
    EXPECT_EQ(SceneUtils::ScreenToGridPos({10, 20}), (engine::math::Vector2{0, 0})) << "without a world";
}

}  // namespace
}  // namespace tamrows::client
