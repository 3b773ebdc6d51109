/*
 * Checks how a plane picks its required items, scales their amounts by player level and fills its
 * slot rewards. The fixture builds a plane in memory, each test adjusts its fields, and world.Load
 * registers it with the items it may ask for. Required items are drawn through a seeded request,
 * while slot rewards are computed directly from a hand-made record of what was given before.
 */
#include "shared/configs/catalog/world/plane_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"

namespace tamrows::configs::testing {
namespace {

std::shared_ptr<ItemData> PlaneItem(std::int32_t id, std::int32_t difficulty) {
    auto item = LevelItem(id, 1, difficulty);
    item->appearsInPlane = true;
    return item;
}

class PlaneTest : public ::testing::Test {
protected:
    PlaneTest() {
        plane = MakeItem<PlaneData>(50, "plane");
        // Both ends of the range are 3, so the base amount is 3 whatever the seed. The multiplier
        // entry at level 1 also applies to the level-2 player set below.
        plane->requiredItemsAmount = {{0, {3, 3}}};
        plane->requiredItemsMultiplier = {{1, 1.0f}};
        world.inventory().level = 2;
    }

    std::vector<ItemStack> Required(std::int32_t seed) {
        std::vector<ItemStack> result;
        // The draws run inside InRequest so that they follow the seed; the result leaves the
        // lambda through the captured reference.
        InRequest(seed, [&] { result = plane->GetRequiredItems(); });
        return result;
    }

    WorldRules world;
    std::shared_ptr<PlaneData> plane;
};

TEST_F(PlaneTest, RequiredItemsAreDistinctAndAShortComplexityListRepeatsItsLastRange) {
    auto easy = PlaneItem(100, 1);
    auto hardA = PlaneItem(101, 2);
    auto hardB = PlaneItem(102, 2);
    plane->requiredItemsCount = 4;
    plane->requiredItemsComplexity = {{1, 1}, {2, 2}};
    world.Load({plane, easy, hardA, hardB});
    for (std::int32_t seed = 1; seed <= 20; ++seed) {
        const auto required = Required(seed);
        // Index 0 takes the easy item; indices 1 to 3 use the last range, whose two items run out.
        ASSERT_EQ(required.size(), 3u) << seed;
        EXPECT_EQ(required[0].item(), easy);
        // Comparing as a set leaves the order of the two hard items open, yet a repeated item
        // would shrink the set to one element and fail.
        const std::set<std::shared_ptr<ItemData>> hard = {required[1].item(), required[2].item()};
        EXPECT_EQ(hard, (std::set<std::shared_ptr<ItemData>>{hardA, hardB})) << seed;
    }
}

TEST_F(PlaneTest, AnAmountIsTheDrawTimesTheLevelMultiplierTruncatedAndAtLeastOne) {
    world.Load({plane, PlaneItem(100, 1)});
    plane->requiredItemsCount = 1;
    plane->requiredItemsComplexity = {{0, 5}};
    struct Case {
        std::vector<Dependency<float>> multiplier;
        std::int32_t amount;
    };
    const Case cases[] = {
        {{{1, 1.5f}}, 4},  // 3 x 1.5 = 4.5
        {{{1, 0.2f}}, 1},  // 0.6 truncates to 0: one item is still asked for
        {{{5, 2.0f}}, 1},  // no entry at the player's level: 0, still one item
    };
    for (const Case& row : cases) {
        // The multiplier is swapped after world.Load, so this relies on GetRequiredItems reading
        // it at each call. With one item and a fixed base amount, seed 7 has no influence on the
        // outcome.
        plane->requiredItemsMultiplier = row.multiplier;
        const auto required = Required(7);
        ASSERT_EQ(required.size(), 1u);
        EXPECT_EQ(required[0].amount, row.amount);
    }
}

TEST_F(PlaneTest, MarkedSlotsGetTheLeastGivenPlaneItemsOnceEach) {
    auto given = PlaneItem(100, 1);
    auto fresh = PlaneItem(101, 1);
    plane->slotsCount = 3;
    plane->slotRewards = {{{ItemStack::Money(10)}, true}};
    plane->rewardMultiplierByLevel = {{1, 1.5f}};
    plane->rewardMultiplierByComplexity = {{0, 1.0f}, {4, 2.0f}};
    world.Load({plane, given, fresh});
    ItemCollection<ItemData, std::int32_t> record;
    record.Set(given, 2);
    // The item given 0 times comes before the one given twice, so fresh lands in the first slot
    // and given in the second. The third slot is marked too, but no plane item is left for it and
    // it keeps only its money.
    record.Set(fresh, 0);

    const auto slots = plane->GetSlotRewards(record, 4);
    ASSERT_EQ(slots.size(), 3u);
    // 10 x 1.5 = 15, then x 2 for the total difficulty 4; the single reward entry serves every slot.
    const std::vector<std::vector<ItemStack>> expected = {
        {ItemStack::Money(30), ItemStack::Item(fresh.get(), 1)},
        {ItemStack::Money(30), ItemStack::Item(given.get(), 1)},
        {ItemStack::Money(30)},
    };
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
        ASSERT_EQ(slots[slot].size(), expected[slot].size()) << slot;
        // Stacks are compared by position: the money must come before the added plane item.
        for (std::size_t i = 0; i < expected[slot].size(); ++i) {
            EXPECT_TRUE(slots[slot][i].EqualWithAmount(expected[slot][i])) << slot << "/" << i;
        }
    }
}

}  // namespace
}  // namespace tamrows::configs::testing
