#include "client/visuals/geometry/raster_utils.h"

#include <map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using RasterUtils::RasterPoint;
using ::testing::ElementsAre;

struct Cells {
    std::vector<RasterPoint> points;
    void operator()(RasterPoint p) { points.push_back(p); }
    std::vector<std::int32_t> Rows() const {
        std::vector<std::int32_t> rows;
        for (const RasterPoint& p : points) {
            if (rows.empty() || rows.back() != p.y) rows.push_back(p.y);
        }
        return rows;
    }
};

TEST(RasterUtils, ThreePointsOnOneRowProduceNothing) {
    Cells cells;
    RasterUtils::RasterTriangle({0, 3, 1}, {5, 3, 1}, {9, 3, 1}, cells);
    EXPECT_TRUE(cells.points.empty());
}

TEST(RasterUtils, SplitTriangleProducesTheMiddleRowTwiceAndNoApexRow) {
    struct Case {
        RasterPoint p0, p1, p2;
    };
    // The same triangle (rows 0 to 4, middle at row 2) in several corner orders.
    const Case cases[] = {
        {{0, 0, 0}, {8, 2, 0}, {0, 4, 0}},
        {{0, 4, 0}, {8, 2, 0}, {0, 0, 0}},
        {{8, 2, 0}, {0, 0, 0}, {0, 4, 0}},
        {{0, 0, 0}, {0, 4, 0}, {8, 2, 0}},
    };
    for (const Case& c : cases) {
        Cells cells;
        RasterUtils::RasterTriangle(c.p0, c.p1, c.p2, cells);
        std::map<std::int32_t, int> rowVisits;
        for (const RasterPoint& p : cells.points) rowVisits[p.y] += p.x == 0 ? 1 : 0;
        EXPECT_THAT(rowVisits, ElementsAre(std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}));
    }
}

TEST(RasterUtils, HalfTriangleCellsAndValues) {
    Cells cells;
    // Base (0, 0)–(4, 0) with values 0 and 4, apex (0, 2) with value 8.
    RasterUtils::RasterHalfTriangle({4, 0, 4}, {0, 0, 0}, {0, 2, 8}, cells);
    ASSERT_EQ(cells.points.size(), 6u);
    EXPECT_THAT(cells.Rows(), ElementsAre(0, 1));
    // Row 0 (o = 1): x 0…3, values from left.value rising by 4 ÷ 4 cells.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(cells.points[x].x, x);
        EXPECT_FLOAT_EQ(cells.points[x].value, static_cast<float>(x));
    }
    // Row 1 (o = 0.5): the right edge is at x = 2, so x 0…1; the value starts at 0·0.5 + 8·0.5.
    EXPECT_EQ(cells.points[4].x, 0);
    EXPECT_EQ(cells.points[5].x, 1);
    EXPECT_FLOAT_EQ(cells.points[4].value, 4);
    EXPECT_FLOAT_EQ(cells.points[5].value, 5);
    // The apex on the base row: nothing.
    Cells flat;
    RasterUtils::RasterHalfTriangle({0, 0, 0}, {4, 0, 0}, {2, 0, 0}, flat);
    EXPECT_TRUE(flat.points.empty());
}

TEST(RasterUtils, SplitPointRoundsHalfToEven) {
    // first (1, 0), middle (9, 1), last (0, 2): S.x = 0.5·1 + 0.5·0 = 0.5 → 0, so the middle row
    // starts at x 0 in both halves.
    Cells cells;
    RasterUtils::RasterTriangle({1, 0, 0}, {9, 1, 0}, {0, 2, 0}, cells);
    ASSERT_FALSE(cells.points.empty());
    EXPECT_EQ(cells.points.front().y, 1);
    EXPECT_EQ(cells.points.front().x, 0);
    EXPECT_THAT(cells.Rows(), ElementsAre(1));
}

}  // namespace
}  // namespace tamrows::client
