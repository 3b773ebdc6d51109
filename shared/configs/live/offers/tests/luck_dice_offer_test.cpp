#include "shared/configs/live/offers/luck_dice_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;
using Progress = LuckDiceOffer::LuckDiceProgress;

LuckDiceOffer::Slot Cell(std::int32_t slot, std::int32_t money) {
    LuckDiceOffer::Slot cell;
    cell.slot = slot;
    cell.reward = ItemStack::Money(money);
    return cell;
}

class LuckDiceOfferTest : public ::testing::Test {
protected:
    // Reward cells 4 and 9; a first throw that is surely rewarded (1 rewarded throw wanted by
    // throw 1) and a milestone at the first throw; 10 coins per die left at the end.
    void SetUp() override {
        LuckDiceOffer::Segment board;
        board.fieldRewards = {Cell(4, 40), Cell(9, 90)};
        board.rewardsByRoll = {Dependency<std::int32_t>(1, 1)};
        GameEventScoreAward milestone;
        milestone.score = 1;
        milestone.awards = {ItemStack::Money(1000)};
        board.mainRewards = {milestone};
        offer->segments = {board};
        offer->finalConversion = ItemStack::Money(10);
        world.Load({offer});
        OfferInfo& state = record();
        state.ends = world.now() + Duration::Days(1);
        offer->OnStart(state);
    }
    OfferInfo& record() { return world.offers().RecordOf(*offer); }
    Progress& progress() { return *record().data.TryGetPtr<Progress>(); }
    const LuckDiceOffer::Segment& board() { return offer->segments[0]; }
    std::int32_t money() { return world.profile->inventory.money(); }
    void SpendEnergy(std::int32_t amount) {
        bool changed = false;
        offer->Event(Inventory::ItemStackSpending{TransactionInfo(&TransactionSource::ClearObstacle),
                                                  ItemStack::Energy(EnergyType::Normal, amount)},
                     record(), changed);
    }

    OfferWorld world;
    std::shared_ptr<LuckDiceOffer> offer = MakeItem<LuckDiceOffer>(0xB00, "dice");
};

// The chance follows the next schedule entry: (key 10, value 3) after 4 throws with 1 rewarded is
// 1/3; a schedule already met gives 0; past the last entry the after-range chance applies.
TEST_F(LuckDiceOfferTest, TheRewardChanceSteersTowardsTheSchedule) {
    LuckDiceOffer::Segment segment;
    segment.rewardsByRoll = {Dependency<std::int32_t>(10, 3), Dependency<std::int32_t>(20, 5)};
    struct Case {
        std::int32_t rolls;
        std::int32_t rewards;
        float chance;
    };
    const Case cases[] = {{4, 1, 1.0f / 3.0f}, {5, 3, 0.0f}, {10, 4, 0.1f}, {12, 3, 0.25f}, {20, 5, 0.2f}, {25, 0, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rolls << " throws, " << c.rewards << " rewarded");
        Progress state;
        state.rolls = c.rolls;
        state.rewards = c.rewards;
        EXPECT_FLOAT_EQ(LuckDiceOffer::RewardProbability(segment, state), c.chance);
    }
}

// 120 normal energy at the default price of 50 earns 2 dice and keeps 0.4; 20 more earn none
// (0.8); 40 more earn one and keep about 0.6.
TEST_F(LuckDiceOfferTest, SpendingEarnsWholeDiceAndKeepsTheFraction) {
    struct Step {
        std::int32_t energy;
        std::int32_t dice;
        float fraction;
    };
    for (const Step step : {Step{120, 1 + 2, 0.4f}, Step{20, 3, 0.8f}, Step{40, 4, 0.6f}}) {
        SCOPED_TRACE(step.energy);
        SpendEnergy(step.energy);
        EXPECT_EQ(progress().dice, step.dice);
        EXPECT_NEAR(record().f, step.fraction, 1e-5);
    }
    EXPECT_EQ(offer->resourceCount(), 4);
}

// From cell 0 with reward cells 4 and 9 a rewarded throw moves 4 (weight 3) or 9 (weight 4): the
// first candidate is taken without a draw, the second replaces it when a draw below 7 falls below
// 4. An unrewarded throw never lands on either.
TEST_F(LuckDiceOfferTest, TheMoveLandsOnACellOfTheDecidedKind) {
    std::set<std::int32_t> moves;
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        InRequest(seed, [&] {
            const std::int32_t move = LuckDiceOffer::SelectMove(board(), 0, true);
            EXPECT_EQ(move, korv::Random(seed).Next(7) < 4 ? 9 : 4);
            moves.insert(move);
            const std::int32_t other = LuckDiceOffer::SelectMove(board(), 0, false);
            EXPECT_TRUE(other >= 2 && other <= 12 && other != 4 && other != 9) << other;
        });
    }
    EXPECT_EQ(moves, (std::set<std::int32_t>{4, 9}));
}

// A throw spends a die, moves onto a reward cell (the schedule wants it), pays the cell and the
// first milestone; without a die it fails with "Not enough dice"; the dice left at time-out pay
// 10 coins each.
TEST_F(LuckDiceOfferTest, ThrowsSpendDicePayCellsAndTheRestConvertsAtTheEnd) {
    ASSERT_EQ(progress().dice, 1);
    InRequest(5, [&] { offer->OnInteract(record(), InteractWithOffer{offer, 0}); });
    EXPECT_EQ(progress().dice, 0);
    EXPECT_EQ(progress().rolls, 1);
    EXPECT_EQ(progress().rewards, 1);
    ASSERT_TRUE(progress().position == 4 || progress().position == 9) << progress().position;
    EXPECT_EQ(money(), 1000 + (progress().position == 4 ? 40 : 90));

    try {
        InRequest(6, [&] { offer->OnInteract(record(), InteractWithOffer{offer, 0}); });
        ADD_FAILURE() << "a throw without a die";
    } catch (const korv::AssertionException& error) {
        EXPECT_NE(std::string(error.what()).find("Not enough dice"), std::string::npos) << error.what();
    }
    EXPECT_EQ(progress().rolls, 1);

    progress().dice = 3;
    const std::int32_t before = money();
    offer->OnTimeout(record());
    EXPECT_EQ(money() - before, 30);
    EXPECT_EQ(progress().dice, 0);
    EXPECT_EQ(record().state, OfferState::Ended);
}

}  // namespace
}  // namespace tamrows::configs::testing
