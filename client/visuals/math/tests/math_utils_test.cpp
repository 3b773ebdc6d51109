/*
 * Pins the conventions that callers of MathUtils rely on: the ground plane mapping, rounding to
 * grid cells, range checks, the two clamps for dragged and flung values, and rectangle corners.
 * Exact equality is used where the expected value is exactly representable. ElasticClamp changes
 * its value and velocity arguments in place, so its tests set both before each call.
 */
#include "client/visuals/math/math_utils.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tamrows::client {
namespace {

using engine::math::Rect;
using engine::math::RectInt;
using engine::math::Vector2;
using engine::math::Vector2Int;
using engine::math::Vector3;

// Ground points take world x and z as their x and y; the height is dropped one way and supplied,
// or 0, the other way.
TEST(MathUtils, GroundPlaneConventions) {
    EXPECT_EQ(MathUtils::ToXZ(Vector2{1, 2}), (Vector3{1, 0, 2}));
    EXPECT_EQ(MathUtils::ToXZ(Vector2{1, 2}, 5), (Vector3{1, 5, 2}));
    EXPECT_EQ(MathUtils::XZ(Vector3{1, 2, 3}), (Vector2{1, 3}));
    // Heading 90 turns the up vector counter-clockwise onto −x.
    const Vector2 turned = MathUtils::XZ(90.0f);
    EXPECT_NEAR(turned.x, -1, 1e-6);
    EXPECT_NEAR(turned.y, 0, 1e-6);
    // Perpendiculars turn clockwise.
    EXPECT_EQ(MathUtils::Ortho(Vector2{0, 1}), (Vector2{1, 0}));
    EXPECT_EQ(MathUtils::OrthoNormal(Vector2{0, 4}), (Vector2{1, 0}));
    // A vector this short has no dependable direction, so the result is zero instead of a unit
    // vector.
    EXPECT_EQ(MathUtils::OrthoNormal(Vector2{0, 1e-6f}), (Vector2{0, 0}));
}

// The offsets form a 3-4-5 triangle, so the distance is exactly 5 and the comparison at the
// boundary is not blurred by rounding.
TEST(MathUtils, RangeBoundaryIsInRangeAndIntegerDistancesWrap) {
    EXPECT_TRUE(MathUtils::InRange(Vector3{0, 0, 0}, Vector3{3, 0, 4}, 5));
    EXPECT_FALSE(MathUtils::InRange(Vector3{0, 0, 0}, Vector3{3, 0, 4}, 4.999f));
    EXPECT_TRUE(MathUtils::InRange(Vector2{1, 1}, Vector2{4, 5}, 5));
    EXPECT_FALSE(MathUtils::InRange(Vector2{1, 1}, Vector2{4, 5.001f}, 5));
    EXPECT_EQ(MathUtils::SquareDistance(Vector2Int{1, 2}, Vector2Int{4, 6}), 25);
    EXPECT_EQ(MathUtils::SquareDistance(Vector2Int{65536, 0}, Vector2Int{0, 0}), 0);  // 2^32 wraps to 0
    EXPECT_FLOAT_EQ(MathUtils::SquareDistance(Vector3{1, 2, 3}, Vector3{2, 4, 6}), 14);
}

// The row with 0.49999997 rules out rounding by adding 0.5 and taking the floor: in float that sum
// becomes 1, although the nearest cell is 0. Its partner 2.5000002 lies just above the half and
// must go up to 3.
TEST(MathUtils, GridRoundingSendsHalvesToEven) {
    struct Case {
        Vector2 point;
        Vector2Int round, floor, ceil;
    };
    const Case cases[] = {
        {{2.5f, -2.5f}, {2, -2}, {2, -3}, {3, -2}},
        {{0.5f, 1.5f}, {0, 2}, {0, 1}, {1, 2}},
        {{-0.5f, -1.5f}, {0, -2}, {-1, -2}, {0, -1}},
        {{0.49999997f, 2.5000002f}, {0, 3}, {0, 2}, {1, 3}},
        {{-3, 7}, {-3, 7}, {-3, 7}, {-3, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::Round(c.point), c.round) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(MathUtils::Floor(c.point), c.floor) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(MathUtils::Ceil(c.point), c.ceil) << c.point.x << ", " << c.point.y;
    }
    // No defined cell: the runtime's unchecked conversion, never undefined behaviour.
    const Vector2Int broken = MathUtils::Round({std::numeric_limits<float>::quiet_NaN(), 3e9f});
    // NaN and a value beyond the int32 range both give the smallest int32.
    EXPECT_EQ(broken, (Vector2Int{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}));
}

// In the two partial rows the step is a quarter of the delta: −1 moves by 0.25 and 2 moves by 0.5.
// A value that starts outside is put on the end and stays there, even when the delta points
// inwards.
TEST(MathUtils, SmoothClampMovesOnlyPartOfTheWayNearAnEnd) {
    struct Case {
        float value, delta, expected;
    };
    // Range [0, 10] with extras 2.
    const Case cases[] = {
        {5, 1, 6},           // free inside
        {1, -1, 0.75f},      // towards low: a quarter of the remaining 1
        {1, -8, 0},          // a large drag ends on the end, not past it
        {9, 2, 9.5f},        // towards high: half of the remaining 1
        {-3, 1, 0},          // outside: clamped first
        {12, -1, 10},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathUtils::SmoothClamp(c.value, 0, 10, c.delta, 2), c.expected) << c.value << " " << c.delta;
    }
}

// The last argument is the time step: 5 + 2 × 0.5 = 6, with the velocity unchanged.
TEST(MathUtils, ElasticClampInsideTheBandMovesFreely) {
    float value = 5, velocity = 2;
    EXPECT_TRUE(MathUtils::ElasticClamp(value, velocity, 0, 10, 1, 0.3f, 0.5f));
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_FLOAT_EQ(velocity, 2);
    // Exactly on the band's edge counts as inside.
    value = 1;
    velocity = -1;
    // The band test looks at the incoming value, so a free step may leave the band: 1 − 1 × 0.5 =
    // 0.5, still reported as true.
    EXPECT_TRUE(MathUtils::ElasticClamp(value, velocity, 0, 10, 1, 0.3f, 0.5f));
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// Checks intervals, not exact values, so the shape of the pull may change as long as it heads for
// the band and respects the limits.
TEST(MathUtils, ElasticClampOutsideTheBandPullsBackAndNeverPassesTheLimit) {
    struct Case {
        float value, velocity;
        float min, max;
    };
    // Band [1, 9] inside the limits [0, 10]; extras 6 is limited to half the range (5: band [5, 5]).
    const Case cases[] = {
        {0.5f, 0, 0.5f, 1},
        {0.5f, -100, 0, 1},  // a fast fling outwards stops on the limit
        {9.5f, 0, 9, 9.5f},
        {9.5f, 100, 9, 10},
    };
    for (const Case& c : cases) {
        float value = c.value, velocity = c.velocity;
        // False tells the caller that the value started outside the band.
        EXPECT_FALSE(MathUtils::ElasticClamp(value, velocity, 0, 10, 1, 0.3f, 0.1f)) << c.value;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 10);
        EXPECT_GE(value, c.min) << c.value << " " << c.velocity;
        EXPECT_LE(value, c.max) << c.value << " " << c.velocity;
        // A value stopped on a limit must lose its velocity, or the next step would push outwards
        // again.
        if (value == 0 || value == 10) {
            EXPECT_EQ(velocity, 0);
        }
    }
    float value = 4, velocity = 0;
    // With the band shrunk to the single point 5, the value 4 has to move up without passing it.
    EXPECT_FALSE(MathUtils::ElasticClamp(value, velocity, 0, 10, 6, 0.3f, 0.1f));
    EXPECT_GT(value, 4);
    EXPECT_LE(value, 5);
}

// A negative width shows the difference between the types: the float corners follow the sign, so
// "left" is 4 and "right" is 4 − 3 = 1, while the integer corners are sorted first.
TEST(MathUtils, RectangleCorners) {
    const Rect flipped{4, 2, -3, 5};
    EXPECT_EQ(MathUtils::BottomLeft(flipped), (Vector2{4, 2}));
    EXPECT_EQ(MathUtils::BottomRight(flipped), (Vector2{1, 2}));
    EXPECT_EQ(MathUtils::TopLeft(flipped), (Vector2{4, 7}));
    EXPECT_EQ(MathUtils::TopRight(flipped), (Vector2{1, 7}));
    // Integer rectangles use their normalised corners.
    const RectInt cells{4, 2, -3, 5};
    EXPECT_EQ(MathUtils::BottomLeft(cells), (Vector2Int{1, 2}));
    EXPECT_EQ(MathUtils::BottomRight(cells), (Vector2Int{4, 2}));
    EXPECT_EQ(MathUtils::TopLeft(cells), (Vector2Int{1, 7}));
    EXPECT_EQ(MathUtils::TopRight(cells), (Vector2Int{4, 7}));
    // Each side moves out by 2, so the origin drops by 2 and the size grows by 4.
    EXPECT_EQ(MathUtils::Inflate(RectInt{1, 2, 3, 4}, 2), (RectInt{-1, 0, 7, 8}));
    // Separate amounts per axis; the negative one shrinks y, from 2 to 6 down to 3 to 5.
    EXPECT_EQ(MathUtils::Inflate(RectInt{1, 2, 3, 4}, 1, -1), (RectInt{0, 3, 5, 2}));
    EXPECT_EQ(MathUtils::Inflate(RectInt{4, 2, -3, 5}, 1), (RectInt{0, 1, -1, 7}));
}

}  // namespace
}  // namespace tamrows::client
