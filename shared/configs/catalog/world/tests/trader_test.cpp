/*
 * Exercises how a trader draws orders and rewards, in a small world where the outcome can be
 * worked out by hand. The fixture loads one trader and three items into WorldRules, and the tests
 * then adjust the trader or the inventory level in place before generating. Generation runs inside
 * InRequest with a given seed, so its draws can be repeated. The first test also copies the random
 * generator and repeats the expected calls on the copy, which ties it to the number and order of
 * draws in GenerateOrder.
 */
#include "shared/configs/catalog/world/trader_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs::testing {
namespace {

// The difficulty decides which entry of `difficulties` can pick the item: 1 fits the range {1, 1},
// while 9 fits neither range of the fixture.
std::shared_ptr<ItemData> TraderItem(std::int32_t id, std::int32_t difficulty) {
    auto item = LevelItem(id, 1, difficulty);
    item->appearsInTrader = true;
    return item;
}

// The stack starts at amount 0 and gets its amount from countByLevel on generation, so a player of
// level 1 or higher receives `money`. The tests use that amount to tell the rewards apart.
TraderData::RewardSlotReward Reward(std::int32_t money, bool always, std::int32_t weight = 1) {
    TraderData::RewardSlotReward reward;
    reward.reward = ItemStack::Money(0);
    reward.always = always;
    reward.weight = weight;
    reward.countByLevel = {{1, money}};
    return reward;
}

// Two difficulty levels over one item each; the level multiplier 1.
class TraderTest : public ::testing::Test {
protected:
    TraderTest() {
        easy = TraderItem(100, 1);
        hard = TraderItem(101, 2);
        // Difficulty 9 lies outside both ranges, so this item can only be ordered through
        // fallbackItem.
        fallback = TraderItem(102, 9);
        fallback->appearsInTrader = false;
        trader = MakeItem<TraderData>(50, "trader");
        // Each difficulty has a single count range, 2 to 5. It also serves the fallback's
        // difficulty 9, because the lookup clamps to the list.
        trader->difficulties = {{{1, 1}, {{2.0f, 5.0f}}}, {{2, 2}, {{2.0f, 5.0f}}}};
        trader->levels = {{1, {1.0f, {}}}};
        trader->fallbackItem = fallback;
        // Level 3 has no entry of its own in `levels`; the one for level 1 stays in force.
        world.inventory().level = 3;
        world.Load({trader, easy, hard, fallback});
        world.TakeStats("");
    }

    // The order and the request generator as it was before (a copy replays the draws).
    std::shared_ptr<TraderOrder> Generate(const std::vector<std::shared_ptr<TraderOrder>>& existing,
                                          std::vector<std::int32_t>& remaining, korv::Random& before) {
        std::shared_ptr<TraderOrder> order;
        InRequest(11, [&] {
            before = RNG::AsyncRandom();
            order = trader->GenerateOrder(existing, remaining);
        });
        return order;
    }

    WorldRules world;
    std::shared_ptr<ItemData> easy, hard, fallback;
    std::shared_ptr<TraderData> trader;
};

// Index 0 has the range {1, 1} and finds `easy`; the remaining difficulty 1 is an index too, and
// finds `hard`. Once `easy` is ordered, index 0 has no candidate left.
TEST_F(TraderTest, OrdersDrawTheirDifficultyItemAndCount) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> remaining;
        bool easyTaken;
        // The ordered item: 0 easy, 1 hard, 2 the fallback.
        std::int32_t item;
        // Whether a difficulty index is drawn before the count.
        bool difficultyDraw;
    };
    const Case cases[] = {
        {"no remaining difficulties: index 0 without a draw", {}, false, 0, false},
        {"the one remaining difficulty is drawn and removed", {1}, false, 1, true},
        {"no item qualifies: the fallback", {}, true, 2, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The null entry checks that the search for already ordered items steps over empty orders.
        std::vector<std::shared_ptr<TraderOrder>> existing = {nullptr};
        if (row.easyTaken) {
            existing.push_back(std::make_shared<TraderOrder>());
            existing.back()->item = easy;
        }
        std::vector<std::int32_t> remaining = row.remaining;
        korv::Random replay(0);
        const auto order = Generate(existing, remaining, replay);
        const std::shared_ptr<ItemData> items[] = {easy, hard, fallback};
        EXPECT_EQ(order->item, items[row.item]);
        EXPECT_TRUE(remaining.empty());
        // Next(1) can only give 0, but GenerateOrder makes the same call, so the copy has to make
        // it too before the count is compared.
        if (row.difficultyDraw) replay.Next(1);
        // The count is the only other draw: 2..5, both ends included.
        EXPECT_EQ(order->count, replay.Next(2, 6));
        // One event per row also relies on TakeStats removing what it returns; otherwise the
        // second row would see two.
        EXPECT_EQ(world.TakeStats("order_trader_generate").size(), 1u);
    }
}

// With multiplier 1 the bounds 0.4 and 0.6 round to 0 and 1, so the draw gives 0 or 1, and both
// have to end as a count of 1.
TEST_F(TraderTest, ACountRangeRoundingToZeroOrOneGivesOne) {
    trader->difficulties[0].itemCountByDifficulty = {{0.4f, 0.6f}};
    for (std::int32_t seed = 1; seed <= 20; ++seed) {
        std::vector<std::int32_t> remaining;
        std::shared_ptr<TraderOrder> order;
        InRequest(seed, [&] { order = trader->GenerateOrder({}, remaining); });
        EXPECT_EQ(order->count, 1) << seed;
    }
}

TEST_F(TraderTest, RewardSlotsPutTheAlwaysRewardsFirstThenDrawTheOthers) {
    struct Case {
        std::int32_t rewardCount;
        std::size_t length;
    };
    // A rewardCount of 5 is cut to the three rewards there are; 2 leaves room for the always
    // reward and one drawn reward.
    for (const Case& row : {Case{3, 3}, Case{5, 3}, Case{2, 2}}) {
        TraderData::RewardSlot slot;
        slot.slot = 4;
        slot.rewardCount = row.rewardCount;
        slot.rewards = {Reward(1, false, 3), Reward(2, true), Reward(3, false, 1)};
        for (std::int32_t seed = 1; seed <= 10; ++seed) {
            std::vector<ItemStack> stacks;
            InRequest(seed, [&] { stacks = slot.Generate(); });
            ASSERT_EQ(stacks.size(), row.length);
            EXPECT_EQ(stacks[0].amount, 2) << "the always reward first";
            std::set<std::int32_t> others;
            for (std::size_t i = 1; i < stacks.size(); ++i) others.insert(stacks[i].amount);
            // A set drops duplicates, so its size equals the number of drawn stacks only if no
            // reward came twice.
            EXPECT_EQ(others.size(), row.length - 1) << "drawn without repetition";
            EXPECT_FALSE(others.contains(2));
        }
    }
}

TEST_F(TraderTest, RewardsFollowTheLevelAndEverySlotIsGenerated) {
    TraderData::RewardSlot slot;
    slot.slot = 7;
    slot.rewardCount = 1;
    slot.rewards = {Reward(5, true)};
    slot.rewards[0].countByLevel = {{2, 5}, {4, 9}};
    trader->rewards = {slot};
    struct Case {
        std::int32_t level, amount;
    };
    // Level 1 is below the first threshold and gives 0, level 3 still uses the entry for 2, and
    // level 4 already gets the entry that starts there.
    for (const Case& row : {Case{1, 0}, Case{3, 5}, Case{4, 9}}) {
        world.inventory().level = row.level;
        std::vector<std::shared_ptr<TraderReward>> rewards;
        InRequest(1, [&] { rewards = trader->GenerateRewards(); });
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0]->slot, 7);
        ASSERT_EQ(rewards[0]->rewards.size(), 1u);
        EXPECT_EQ(rewards[0]->rewards[0].amount, row.amount) << row.level;
    }
}

TEST_F(TraderTest, BrokenSettingsFailWithTheSharedLogicError) {
    TraderData::RewardSlot slot;
    slot.rewardCount = 1;
    // Two always rewards compete for one stack, which is refused rather than cut short.
    slot.rewards = {Reward(1, true), Reward(2, true)};
    InRequest(1, [&] { EXPECT_THROW(slot.Generate(), korv::AssertionException); });

    std::vector<std::int32_t> remaining;
    // The only settings start at level 5 while the player is at 3, so no entry is in force.
    trader->levels = {{5, {1.0f, {}}}};
    InRequest(1, [&] { EXPECT_THROW(trader->GenerateOrder({}, remaining), korv::AssertionException); });
    // The level settings are checked before the difficulty, so they must be valid again for the
    // next failure to come from index 7, which is past the two difficulties.
    trader->levels = {{1, {1.0f, {}}}};
    remaining = {7};
    InRequest(1, [&] { EXPECT_THROW(trader->GenerateOrder({}, remaining), korv::AssertionException); });
}

}  // namespace
}  // namespace tamrows::configs::testing
