/*
 * Pins the number sequences of Random to recorded values, so that a seed keeps giving the same
 * draws. Draws advance the generator's state, so each group of expected values starts from a
 * freshly seeded one and depends on the order of its calls.
 */
#include "shared/framework/core/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "shared/framework/core/system_errors.h"

namespace korv {
namespace {

std::vector<std::int32_t> Draws(std::int32_t seed, int count) {
    Random random(seed);
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Next());
    return values;
}

TEST(RandomTest, RawGoldenValues) {
    EXPECT_EQ(Draws(0, 3), (std::vector<std::int32_t>{1559595546, 1755192844, 1649316166}));
    EXPECT_EQ(Draws(42, 1), (std::vector<std::int32_t>{1434747710}));
}

TEST(RandomTest, BoundedAndDoubleGoldenValues) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    Random bounded(42);
    // A bounded draw scales the raw value: 1434747710 / (2^31 - 1) is about 0.668, which times 100
    // and truncated gives 66.
    EXPECT_EQ(bounded.Next(100), 66);
    EXPECT_EQ(bounded.Next(100), 14);
    EXPECT_EQ(bounded.Next(100), 12);
    Random ranged(42);
    // The same fractions, shifted by the lower bound: 66 - 50 = 16, 14 - 50 = -36 and 12 - 50 =
    // -38.
    EXPECT_EQ(ranged.Next(-50, 50), 16);
    EXPECT_EQ(ranged.Next(-50, 50), -36);
    EXPECT_EQ(ranged.Next(-50, 50), -38);
    // A range wider than 2^31 - 1 takes two raw values per draw.
    Random large(42);
    EXPECT_EQ(large.Next(kMin, kMax), 1434747709);
    EXPECT_EQ(large.Next(kMin, kMax), -269548476);
    EXPECT_EQ(large.Next(kMin, kMax), -361709744);
    Random doubles(42);
    EXPECT_DOUBLE_EQ(doubles.NextDouble(), 0.66810646591154232);
    EXPECT_DOUBLE_EQ(doubles.NextDouble(), 0.14090729837348093);
    Random empty(7);
    // An empty range gives its lower bound and does not throw; a maximum below the minimum does.
    EXPECT_EQ(empty.Next(0), 0);
    EXPECT_EQ(empty.Next(5, 5), 5);
}

TEST(RandomTest, SeedSignAndExtremes) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The absolute value of the seed is used; the most negative seed counts as 2^31 - 1.
    EXPECT_EQ(Draws(-42, 3), Draws(42, 3));
    EXPECT_EQ(Draws(kMin, 3), Draws(kMax, 3));
    // Seeds 0 and 2^31 - 1 first differ in the third draw, 1649316166 against 1649316172, so
    // comparing fewer draws would not tell them apart.
    EXPECT_EQ(Draws(kMax, 3), (std::vector<std::int32_t>{1559595546, 1755192844, 1649316172}));
    EXPECT_NE(Draws(1, 3), Draws(0, 3));
}

TEST(RandomTest, InvalidBoundsThrow) {
    Random random(1);
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(random.Next(5, 4), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace korv
