#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_progress.h"

namespace tamrows::configs {
namespace {

constexpr BasicCloudFlags Flags(std::int32_t bits) { return static_cast<BasicCloudFlags>(bits); }

CloudGrid Grid(std::int32_t offsetX, std::int32_t offsetY, std::int32_t countX, std::int32_t countY, bool square = false) {
    CloudGrid grid;
    grid.offsetX = offsetX;
    grid.offsetY = offsetY;
    grid.countX = countX;
    grid.countY = countY;
    grid.squareTopology = square;
    return grid;
}

// Every cell of the grid with its default connection bits.
void FillDefaultCells(CloudGrid& grid) {
    grid.clouds.resize(static_cast<std::size_t>(grid.Length()));
    for (std::int32_t id = 0; id < grid.Length(); ++id) {
        grid.clouds[static_cast<std::size_t>(id)].flags = grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(id));
    }
}

std::vector<std::int32_t> NeighbourIds(const CloudCursor& cell) {
    std::vector<std::int32_t> ids;
    for (const CloudId id : cell.neighbourIter()) ids.push_back(static_cast<std::int32_t>(id));
    return ids;
}

TEST(CloudGridTest, LengthsAndTheMappingBetweenPositionsAndIds) {
    struct Case {
        std::int32_t offsetX, offsetY, countX, countY;
        std::int32_t firstRowLength, length;
    };
    const Case cases[] = {
        {0, 0, 4, 3, 4, 11},  // rows of 4, 3, 4
        {0, 1, 4, 3, 3, 10},  // rows of 3, 4, 3
        {-3, -1, 5, 4, 4, 18},
        {7, 2, 1, 3, 1, 2},  // odd rows hold no cell
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CloudGrid grid = Grid(c.offsetX, c.offsetY, c.countX, c.countY);
        EXPECT_EQ(grid.firstRowLength(), c.firstRowLength) << c.offsetY << " " << c.countX;
        EXPECT_EQ(grid.Length(), c.length) << c.offsetY << " " << c.countX;
        EXPECT_EQ(grid.Last(), grid.Length());
        // Ids run row by row from the grid's first position, and every id maps back to itself.
        std::int32_t next = 0;
        for (std::int32_t y = c.offsetY - 1; y <= c.offsetY + c.countY; ++y) {
            for (std::int32_t x = c.offsetX - 1; x <= c.offsetX + c.countX; ++x) {
                const auto id = static_cast<std::int32_t>(grid.CloudPosToCloudId({x, y}));
                if (id == -1) continue;
                EXPECT_EQ(id, next++) << x << "," << y;
                EXPECT_EQ(grid.CloudIdToCloudPos(id), (Vector2Int{x, y}));
            }
        }
        EXPECT_EQ(next, c.length);
    }

    const CloudGrid grid = Grid(0, 0, 4, 3);
    EXPECT_EQ(grid.CloudPosToCloudId({3, 1}), CloudId::None);
    EXPECT_EQ(grid.CloudIdToCloudPos(4), (Vector2Int{0, 1}));
    EXPECT_EQ(grid.CloudIdToCloudPos(7), (Vector2Int{0, 2}));
    // Ids outside the grid map without a range test; sizes that overflow wrap instead of failing.
    EXPECT_EQ(grid.CloudIdToCloudPos(-1), (Vector2Int{-1, 0}));
    EXPECT_EQ(Grid(0, 0, 0, 1).CloudIdToCloudPos(INT_MIN), (Vector2Int{0, 1}));
    EXPECT_EQ(Grid(0, 0, INT_MAX, INT_MAX).Length(), Grid(0, 0, INT_MAX, INT_MAX).Last());
}

TEST(CloudGridTest, DefaultConnectionBitsStopAtTheGridsEdges) {
    struct Case {
        bool square;
        Vector2Int position;
        std::int32_t flags;
    };
    // 4 x 3 from (0, 0): rows of 4 (even y), 3 (odd y, half a cell right), 4.
    const Case cases[] = {
        {false, {0, 0}, 4 | 8},           // first cell: right and down-right only
        {false, {3, 0}, 32 | 16},         // end of the first row: left and down-left
        {false, {1, 0}, 60},              // no upper neighbours
        {false, {0, 1}, 31},              // start of an odd row: no left
        {false, {2, 1}, 59},              // end of an odd row: no right
        {false, {1, 1}, 63},
        {false, {0, 2}, 2 | 4},           // start of the last row: up-right and right
        {false, {3, 2}, 32 | 1},          // end of the last row: left and up-left
        {true, {1, 1}, 27},               // four diagonal neighbours
        {true, {0, 0}, 8},
        {true, {1, 0}, 8 | 16},
    };
    for (const Case& c : cases) {
        const CloudGrid grid = Grid(0, 0, 4, 3, c.square);
        EXPECT_EQ(grid.GetDefaultCloudFlagsForCloud(c.position), Flags(c.flags))
            << c.square << " " << c.position.x << "," << c.position.y;
    }
}

TEST(CloudGridTest, DefaultNeighboursLieInsideTheGridAndAreMutual) {
    const CloudGrid grids[] = {Grid(0, 0, 4, 3), Grid(-3, 1, 5, 4), Grid(2, 0, 6, 5, true), Grid(0, 1, 3, 6, true)};
    for (CloudGrid grid : grids) {
        FillDefaultCells(grid);
        std::set<std::pair<std::int32_t, std::int32_t>> edges;
        for (const CloudCursor cell : grid) {
            for (const std::int32_t id : NeighbourIds(cell)) {
                ASSERT_GE(id, 0);
                ASSERT_LT(id, grid.Length());
                // A neighbour is at most one row and one cell away.
                const Vector2Int a = cell.cloudPos();
                const Vector2Int b = grid.CloudIdToCloudPos(id);
                EXPECT_LE(std::abs(a.y - b.y), 1);
                EXPECT_LE(std::abs(a.x - b.x), 1);
                edges.emplace(static_cast<std::int32_t>(cell.index()), id);
            }
        }
        for (const auto& [a, b] : edges) EXPECT_TRUE(edges.count({b, a})) << a << " -> " << b;
        EXPECT_FALSE(edges.empty());
    }
}

TEST(CloudGridTest, NeighboursComeInBitOrderThenLinkOrder) {
    CloudGrid grid = Grid(0, 0, 4, 3);
    grid.clouds.resize(11);
    struct Case {
        std::int32_t cell;
        std::int32_t flags;
        std::vector<std::int32_t> neighbours;
    };
    grid.links = {{CloudId{5}, CloudId{0}}, {CloudId{1}, CloudId{2}}, {CloudId{3}, CloudId{5}}, {CloudId{9}, CloudId{9}}};
    const Case cases[] = {
        // left, down-left, down-right, right, up-right, up-left of the middle cell of row 1
        {5, 63, {4, 8, 9, 6, 2, 1}},
        // only the gateway: the two other ends, in link order
        {5, 128, {0, 3}},
        {5, 4 | 128, {6, 0, 3}},
        {5, 1 | 128, {1, 0, 3}},
        // links are not followed without the gateway flag
        {5, 4, {6}},
        // a link from a cell to itself yields it once
        {9, 128, {9}},
        {6, 128, {}},
        {2, 0, {}},
    };
    for (const Case& c : cases) {
        grid.clouds[static_cast<std::size_t>(c.cell)].flags = Flags(c.flags);
        const CloudCursor cell = grid[c.cell];
        EXPECT_EQ(NeighbourIds(cell), c.neighbours) << c.cell << " " << c.flags;

        // The iterator walks the same cells; a copy walks again from the start, and the end stays.
        CloudCursor::NeighbourIterator walk = cell.GetNeighbours();
        const CloudCursor::NeighbourIterator again = walk.GetEnumerator();
        for (const std::int32_t id : c.neighbours) {
            ASSERT_TRUE(walk.MoveNext());
            EXPECT_EQ(walk.Current(), grid[id]);
        }
        EXPECT_FALSE(walk.MoveNext());
        EXPECT_FALSE(walk.MoveNext());
        std::vector<std::int32_t> repeated;
        for (const CloudCursor neighbour : again) repeated.push_back(static_cast<std::int32_t>(neighbour.index()));
        EXPECT_EQ(repeated, c.neighbours);
    }
}

TEST(CloudGridTest, CursorsReadTheirRecordOrAnEmptyOne) {
    CloudGrid grid = Grid(0, 0, 4, 3);
    grid.avatarSpawn = CloudId{2};
    grid.clouds = {
        {.flags = Flags(64 | 512 | 2048), .lastObstacle = 2, .objects = {SceneId{4}, SceneId{5}, SceneId{6}}},
        {.lastObstacle = 5, .objects = {SceneId{7}}},
        {.lastObstacle = -1, .objects = {SceneId{8}}},
    };
    const CloudCursor first = grid[0];
    EXPECT_TRUE(first.data().playable() && first.data().containsObject() && first.data().golden());
    EXPECT_EQ(std::vector<SceneId>(first.obstacles().begin(), first.obstacles().end()), (std::vector<SceneId>{SceneId{4}, SceneId{5}}));
    EXPECT_EQ(first.objects().size(), 3u);
    EXPECT_EQ(first.WithIndex(7).cloudPos(), (Vector2Int{0, 2}));
    // An obstacle count beyond the objects is bounded by them.
    EXPECT_EQ(grid[1].obstacles().size(), 1u);
    EXPECT_EQ(grid[2].obstacles().size(), 0u);
    EXPECT_EQ(grid.avatarDefaultSpawn(), grid[2]);
    for (const std::int32_t outside : {-1, 3, 11, INT_MIN}) {
        const BasicCloudData& none = grid[outside].data();
        EXPECT_EQ(none.flags, Flags(0));
        EXPECT_TRUE(none.objects.empty());
        EXPECT_TRUE(grid[outside].obstacles().empty());
        EXPECT_FALSE(grid[outside].GetNeighbours().GetEnumerator().MoveNext());
    }
    std::vector<std::int32_t> walked;
    for (const CloudCursor cell : grid) walked.push_back(static_cast<std::int32_t>(cell.index()));
    EXPECT_EQ(walked, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(CloudGrid::Empty().begin(), CloudGrid::Empty().end());
}

TEST(CloudGridTest, ACellIsClearedWhenEachObstacleIsClearedOrExcepted) {
    CloudGrid grid;
    grid.clouds = {{.lastObstacle = 2, .objects = {SceneId{4}, SceneId{5}, SceneId{6}}}, {}};
    struct Case {
        std::vector<std::int32_t> cleared;
        std::int32_t except;
        bool expected;
    };
    const Case cases[] = {
        {{4, 5}, 0, true},
        {{4}, 0, false},
        {{4}, 5, true},  // the only uncleared obstacle is the excepted one
        {{}, 4, false},
        {{6}, 0, false},  // objects after the obstacles do not count
        {{4, 5, 6}, 6, true},
    };
    for (const Case& c : cases) {
        SceneProgress progress;
        for (const std::int32_t id : c.cleared) progress.cleared.Set(SceneId{id}, true);
        EXPECT_EQ(grid[0].IsCleared(progress, c.except), c.expected) << c.except;
        EXPECT_TRUE(grid[1].IsCleared(progress, c.except));
    }
}

TEST(CloudGridTest, CellsInARectangleAreTheValidOnesInRowOrder) {
    const CloudGrid grid = Grid(0, 0, 4, 3);
    struct Case {
        RectInt rect;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {{0, 0, 2, 2}, {0, 1, 4, 5}},
        {{2, -1, 5, 3}, {2, 3, 6}},  // reaches past the grid
        {{7, 2, -5, -3}, {2, 3, 6}},  // the same rectangle, corners swapped
        {{1, 1, 0, 5}, {}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {}},
        {{-100000, -100000, INT_MAX, INT_MAX}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> ids;
        for (const CloudId id : grid.GetCloudsInRect(c.rect)) ids.push_back(static_cast<std::int32_t>(id));
        EXPECT_EQ(ids, c.ids) << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(CloudGridTest, CloneCopiesTheRecords) {
    CloudGrid grid = Grid(1, 2, 4, 3, true);
    grid.avatarSpawn = CloudId{3};
    grid.initialGroups = {CloudId{1}};
    grid.clouds = {{.h = 2.5f, .objects = {SceneId{9}}}};
    grid.links = {{CloudId{0}, CloudId{1}}};
    CloudGrid copy = grid.Clone();
    copy.clouds[0].h = 1.0f;
    copy.links[0].p1 = CloudId{2};
    EXPECT_EQ(grid.clouds[0].h, 2.5f);
    EXPECT_EQ(grid.links[0].p1, CloudId{1});
    EXPECT_EQ(copy.offsetX, 1);
    EXPECT_EQ(copy.offsetY, 2);
    EXPECT_EQ(copy.countX, 4);
    EXPECT_EQ(copy.countY, 3);
    EXPECT_TRUE(copy.squareTopology);
    EXPECT_EQ(copy.avatarSpawn, CloudId{3});
    EXPECT_EQ(copy.initialGroups, grid.initialGroups);
    EXPECT_EQ(copy.clouds[0].objects, grid.clouds[0].objects);
}

}  // namespace
}  // namespace tamrows::configs
