/*
 * Checks integer and float ranges: random draws from fixed seeds, text forms, and the edges of
 * clamping, interpolation and the zero-to-infinity test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "shared/profile/value_range.h"

namespace tamrows {
namespace {

TEST(ValueRangeTest, IntRandomCoversBothEnds) {
    korv::Random random(7);
    std::set<int> seen;
    // The set drops repeats, so the comparison below proves both that each end was drawn and that
    // nothing outside 3 to 5 was.
    for (int i = 0; i < 200; ++i) seen.insert((IntRange{3, 5}).Random(random));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST(ValueRangeTest, TextsAndPredicates) {
    EXPECT_EQ((IntRange{4, 4}).ToString(), "4");
    EXPECT_EQ((IntRange{-1, 4}).ToString(), "-1-4");
    EXPECT_EQ((FloatRange{1, 2.5f}).ToString(), "1-2.5");
    EXPECT_EQ((FloatRange{0.1f, 0.1f}).ToString(), "0.1");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE((FloatRange{0, inf}).IsZeroToInfinity());
    EXPECT_FALSE((FloatRange{0.1f, inf}).IsZeroToInfinity());
    // A huge but finite maximum does not count as infinity.
    EXPECT_FALSE((FloatRange{0, 1e30f}).IsZeroToInfinity());
    // The coefficient may exceed 1: 2 + 2 * 1.5 = 5, beyond the maximum.
    EXPECT_FLOAT_EQ((FloatRange{2, 4}).Lerp(1.5f), 5);
    EXPECT_FLOAT_EQ((FloatRange{2, 4}).Clamp(5), 4);
    EXPECT_FLOAT_EQ((IntRange{2, 4}).Clamp(-3), 2);
}

TEST(ValueRangeTest, FloatRandomStaysInsideHalfOpenRange) {
    korv::Random random(1);
    for (int i = 0; i < 100; ++i) {
        const float v = (FloatRange{1, 2}).Random(random);
        EXPECT_GE(v, 1);
        // Allows 2 itself, since a double just below 2 can round up to it when narrowed to float.
        EXPECT_LE(v, 2);
    }
}

}  // namespace
}  // namespace tamrows
