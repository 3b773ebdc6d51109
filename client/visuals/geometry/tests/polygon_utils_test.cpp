#include "client/visuals/geometry/polygon_utils.h"

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector3;

// The clockwise unit square (x right, y up).
const std::vector<Vector2> kSquare{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

TEST(PolygonUtils, ContainsByTheEvenOddRule) {
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, true},
        {{0, 0.5f}, false},  // on the left edge
        {{1, 0.5f}, true},   // on the right edge
        {{0.5f, 0}, true},   // on the bottom edge (its row counts as above the edge's lower end)
        {{0.5f, 1}, false},  // on the top edge
        {{1.5f, 0.5f}, false},
        {{-0.5f, 0.5f}, false},
        {{0.5f, std::numeric_limits<float>::quiet_NaN()}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PolygonUtils::Contains(kSquare, c.point), c.inside) << c.point.x << ", " << c.point.y;
    // A concave outline: the notch of a U is outside.
    const std::vector<Vector2> u{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
    EXPECT_FALSE(PolygonUtils::Contains(u, {1.5f, 2}));
    EXPECT_TRUE(PolygonUtils::Contains(u, {1.5f, 0.5f}));
    EXPECT_FALSE(PolygonUtils::Contains(std::vector<Vector2>{{0, 0}, {5, 5}}, {1, 1}));
    EXPECT_FALSE(PolygonUtils::Contains(std::vector<Vector2>{}, Vector2{0, 0}));
}

TEST(PolygonUtils, IntersectsCountsProperCrossingsAndWrapAddsTheClosingEdge) {
    struct Case {
        Vector2 p0, p1;
        bool wrapped, open;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 2}, true, true},    // through the top edge
        {{0.5f, 0.5f}, {0.5f, -1}, true, false},  // through the bottom edge, the closing edge (1,0)→(0,0)
        {{0.2f, 0.2f}, {0.8f, 0.8f}, false, false},
        {{-1, 1}, {0, 1}, false, false},          // ends on a corner: touching is not crossing
        {{2, -1}, {2, 2}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonUtils::Intersects(kSquare, c.p0, c.p1, true), c.wrapped) << c.p0.y << " " << c.p1.y;
        EXPECT_EQ(PolygonUtils::Intersects(kSquare, c.p0, c.p1, false), c.open) << c.p0.y << " " << c.p1.y;
    }
    EXPECT_FALSE(PolygonUtils::Intersects({}, {0, 0}, {1, 1}, true));
}

TEST(PolygonUtils, ClampKeepsInsidePointsAndMovesOthersToTheNearestBorderPoint) {
    struct Case {
        Vector2 point, expected;
    };
    const Case cases[] = {
        {{0.25f, 0.75f}, {0.25f, 0.75f}},
        {{-2, 0.5f}, {0, 0.5f}},
        {{3, 4}, {1, 1}},
        {{0.5f, -1}, {0.5f, 0}},
        {{0, 0.5f}, {0, 0.5f}},  // on the left edge: outside, and already on the border
    };
    for (const Case& c : cases) {
        const Vector2 clamped = PolygonUtils::Clamp(kSquare, c.point);
        EXPECT_FLOAT_EQ(clamped.x, c.expected.x) << c.point.x << ", " << c.point.y;
        EXPECT_FLOAT_EQ(clamped.y, c.expected.y) << c.point.x << ", " << c.point.y;
    }
    // The first of equally near edges wins: the closing edge (1,0)→(0,0) is tested first.
    EXPECT_EQ(PolygonUtils::ClosestPointOnEdge(kSquare, {-1, -1}), (Vector2{0, 0}));
    EXPECT_EQ(PolygonUtils::ClosestPointOnEdge({}, {7, 8}), (Vector2{7, 8}));
    const std::vector<Vector2> single{{2, 2}};
    EXPECT_EQ(PolygonUtils::ClosestPointOnEdge(single, {7, 8}), (Vector2{2, 2}));
}

TEST(PolygonUtils, RayHitsTheOutlineOnItsPlane) {
    Vector3 pos;
    const Vector3 offset{10, 2, 20};
    EXPECT_TRUE(PolygonUtils::RayIntersectsPolygon({{10.5f, 5, 20.5f}, {0, -1, 0}}, kSquare, offset, pos));
    EXPECT_FLOAT_EQ(pos.y, 2);
    EXPECT_FALSE(PolygonUtils::RayIntersectsPolygon({{10.5f, 5, 20.5f}, {1, -1, 0}}, kSquare, offset, pos));
    EXPECT_FLOAT_EQ(pos.x, 13.5f);
    // A ray parallel to the plane uses its origin.
    EXPECT_TRUE(PolygonUtils::RayIntersectsPolygon({{10.5f, 7, 20.5f}, {1, 0, 0}}, kSquare, offset, pos));
    EXPECT_EQ(pos, (Vector3{10.5f, 7, 20.5f}));
}

TEST(PolygonUtils, SmoothPolygonOutsideThePlayAreaGivesOneJitteredPointPerInputPoint) {
    const std::vector<Vector2> square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Rect nowhere{100, 100, 5, 5};
    const std::vector<Vector2> outline = PolygonUtils::SmoothPolygon(square, 42, 0.5f, {0, 0}, nowhere, 1);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline.back(), outline.front());
    // The segments run (n − 2 → n − 1), (n − 1 → 0), …: each sample is its segment's start,
    // moved sideways by at most jag ÷ 2.
    const Vector2 starts[] = {square[2], square[3], square[0], square[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(engine::math::Distance(outline[i], starts[i]), 0.25f + 1e-5f) << i;
    }
    EXPECT_EQ(PolygonUtils::SmoothPolygon(square, 42, 0.5f, {0, 0}, nowhere, 1), outline);
    EXPECT_NE(PolygonUtils::SmoothPolygon(square, 43, 0.5f, {0, 0}, nowhere, 1), outline);
    // Without jitter the curve passes through every control point.
    const std::vector<Vector2> exact = PolygonUtils::SmoothPolygon(square, 1, 0, {0, 0}, nowhere, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(exact[i].x, starts[i].x, 1e-4) << i;
        EXPECT_NEAR(exact[i].y, starts[i].y, 1e-4) << i;
    }
}

TEST(PolygonUtils, SmoothPolygonSamplesSegmentsInsideThePlayArea) {
    const std::vector<Vector2> square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The area holds (0, 0) moved by the offset only: the two segments ending there are sampled
    // every 2.5 units, the other two once.
    const Rect corner{-1, -1, 2, 2};
    const std::vector<Vector2> outline = PolygonUtils::SmoothPolygon(square, 7, 0, {0, 0}, corner, 2.5f);
    EXPECT_EQ(outline.size(), 1u + 4 + 1 + 4 + 1);
    for (const Vector2 p : outline) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_GT(p.x, -3);
        EXPECT_LT(p.x, 13);
    }
    EXPECT_EQ(PolygonUtils::SmoothPolygon(square, 7, 0, {50, 50}, corner, 2.5f).size(), 5u);
}

TEST(PolygonUtils, SmoothPolygonOfFewerThanThreePointsReturnsThemClosed) {
    const Rect all{-100, -100, 200, 200};
    EXPECT_TRUE(PolygonUtils::SmoothPolygon({}, 1, 1, {0, 0}, all, 1).empty());
    const std::vector<Vector2> two{{1, 2}, {3, 4}};
    EXPECT_EQ(PolygonUtils::SmoothPolygon(two, 1, 1, {0, 0}, all, 1), (std::vector<Vector2>{{1, 2}, {3, 4}, {1, 2}}));
    const std::vector<Vector2> one{{5, 6}};
    EXPECT_EQ(PolygonUtils::SmoothPolygon(one, 1, 1, {0, 0}, all, 1), (std::vector<Vector2>{{5, 6}, {5, 6}}));
}

TEST(PolygonUtils, GridContainsCountsTheWholeBorderAsInside) {
    using engine::math::Vector2Int;
    // A triangle with a top corner between two falling edges, and a concave U.
    const std::vector<Vector2Int> triangle{{0, 0}, {2, 2}, {4, 0}};
    const std::vector<Vector2Int> u{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
    struct Case {
        const std::vector<Vector2Int>* border;
        Vector2Int point;
        bool inside;
    };
    const Case cases[] = {
        {&triangle, {2, 1}, true},   // inside
        {&triangle, {1, 1}, true},   // on a rising edge
        {&triangle, {3, 1}, true},   // on a falling edge
        {&triangle, {2, 2}, true},   // the top corner
        {&triangle, {2, 0}, true},   // on the horizontal base
        {&triangle, {0, 0}, true},   // a base corner
        {&triangle, {4, 1}, false},
        {&triangle, {2, 3}, false},
        {&triangle, {-1, 0}, false},  // on the base's row, left of it
        {&u, {1, 2}, true},           // the notch's left wall
        {&u, {2, 2}, true},           // its right wall (the float rule would leave one of them out)
        {&u, {0, 2}, true},
        {&u, {3, 2}, true},
        {&u, {1, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonUtils::Contains(std::span<const Vector2Int>(*c.border), c.point), c.inside)
            << c.point.x << ", " << c.point.y;
    }
    // Big coordinates stay exact: no overflow of the crossing products.
    const std::vector<Vector2Int> huge{{-2000000000, -2000000000}, {-2000000000, 2000000000}, {2000000000, 2000000000},
                                       {2000000000, -2000000000}};
    EXPECT_TRUE(PolygonUtils::Contains(std::span<const Vector2Int>(huge), Vector2Int{1999999999, 0}));
    EXPECT_FALSE(PolygonUtils::Contains(std::span<const Vector2Int>(huge), Vector2Int{2000000001, 0}));
    // Fewer than three points contain nothing, not even themselves.
    const std::vector<Vector2Int> line{{0, 0}, {5, 0}};
    EXPECT_FALSE(PolygonUtils::Contains(std::span<const Vector2Int>(line), Vector2Int{0, 0}));
    EXPECT_FALSE(PolygonUtils::Contains(std::span<const Vector2Int>{}, Vector2Int{0, 0}));
}

TEST(PolygonUtils, LengthsBoundsExtrusionAndCorners) {
    const std::vector<Vector2> open{{0, 0}, {3, 4}, {3, 0}};
    struct LengthCase {
        std::vector<Vector2> points;
        bool loop;
        float length;
    };
    const LengthCase lengths[] = {
        {open, false, 9},
        {open, true, 12},
        {kSquare, true, 4},
        {{{5, 5}}, true, 0},  // a single point, closed
        {{{5, 5}}, false, 0},
        {{}, true, 0},
    };
    for (const LengthCase& c : lengths) {
        EXPECT_FLOAT_EQ(PolygonUtils::CalculateLength(c.points, c.loop), c.length) << c.points.size() << " " << c.loop;
    }

    EXPECT_EQ(PolygonUtils::CalculateBounds(open), (Rect{0, 0, 3, 4}));
    EXPECT_EQ(PolygonUtils::CalculateBounds(std::vector<Vector2>{{-2, 7}}), (Rect{-2, 7, 0, 0}));
    EXPECT_EQ(PolygonUtils::CalculateBounds({}), (Rect{}));

    // The clockwise unit square grows by a positive distance: each corner moves out diagonally.
    const std::vector<Vector2> grown = PolygonUtils::Extrude(kSquare, std::sqrt(2.0f));
    const std::vector<Vector2> expected{{-1, -1}, {-1, 2}, {2, 2}, {2, -1}};
    ASSERT_EQ(grown.size(), expected.size());
    for (std::size_t i = 0; i < grown.size(); ++i) {
        EXPECT_NEAR(grown[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(grown[i].y, expected[i].y, 1e-5) << i;
    }
    // Degenerate outlines: a point or a pair whose neighbours coincide stays put, never NaN.
    EXPECT_EQ(PolygonUtils::Extrude(std::vector<Vector2>{{1, 2}}, 5), (std::vector<Vector2>{{1, 2}}));
    EXPECT_EQ(PolygonUtils::Extrude(std::vector<Vector2>{{0, 0}, {2, 0}}, 1), (std::vector<Vector2>{{0, 0}, {2, 0}}));
    EXPECT_TRUE(PolygonUtils::Extrude({}, 1).empty());

    EXPECT_FLOAT_EQ(PolygonUtils::GetDelta({0, 0}, {3, 4}), std::sqrt(5.0f));
    EXPECT_EQ(PolygonUtils::ClosestCornder(kSquare, {0.9f, 0.2f}), (Vector2{1, 0}));
    EXPECT_EQ(PolygonUtils::ClosestCornder(kSquare, {0.5f, 0.5f}), (Vector2{0, 0}));  // a tie: the first
    EXPECT_EQ(PolygonUtils::ClosestCornder({}, {7, 7}), (Vector2{0, 0}));
}

}  // namespace
}  // namespace tamrows::client
