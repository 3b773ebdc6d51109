/*
 * Checks a three-step reward track with a free and a paid line, from scoring points through
 * collecting and buying to the payout at the end. Points enter as an ordinary award of the score
 * component, and the pass reads them through its score source. The constructor connects the
 * components, loads the event, marks its record active and only then starts the pass, whose
 * collected steps and purchase are kept per record. Buying opens the paid line without paying it;
 * money moves when a step is collected or when the event completes.
 */
#include "shared/configs/live/events/event_battle_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using korv::Timestamp;

GameEventBattlePassStep Step(std::int32_t points, std::int32_t freeMoney, std::int32_t paidMoney) {
    GameEventBattlePassStep step;
    step.points = points;
    step.freeReward = {ItemStack::Money(freeMoney)};
    step.paidReward = {ItemStack::Money(paidMoney)};
    return step;
}

// A running event whose battle pass of three steps (10, 20, 30 points; free 1/2/3 money, paid
// 100/200/300 money) reads a simple score.
class EventBattlePassTest : public testing::EventTest {
protected:
    // The free amounts 1, 2, 3 and the paid amounts 100, 200, 300 never overlap in a sum, so a
    // balance tells which steps of which line were paid.
    EventBattlePassTest() : EventTest(Timestamp(1'000'000)) {
        score = testing::MakeComponent<GameEventSimpleScoringSystem>(1, "score");
        pass = testing::MakeComponent<GameEventBattlePassSystem>(2, "pass");
        // The purchase is tied to the pass by its pointer alone and is not among the event's
        // components; the pass recognises it when the same pointer comes back.
        purchase = testing::MakeComponent<GameEventPurchaseData>(9, "pass.buy");
        pass->scoreSource = score;
        pass->purchase = purchase;
        pass->steps = {Step(10, 1, 100), Step(20, 2, 200), Step(30, 3, 300)};
        event = testing::MakeEvent(0x100, {score, pass});
        configs.Reload({event});
        GameEventProgress& record = world.events.Record(*event);
        record.state = GameEventProgressState::Active;
        pass->EventStarted(record);
    }

    // Adds to the score already reached, so successive calls build up: 19 and then 1 give 20.
    void Score(std::int32_t points) { TransactionInfo().Award(ItemStack::Special(score.get(), points)); }
    std::int32_t money() { return world.inventory().money(); }
    // Gives the failure's message, or an empty string when the collection succeeded.
    std::string Collect(std::int32_t step, bool paid) {
        return testing::FailureOf([&] { pass->CollectReward(step, paid); });
    }

    std::shared_ptr<GameEventSimpleScoringSystem> score;
    std::shared_ptr<GameEventBattlePassSystem> pass;
    std::shared_ptr<GameEventPurchaseData> purchase;
    std::shared_ptr<GameEventData> event;
};

TEST_F(EventBattlePassTest, StepsAreCollectedOncePerLineFromTheirPointsOnAndThePaidLineNeedsThePass) {
    // One point short of step 1, which needs 20; the next award lands exactly on the threshold.
    Score(19);
    EXPECT_EQ(Collect(1, false), "Not enough score to collect reward");
    Score(1);
    EXPECT_TRUE(pass->HasUnclaimedReward());
    const std::int32_t before = money();
    EXPECT_EQ(Collect(1, false), "") << "collectable exactly at its points";
    EXPECT_EQ(money(), before + 2);
    EXPECT_EQ(Collect(1, false), "Reward already collected");
    EXPECT_NE(Collect(1, true), "") << "the paid line needs the pass";
    EXPECT_EQ(Collect(0, false), "");
    EXPECT_FALSE(pass->HasUnclaimedReward()) << "every reached free reward is collected";
    // Step 2 is the last index, so 3 is just past the end. The pass is called directly because the
    // exception's type is what counts here, not its message.
    EXPECT_THROW(pass->CollectReward(3, false), korv::IndexOutOfRangeException);

    // Buying lists the reached paid rewards but awards nothing by itself; a second purchase is refused.
    ASSERT_TRUE(pass->CanHandlePurchase(purchase.get()));
    PaymentPreProcessInfo info;
    // At 20 points the reached paid steps are 100 and 200. Step 2 needs 30 points, so its 300 is
    // not in the list, although the merged sum happens to be the same number.
    ASSERT_TRUE(pass->CalculatePreProcessInfo(purchase.get(), info));
    EXPECT_EQ(info.rewards, (std::vector<ItemStack>{ItemStack::Money(300)}));
    EXPECT_EQ(info.rewards[0].amount, 300) << "the paid rewards of steps 0 and 1, merged";
    const std::int32_t beforePurchase = money();
    EXPECT_TRUE(pass->Purchase(purchase.get(), TransactionInfo(), info));
    EXPECT_EQ(money(), beforePurchase);
    EXPECT_FALSE(pass->CanHandlePurchase(purchase.get()));
    EXPECT_FALSE(pass->Purchase(purchase.get(), TransactionInfo(), info));
    // Every reached free reward is already collected, so what calls for attention now is the paid
    // line opened by the purchase.
    EXPECT_TRUE(pass->NeedShowExclamationMark());

    EXPECT_EQ(Collect(1, true), "") << "a separate bit from the free line";
    EXPECT_EQ(money(), beforePurchase + 200);
    EXPECT_EQ(Collect(1, true), "Reward already collected");
}

TEST_F(EventBattlePassTest, TheEndPaysTheReachedStepsOnBothLinesPaidOnlyWhenBought) {
    struct Case {
        bool bought;
        std::int32_t paidOut;
    };
    // A score of 25 reaches the steps at 10 and 20 but not the one at 30. The free line gives 1 +
    // 2 = 3; with the pass bought, 100 + 200 are added for 303.
    for (const Case c : {Case{false, 1 + 2}, Case{true, 1 + 2 + 100 + 200}}) {
        GameEventProgress& record = world.events.Record(*event);
        // Drops the component data of the constructor or the previous case, score and purchase
        // included. Both components must then be started again before points are awarded.
        record.comps.Clear();
        record.state = GameEventProgressState::Active;
        score->EventStarted(record);
        pass->EventStarted(record);
        Score(25);
        PaymentPreProcessInfo info;
        // The info is left empty: the purchase only has to mark the pass as bought, since the
        // payout below comes from the completion.
        if (c.bought) pass->Purchase(purchase.get(), TransactionInfo(), info);
        const std::int32_t before = money();
        GameEventCompletionResponse response;
        EXPECT_TRUE(pass->EventCompleted(record, response).IsCompleted());
        EXPECT_EQ(money() - before, c.paidOut) << c.bought;
        // One entry is expected even when both lines pay, so their money must be merged into a
        // single stack.
        ASSERT_EQ(response.uncollectedAwards.size(), 1u);
        EXPECT_EQ(response.uncollectedAwards[0].amount, c.paidOut) << "step 2 is beyond the score";
        EXPECT_FALSE(pass->HasUnclaimedReward()) << "everything reached was paid out";
    }

    // Step 2 is set and step 1 is not, so the round trip shows that each bit keeps its own
    // position and that the purchase mark survives beside them.
    GameEventBattlePassSystemData stored;
    stored.free.Set(2, true);
    stored.purchased = true;
    const auto back = korv::Serialization::Deserialize<GameEventBattlePassSystemData>(korv::Serialization::Serialize(stored));
    EXPECT_TRUE(back.free[2]);
    EXPECT_FALSE(back.free[1]);
    EXPECT_TRUE(back.purchased);
}

}  // namespace
}  // namespace tamrows::configs
