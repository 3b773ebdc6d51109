/*
 * Checks which element weighted picks and drop tables choose and how many random draws they use
 * up. The draw count matters because one extra or missing draw shifts every later result of the
 * same generator. Picks that take an RNG are given a local one, while code that draws from the
 * request's generator runs inside InRequest with a fixed seed. Assertions on random results use
 * bounds or order that hold for whichever elements are drawn.
 */
#include "shared/configs/catalog/drop_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/framework/core/random.h"
#include "shared/configs/catalog/tests/support/in_request.h"

namespace tamrows::configs {
namespace {

constexpr auto kA = static_cast<korv::ItemId>(1);
constexpr auto kB = static_cast<korv::ItemId>(2);

using testing::InRequest;

std::vector<WeightedItem<std::int32_t>> Weights(std::vector<float> weights) {
    std::vector<WeightedItem<std::int32_t>> list;
    // Each value equals its index, so a picked value can be compared with the picked index
    // directly.
    for (std::size_t i = 0; i < weights.size(); ++i) list.push_back({weights[i], static_cast<std::int32_t>(i)});
    return list;
}

TEST(WeightedPickTest, WalksFromTheLastElement) {
    const auto list = Weights({1, 1, 2});
    const std::span<const WeightedItem<std::int32_t>> span(list);
    struct Case {
        float r;
        std::size_t index;
    };
    // Summed from the end, the weights reach 2, 3 and 4. The pick is the first element whose
    // running sum is at least r, so 2.0 still gives index 2, while 2.5 passes it and gives index
    // 1.
    const Case cases[] = {{0.0f, 2}, {1.5f, 2}, {2.0f, 2}, {2.5f, 1}, {3.0f, 1}, {3.5f, 0}, {3.99f, 0}};
    for (const Case& c : cases) EXPECT_EQ(WeightedItemExtensions::PickIndex(span, c.r), c.index) << c.r;
}

TEST(WeightedPickTest, OnePickDrawsOnceAlsoForAnEmptyList) {
    for (const auto& list : {Weights({1, 1, 2}), Weights({}), Weights({5})}) {
        RNG rng;
        // Relies on two default-constructed generators producing the same sequence.
        RNG twin;
        float total = 0.0f;
        // Starts at -1, so the 0 expected for an empty list must have been written by the call.
        std::int32_t index = -1;
        const std::int32_t picked =
            WeightedItemExtensions::SelectElement(std::span<const WeightedItem<std::int32_t>>(list), total, index, rng);
        // Must follow the pick, which fills in the total. The twin then repeats the same draw and
        // gets the same r.
        const float r = twin.To(total);
        // The next values agree only if both generators have advanced equally far.
        EXPECT_EQ(rng.Next(), twin.Next()) << "exactly one draw for " << list.size() << " elements";
        if (list.empty()) {
            EXPECT_EQ(index, 0);
            EXPECT_EQ(picked, 0);
        } else {
            EXPECT_EQ(static_cast<std::size_t>(index), WeightedItemExtensions::PickIndex(std::span<const WeightedItem<std::int32_t>>(list), r));
            EXPECT_EQ(picked, index);
        }
    }
}

TEST(WeightedPickTest, CachesTheTotalUnlessItIsZero) {
    const auto list = Weights({1, 1, 2});
    RNG rng;
    float total = 0.0f;
    std::int32_t index = 0;
    // A total of 0 on entry is replaced by the sum of the weights, 1 + 1 + 2 = 4.
    WeightedItemExtensions::SelectWeighted(std::span<const WeightedItem<std::int32_t>>(list), total, index, rng);
    EXPECT_EQ(total, 4.0f);
    // All weights 0: r is 0 and the last element wins.
    const auto zeros = Weights({0, 0, 0});
    float zeroTotal = 0.0f;
    WeightedItemExtensions::SelectWeighted(std::span<const WeightedItem<std::int32_t>>(zeros), zeroTotal, index, rng);
    EXPECT_EQ(index, 2);
}

TEST(DropTableTest, ChestMergesEqualPicks) {
    DropChestSimple chest;
    chest.iterations = 3;
    chest.block.items = {{1.0f, ItemStack(StackType::Item, 2, kA)}, {1.0f, ItemStack(StackType::Item, 5, kB)}};
    RNG rng;
    std::vector<ItemStack> expected;
    for (int i = 0; i < 3; ++i) AddMerged(expected, chest.block.GetOneItem(rng));
    // Picks of the same item merge into one stack, so three picks leave at most two.
    EXPECT_LE(expected.size(), 2u);
    std::int32_t total = 0;
    for (const ItemStack& stack : expected) total += stack.amount;
    // The smallest outcome is three picks of kA: 3 * 2 = 6.
    EXPECT_GE(total, 6);
    EXPECT_EQ(chest.GetPossibleDrop().size(), 2u);
}

TEST(DropTableTest, UniqueTableTakesExactlyCountElementsInConfiguredOrder) {
    DropTableUnique table;
    // No count is set, so the table's default of two elements applies.
    for (std::int32_t i = 1; i <= 5; ++i) table.elements.push_back({ItemStack(StackType::Item, 1, static_cast<korv::ItemId>(i)), 0});
    for (std::int32_t seed : {1, 2, 3, 42}) {
        InRequest(seed, [&] {
            const auto drop = table.Drop(1);
            // Inside a lambda this leaves only the lambda, but it still guards the indexing below.
            ASSERT_EQ(drop.size(), 2u);
            // Ids rise with the configured position, so a strictly smaller first id proves both
            // distinct elements and kept order.
            EXPECT_LT(static_cast<std::int32_t>(drop[0].ItemId()), static_cast<std::int32_t>(drop[1].ItemId()));
        });
    }
    DropTableUnique single;
    // With a single element the drop is one stack, not two. Base amount 1 and a second value of 2
    // give 1 to 3.
    single.elements.push_back({ItemStack(StackType::Item, 1, kA), 2});
    InRequest(7, [&] {
        const auto drop = single.Drop(1);
        ASSERT_EQ(drop.size(), 1u);
        EXPECT_GE(drop[0].amount, 1);
        EXPECT_LE(drop[0].amount, 3);
    });
}

TEST(WeightedPickTest, RandomSubsetsAreDistinctAndDescending) {
    std::vector<std::int32_t> table{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    InRequest(3, [&] {
        const auto three = WeightedItemExtensions::GetRandomElements(table, 3).ToVector();
        ASSERT_EQ(three.size(), 3u);
        EXPECT_GT(three[0], three[1]);
        EXPECT_GT(three[1], three[2]);
        korv::Random& random = RNG::AsyncRandom();
        // A copy of the generator's state, whereas `random` is a reference to the live one. Any
        // draw made by the call would set them apart.
        korv::Random before = random;
        // Asking for 20 of 10 elements returns all of them, last to first.
        const auto all = WeightedItemExtensions::GetRandomElements(table, 20).ToVector();
        EXPECT_EQ(all, (std::vector<std::int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(random.Next(), before.Next()) << "taking every element draws nothing";
    });
}

}  // namespace
}  // namespace tamrows::configs
