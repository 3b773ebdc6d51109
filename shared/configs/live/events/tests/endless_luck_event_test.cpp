/*
 * Drives the card round of an event through its actions (open, skip, take) and checks the stored
 * round, the money and how many random draws each action makes. The fixture loads one event whose
 * pool, prices and prize are small known money amounts, so each expected balance can be added up
 * by hand. Draw order is checked with a copy of the profile's generator that repeats the expected
 * draws beside the real one. The tests also write the stored progress directly to reach a late
 * move or a running cooldown without playing up to it.
 */
#include "shared/configs/live/events/endless_luck_event.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "shared/configs/live/events/tests/support/event_kind_test.h"

namespace tamrows::configs {
namespace {

using Pool = std::vector<WeightedItem<ItemStack>>;

// The pool is kept in the fixture as well as in the event, so a test can work out the expected
// pick from the same items and weights that the event uses.
class EndlessLuckTest : public testing::EventKindTest<EndlessLuckGameEventData> {
protected:
    // A round of 30 moves whose black-mark chance is `chance` from move 0 and whose pool pays 1 or
    // 2 money with equal weights.
    void LoadWithChance(std::int32_t chance) {
        auto luck = testing::MakeItem<EndlessLuckGameEventData>(0x300, "luck");
        luck->blackMarkChance = std::vector<Dependency<std::int32_t>>{{0, chance}};
        luck->rewardPool = std::vector<Dependency<Pool>>{{0, pool}};
        // Two prices are enough to show both the step from one price to the next and the clamp to
        // the last one.
        luck->continuePrices = std::vector<ItemStack>{ItemStack::Money(10), ItemStack::Money(20)};
        luck->finalPrize = std::vector<ItemStack>{ItemStack::Money(100)};
        Load(luck);
        Storage<EndlessLuckProgress>();
    }
    // The stack the pool gives for the mirror's next weighted draw.
    ItemStack PickOf(RNG& mirror) {
        // 2.0 is the sum of the two pool weights, so a draw below it can land on either item. A
        // change to the pool's weights must change this bound too, or the mirror picks differently
        // from the event.
        const float r = mirror.To(2.0f);
        return pool[WeightedItemExtensions::PickIndex(std::span<const WeightedItem<ItemStack>>(pool), r)].item;
    }

    Pool pool{{1.0f, ItemStack::Money(1)}, {1.0f, ItemStack::Money(2)}};
};

TEST_F(EndlessLuckTest, TheBlackMarkDrawPrecedesTheRewardPickAndASkipOpensTheNextCardWithoutOne) {
    LoadWithChance(0);
    // The mirror has to be taken before the action: it starts from the generator's present state
    // and then repeats the draws the action is expected to make.
    RNG mirror = MirrorOfProfileGenerator();
    // Stands for the black mark's draw, which is made even at chance 0. Without it the mirror
    // would be one draw behind and the expected reward would be taken from the wrong number.
    mirror.Range(0, 100);
    const ItemStack expected = PickOf(mirror);
    Act(EndlessLuckGameEventData::OpenCardAction, 4);
    auto& storage = Storage<EndlessLuckProgress>();
    ASSERT_EQ(storage.rewards.size(), 1u);
    EXPECT_EQ(storage.rewards[0].amount, expected.amount);
    EXPECT_EQ(storage.move, 1);
    EXPECT_EQ(storage.openCardIndex, 4);
    // Equal next values show that both generators made the same number of draws. The comparison
    // itself moves each of them on by one.
    EXPECT_EQ(RNG::Instance().Next(), mirror.Next()) << "two draws, the black mark's first";

    // The loaded event is changed in place, so the round goes on with move 1 and its one reward
    // while the next card must be a black mark.
    event->blackMarkChance = std::vector<Dependency<std::int32_t>>{{0, 100}};
    Act(EndlessLuckGameEventData::OpenCardAction);
    EXPECT_FALSE(storage.cooldownFinish.IsNull()) << "a black mark starts the cooldown";
    EXPECT_EQ(storage.move, 1);
    EXPECT_EQ(storage.rewards.size(), 1u);

    Act(EndlessLuckGameEventData::SkipBlackMarkAction);
    EXPECT_TRUE(storage.cooldownFinish.IsNull());
    // Opening the black mark drew from the real generator but not from the mirror, so a new copy
    // is needed before the next comparison.
    mirror = MirrorOfProfileGenerator();
    // Only the reward pick is repeated here, with no draw for the mark before it: the card after a
    // skip must not use one up.
    const ItemStack afterSkip = PickOf(mirror);
    Act(EndlessLuckGameEventData::OpenCardAction);
    EXPECT_EQ(storage.move, 2) << "no black mark right after a skip, though the chance is 100";
    EXPECT_EQ(storage.rewards.back().amount, afterSkip.amount);
    EXPECT_EQ(RNG::Instance().Next(), mirror.Next()) << "only the reward pick drew";
}

TEST_F(EndlessLuckTest, TheFirstSkipIsFreeAndLaterOnesCostTheClampedPrices) {
    LoadWithChance(0);
    GiveMoney(100);
    struct Skip {
        std::int32_t moneyAfter;
        std::int32_t paidSkips;
    };
    // Starting from 100, the first skip is free, the second costs 10 (90 left) and the third 20
    // (70 left). The fourth is past the end of the price list and costs the last price, 20, again
    // (50 left). The paid count stays one behind the number of skips.
    for (const Skip skip : {Skip{100, 0}, Skip{90, 1}, Skip{70, 2}, Skip{50, 3}}) {
        Act(EndlessLuckGameEventData::SkipBlackMarkAction);
        EXPECT_EQ(money(), skip.moneyAfter);
        EXPECT_EQ(Storage<EndlessLuckProgress>().continueCount, skip.paidSkips);
    }
    // A new round resets the paid skips but not the free one.
    Storage<EndlessLuckProgress>().cooldownFinish = korv::Timestamp(1);
    // The cooldown was set to end at the very start of time, so this update finds it over and
    // begins round 1.
    event->UpdateEvent(*record);
    EXPECT_EQ(Storage<EndlessLuckProgress>().round, 1);
    Act(EndlessLuckGameEventData::SkipBlackMarkAction);
    // The 50 left become 40: the count of paid skips is back at zero, so the first price applies,
    // while a second free skip would have left 50.
    EXPECT_EQ(money(), 40);
}

TEST_F(EndlessLuckTest, TakingThePileAtTheLastMovePaysTheFinalPrize) {
    LoadWithChance(0);
    struct Case {
        std::int32_t move;
        std::int32_t paid;
    };
    // The pile is worth 1 + 2 = 3. At move 29 just that is paid; at move 30, the full length of
    // the round, the prize of 100 comes on top and makes 103.
    for (const Case c : {Case{29, 3}, Case{30, 103}}) {
        auto& storage = Storage<EndlessLuckProgress>();
        // Taking the pile in the previous case started a cooldown, and a pile is refused while one
        // runs, so it must be cleared first.
        storage.cooldownFinish = korv::Timestamp::Null;
        storage.move = c.move;
        storage.rewards = {ItemStack::Money(1), ItemStack::Money(2)};
        const std::int32_t before = money();
        Act(EndlessLuckGameEventData::TakeRewardAction);
        EXPECT_EQ(money() - before, c.paid) << c.move;
        EXPECT_EQ(storage.move, 0);
        EXPECT_TRUE(storage.rewards.empty());
        EXPECT_FALSE(storage.cooldownFinish.IsNull());
    }
}

TEST_F(EndlessLuckTest, CardsAndThePileAreRefusedDuringTheCooldownAndCardsAfterTheLastMove) {
    LoadWithChance(0);
    auto& storage = Storage<EndlessLuckProgress>();
    storage.cooldownFinish = world.now + korv::Duration::Hours(1);
    storage.rewards = {ItemStack::Money(5)};
    EXPECT_NE(testing::FailureOf([&] { Act(EndlessLuckGameEventData::OpenCardAction); }), "");
    EXPECT_NE(testing::FailureOf([&] { Act(EndlessLuckGameEventData::TakeRewardAction); }), "");
    EXPECT_EQ(money(), 0) << "a black-marked pile is paid only after a skip";

    // With the cooldown gone, the used-up moves are the one remaining reason for the next refusal.
    storage.cooldownFinish = korv::Timestamp::Null;
    storage.move = event->movesPerRound;
    EXPECT_NE(testing::FailureOf([&] { Act(EndlessLuckGameEventData::OpenCardAction); }), "");
    EXPECT_EQ(storage.rewards.size(), 1u);

    // The run's end pays what is left and lists it.
    GameEventCompletionResponse response;
    // The pile of 5 is paid without a take action. The move counter still stands at the round's
    // length, yet the final prize of 100 is not added: the balance goes from 0 to 5.
    event->EventCompleted(*record, response);
    EXPECT_EQ(money(), 5);
    ASSERT_EQ(response.uncollectedAwards.size(), 1u);
}

}  // namespace
}  // namespace tamrows::configs
