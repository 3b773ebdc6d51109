/*
 * Checks the maths of a flat-topped hexagon grid: cell to local centre, local point back to cell,
 * the corners of a cell, and the cells of a rectangle. Expected values are written out as numbers,
 * so the conversions are not merely checked against each other. The order of corners, neighbours
 * and rectangle cells is checked too, so reordering them fails here.
 */
#include "client/features/expeditions/minigames/hex_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tamrows::client {
namespace {

using engine::math::Vector2Int;
using engine::math::Vector3;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Centres follow x = 97.5q and y = 112.583302(r + q/2): cell (-2, 3) gives x = -195 and y =
// 112.583302 * 2 = 225.166604.
TEST(HexUtils, CellsMapToTheirCentresAndPointsToTheCellEachRoundedAxisNames) {
    struct Case {
        const char* name;
        Vector2Int cell;
        Vector3 centre;
    };
    const std::vector<Case> cells = {{"origin", {0, 0}, {0, 0, 0}},
                                     {"upper right neighbour", {1, 0}, {97.5f, 56.291651f, 0}},
                                     {"top neighbour", {0, 1}, {0, 112.583302f, 0}},
                                     {"far cell", {-2, 3}, {-195, 225.166604f, 0}}};
    for (const Case& c : cells) {
        SCOPED_TRACE(c.name);
        ExpectNear(HexUtils::HexToLocal(c.cell), c.centre);
        const auto centre = HexUtils::GetHexCenter(c.cell);
        EXPECT_NEAR(centre.x, c.centre.x, kTolerance);
        EXPECT_NEAR(centre.y, c.centre.y, kTolerance);
        EXPECT_EQ(HexUtils::LocalToHex(c.centre), c.cell) << "a centre names its own cell";
    }
    struct Point {
        const char* name;
        Vector3 point;
        Vector2Int cell;
    };
    const std::vector<Point> points = {
        {"inside the origin cell", {30, -20, 0}, {0, 0}},
        {"past the origin cell's upper right side", {60, 40, 0}, {1, 0}},
        // The nearest centre is (1, −1)'s; rounding q and r apart names (0, −1).
        {"near a corner, each axis rounded alone", {40, -50, 0}, {0, -1}},
        {"z is ignored", {0, 112, 7}, {0, 1}},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(HexUtils::LocalToHex(p.point), p.cell);
    }
    // Halves round up, towards positive infinity: -0.5 gives 0 where std::round would give -1, and
    // 2.5 gives 3 where rounding to even would give 2.
    EXPECT_EQ(HexUtils::RoundToInt(-0.5f), 0);
    EXPECT_EQ(HexUtils::RoundToInt(-0.51f), -1);
    EXPECT_EQ(HexUtils::RoundToInt(2.5f), 3);
}

TEST(HexUtils, VerticesRunClockwiseFromTheUpperLeftAndInvertYFlipsThemBeforeTheOffset) {
    struct Case {
        const char* name;
        Vector2Int cell;
        float size;
        Vector3 offset;
        bool invertY;
        std::array<Vector3, 6> vertices;
    };
    // Half the height of a hexagon is its size times sqrt(3) / 2, here for sizes 65 and 55.
    const float k65 = 56.291651f;
    const float k55 = 47.631397f;
    // Size moves the corners but not the centre: at size 55 cell (1, 0) keeps its centre at x =
    // 97.5, so its corners span 42.5 to 152.5. Inverted, the first corner's y is 20 - 56.29;
    // adding the offset before the flip would give -76.29.
    const std::vector<Case> cases = {
        {"origin, size 65", {0, 0}, 65, {}, false,
         {{{-32.5f, k65, 0}, {32.5f, k65, 0}, {65, 0, 0}, {32.5f, -k65, 0}, {-32.5f, -k65, 0}, {-65, 0, 0}}}},
        {"neighbour (1, 0), bevel size 55", {1, 0}, 55, {}, false,
         {{{70, k65 + k55, 0},
           {125, k65 + k55, 0},
           {152.5f, k65, 0},
           {125, k65 - k55, 0},
           {70, k65 - k55, 0},
           {42.5f, k65, 0}}}},
        {"inverted y, then the offset and its z", {0, 0}, 65, {10, 20, 3}, true,
         {{{-22.5f, 20 - k65, 3}, {42.5f, 20 - k65, 3}, {75, 20, 3}, {42.5f, 20 + k65, 3}, {-22.5f, 20 + k65, 3}, {-55, 20, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<Vector3, 6> vertices = HexUtils::GetVertices(c.cell, c.size, c.offset, c.invertY);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(vertices[i], c.vertices[i]);
        }
    }
    // Side i (corners i and i + 1) faces neighbour i: its midpoint lies halfway to that centre.
    const std::array<Vector3, 6> corners = HexUtils::GetVertices({0, 0}, 65);
    // The remainder closes the ring, pairing corner 5 with corner 0. Side 0 has its midpoint at
    // (0, 56.29), half the centre of (0, 1).
    for (std::size_t side = 0; side < 6; ++side) {
        SCOPED_TRACE(side);
        const Vector3 mid = (corners[side] + corners[(side + 1) % 6]) * 0.5f;
        ExpectNear(mid, HexUtils::HexToLocal(HexUtils::Directions[side]) * 0.5f);
    }
}

// One column to the right raises a centre by half a cell, so r starts one lower after an odd
// column to keep the field level: columns -1, 0 and 1 start at r = 0, -1 and -1. A height of zero
// gives no cells.
TEST(HexUtils, TheRectangleFieldOfThreeByTwoShiftsEachColumnAfterAnOddOne) {
    EXPECT_EQ(HexUtils::GetRectangleHexField({3, 2}),
              (std::vector<Vector2Int>{{-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {1, -1}, {1, 0}}));
    EXPECT_EQ(HexUtils::GetRectangleHexField({1, 3}), (std::vector<Vector2Int>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_TRUE(HexUtils::GetRectangleHexField({3, 0}).empty());
}

}  // namespace
}  // namespace tamrows::client
