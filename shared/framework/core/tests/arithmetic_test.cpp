/*
 * Pins the integer helpers and the floating-point conversions at the edges of their ranges, where
 * plain signed arithmetic or a plain cast would be undefined in C++. Tables pair inputs with
 * expected results, and each loop reports the input so that a failure names its row.
 */
#include "shared/framework/core/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace korv {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct BinaryCase {
    std::int32_t a;
    std::int32_t b;
    std::int32_t sum;
    std::int32_t difference;
    std::int32_t product;
};

TEST(Arithmetic, WrapsLikeTwosComplement) {
    // Expected values are the exact results reduced to their low 32 bits: 65536 * 65536 is 2^32,
    // which leaves 0, and kMin * -1 is 2^31, which reads as kMin again.
    const BinaryCase cases[] = {
        {1, 2, 3, -1, 2},
        {kMax, 1, kMin, kMax - 1, kMax},
        {kMin, -1, kMax, kMin + 1, kMin},
        {kMax, kMax, -2, 0, 1},
        {65536, 65536, 131072, 0, 0},
        {-7, 3, -4, -10, -21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(WrapAdd(c.a, c.b), c.sum);
        EXPECT_EQ(WrapSub(c.a, c.b), c.difference);
        EXPECT_EQ(WrapMul(c.a, c.b), c.product);
    }
    EXPECT_EQ(WrapNeg(kMin), kMin);
    EXPECT_EQ(WrapNeg(5), -5);
    EXPECT_EQ(WrapAdd64(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(WrapToInt32(0x1'0000'0005LL), 5);
    EXPECT_EQ(WrapToInt32(0xFFFF'FFFFLL), -1);
}

TEST(Arithmetic, ClampedAbsHasAResultForEveryValue) {
    struct Case {
        std::int32_t value, magnitude;
    };
    // The magnitude of kMin is 2147483648, one more than kMax, so it is clamped and shares its
    // result with kMin + 1.
    for (const Case c : {Case{0, 0}, Case{7, 7}, Case{-7, 7}, Case{kMax, kMax}, Case{kMin + 1, kMax}, Case{kMin, kMax}}) {
        EXPECT_EQ(ClampedAbs(c.value), c.magnitude) << c.value;
    }
}

TEST(Arithmetic, FloatConversionsHaveDefinedResults) {
    struct Case {
        double value;
        std::int32_t truncated;
        std::int32_t rounded;
    };
    // Ties round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. NaN, infinity and values
    // out of range all give kMin, even when the input is positive.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 3, 4},
        {-2.5, -2, -2},
        {-0.7, 0, -1},
        {2147483647.0, kMax, kMax},
        {2147483648.0, kMin, kMin},
        {-2147483648.0, kMin, kMin},
        {-2147483649.5, kMin, kMin},
        {std::nan(""), kMin, kMin},
        {std::numeric_limits<double>::infinity(), kMin, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncToInt32(c.value), c.truncated);
        EXPECT_EQ(RoundToInt32(c.value), c.rounded);
    }
    EXPECT_EQ(TruncToInt64(1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TruncToInt64(-12.9), -12);
}

}  // namespace
}  // namespace korv
