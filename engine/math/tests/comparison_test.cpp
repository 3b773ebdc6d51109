/*
 * Checks the float comparisons, vector helpers, integer rectangles and colour conversion on both
 * sides of their limits. Most tests walk a local table of cases holding an input and its expected
 * result, so a new edge case is one more row. The tests share no mutable state and can run in any
 * order. Where a limit is strict, the table holds a value just inside it and one just outside, so
 * a small change to a tolerance fails here.
 */
#include "engine/math/comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/color.h"
#include "engine/math/shapes.h"

namespace engine::math {
namespace {

// The smallest positive float, used as a step size next to zero, where a purely relative tolerance
// would shrink to nothing.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// The allowed difference grows with the operands: about 1e-6 at 1, but just over 1 at 1000000,
// where neighbouring floats are 0.0625 apart. Near zero a fixed floor takes over: a gap of 7
// smallest steps passes and 8 fails, also across the sign (-3 to 4 is 7 steps).
TEST(NearlyEqualTest, StraddlesItsBound) {
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {1.0f, 1.00000095f, true},             // 8 steps of 2^-23: 9.5e-7 < 1e-6
        {1.0f, 1.00000107f, false},            // 9 steps: 1.07e-6
        {1000000.0f, 1000001.0f, true},        // difference 1 against a bound of 1.000001
        {1000000.0f, 1000001.0625f, false},    // the next float
        {-1000000.0f, -1000001.0f, true},
        {1e30f, 1.0000009e30f, true},
        {1e30f, 1.0000012e30f, false},
        {0.0f, 7 * kTiny, true},
        {0.0f, 8 * kTiny, false},
        {-3 * kTiny, 4 * kTiny, true},
        {0.0f, -0.0f, true},
        {0.0f, 1e-40f, false},
    };
    // Both argument orders are tried, so the bound may not depend on which operand comes first.
    for (const Case& c : cases) {
        EXPECT_EQ(NearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(NearlyEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(SameVectorTest, StraddlesItsBound) {
    // The largest offset whose square stays below the bound, and the next float above it.
    float inside = std::sqrt(kSameVectorSquaredDistance);
    while (inside * inside >= kSameVectorSquaredDistance) inside = std::nextafter(inside, 0.0f);
    // The square root is rounded and may land on either side of the bound. The loop above steps
    // down until the square is below it; this one steps up while the next float still qualifies.
    // Afterwards inside² < bound <= outside², with no float between the two.
    while (std::nextafter(inside, 1.0f) * std::nextafter(inside, 1.0f) < kSameVectorSquaredDistance) {
        inside = std::nextafter(inside, 1.0f);
    }
    const float outside = std::nextafter(inside, 1.0f);
    const Vector3 base{5, -2, 7};
    // Offsets are measured from the origin, where the subtraction is exact. Added to a coordinate
    // such as 5, they would be rounded and could cross the bound.
    for (const Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        const Vector3 offsetIn = axis * inside, offsetOut = axis * outside;
        EXPECT_TRUE(SameVector(Vector3{}, offsetIn));
        EXPECT_FALSE(SameVector(Vector3{}, offsetOut));
        EXPECT_TRUE(SameVector(base, base));
    }
    EXPECT_FALSE(SameVector(Vector2{}, Vector2{outside, 0}));
    EXPECT_TRUE(SameVector(Vector2{}, Vector2{0, inside}));
}

TEST(NormalizedTest, ZeroUpToItsEpsilon) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // A length of exactly 1e-5 still counts as zero, because Normalized compares with a strict >.
    // At 1.0001e-5 the result is already a full unit vector. The last row has length 5, giving 3/5
    // and -4/5.
    const Case cases[] = {
        {{1e-5f, 0, 0}, {0, 0, 0}},
        {{0, -1e-5f, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 1.0001e-5f}, {0, 0, 1}},
        {{3, 0, -4}, {0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases) {
        const Vector3 n = Normalized(c.v);
        EXPECT_NEAR(n.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(n.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(n.z, c.expected.z, 1e-6f);
    }
    EXPECT_EQ(Normalized(Vector2{1e-5f, 0}), (Vector2{}));
    EXPECT_EQ(Normalized(Vector2{0, 2e-5f}), (Vector2{0, 1}));
}

TEST(VectorTest, CrossProductsAndIntegerVectors) {
    // (0, -1, √3) has length 2, so it normalises to (0, -0.5, 0.866). Its cross product with (-1,
    // 0, 0) is (0, -z, y), which pins the operand order: swapping the operands would flip both
    // signs.
    const Vector3 forward = Normalized(Vector3{0, -1, std::sqrt(3.0f)});
    EXPECT_NEAR(forward.y, -0.5f, 1e-7f);
    EXPECT_NEAR(forward.z, 0.8660254f, 1e-7f);
    const Vector3 upward = Cross(forward, Vector3{-1, 0, 0});
    EXPECT_NEAR(upward.x, 0.0f, 1e-7f);
    EXPECT_NEAR(upward.y, -0.8660254f, 1e-7f);
    EXPECT_NEAR(upward.z, -0.5f, 1e-7f);
    EXPECT_EQ(Cross(Vector2{2, 3}, Vector2{5, 7}), -1.0f);

    // By hand: the dot product is 3·(-2) + (-4)·6 = -30 and the cross product 3·6 - (-4)·(-2) =
    // 10.
    const Vector2Int a{3, -4}, b{-2, 6};
    EXPECT_EQ(a + b, (Vector2Int{1, 2}));
    EXPECT_EQ(Dot(a, b), -30);
    EXPECT_EQ(Cross(a, b), 10);
    EXPECT_EQ(SquaredLength(a), 25);
    EXPECT_EQ(Length(a), 5.0f);
    EXPECT_EQ(Distance(a, b), Length(Vector2Int{5, -10}));
    // Wraps instead of overflowing.
    EXPECT_EQ((Vector2Int{2147483647, 0} + Vector2Int{1, 0}).x, -2147483647 - 1);
    EXPECT_EQ(Lerp(Vector3{0, 2, 4}, Vector3{4, 2, 0}, 0.25f), (Vector3{1, 2, 3}));
}

TEST(RectIntTest, NormalisesNegativeSizes) {
    struct Case {
        RectInt rect;
        std::int64_t xMin, xMax, yMin, yMax;
    };
    // A negative size swaps the corners: x 5 with width -3 spans 2 to 5. The last row starts at
    // the 32-bit limits and steps one past them, so it holds only while the corner sums are taken
    // in 64 bits.
    const Case cases[] = {
        {{5, 7, 3, 10}, 5, 8, 7, 17},
        {{5, 7, -3, -10}, 2, 5, -3, 7},
        {{-1, 0, 0, -4}, -1, -1, -4, 0},
        {{2147483647, -2147483647 - 1, 1, -1}, 2147483647, 2147483648LL, -2147483649LL, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.xMin(), c.xMin);
        EXPECT_EQ(c.rect.xMax(), c.xMax);
        EXPECT_EQ(c.rect.yMin(), c.yMin);
        EXPECT_EQ(c.rect.yMax(), c.yMax);
    }
    // The lower corner (2, -3) is inside, while x = 5 is outside although it is the rectangle's
    // own x: after normalising it is the upper edge.
    EXPECT_TRUE((RectInt{5, 7, -3, -10}).Contains({2, -3}));
    EXPECT_FALSE((RectInt{5, 7, -3, -10}).Contains({5, 0}));
}

TEST(Color32Test, ClampsScalesAndRoundsHalfToEven) {
    struct Case {
        float channel;
        std::uint8_t expected;
    };
    // The halfway values fix the rounding: 2.5 goes down to 2 and 3.5 up to 4, where rounding half
    // up would give 3 and 4. Out-of-range channels clamp to 0 or 255, and NaN becomes 0.
    const Case cases[] = {
        {-0.2f, 0}, {0.0f, 0}, {0.5f, 128}, {2.5f / 255.0f, 2}, {3.5f / 255.0f, 4},
        {1.0f, 255}, {1.7f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color32::From(Color{c.channel, 0, 0, 1}).r, c.expected) << c.channel;
    }
    EXPECT_EQ(Color32::From(Color{0.2f, 0.4f, 0.6f, 0.8f}), (Color32{51, 102, 153, 204}));
}

}  // namespace
}  // namespace engine::math
