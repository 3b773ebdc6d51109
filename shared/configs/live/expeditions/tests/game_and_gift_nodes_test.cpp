/*
 * Plays swamp, roulette, stepped-gift and timed-gift nodes request by request and checks what
 * changes in the node's record and in the player's balances. Swamp and gift tests send their
 * requests through the world; the roulette tests call Activate and Complete on a local record.
 * Random outcomes are pinned by seeding a request and replaying the seed on a separate
 * korv::Random, so a draw can be predicted or shown not to have happened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/tests/support/timed_nodes_world.h"
#include "shared/framework/core/random.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/inventory.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeExpedition;
using testing::MakeNode;

class GameAndGiftNodesTest : public ::testing::Test, public testing::TimedNodesWorld {};

// Swamp ------------------------------------------------------------------------------------------

TEST_F(GameAndGiftNodesTest, SwampAtTheLeftEdgeRefusesLeftAndSucceedsOnceEveryDirectionWasTried) {
    auto swamp = MakeNode<ENodeSwampMinigame>(1);
    swamp->length = 4;
    swamp->width = 3;
    swamp->tryCost = ItemStack::Cash(1);
    swamp->minStep = 20;  // every try that can fail does, without a draw
    swamp->correctTileReward = {ItemStack::Money(2)};
    ExpeditionNodeProgress& record = Start(swamp);
    // A reference into the record, not a copy, so later checks see what each request wrote.
    SwampMinigameState& state = *record.x.TryGetPtr<SwampMinigameState>();
    EXPECT_EQ(state.stepState, SwampMinigameStepState::Left);
    ASSERT_TRUE(state.history.has_value());
    EXPECT_EQ(state.history->size(), 4u);

    // Neither refused request may cost anything: only the two accepted tries are paid, which takes
    // the starting 1000 cash to 998.
    EXPECT_EQ(FailureOf([&] { Request(*swamp, Args(3)); }), "Step argument out of range");
    testing::InRequest(7, [&] {
        EXPECT_EQ(FailureOf([&] { Request(*swamp, Args(0)); }), "Path not opened");
        EXPECT_FALSE(Request(*swamp, Args(1)));
        EXPECT_EQ(static_cast<std::int32_t>(state.stepState), 3) << "left and forward";
        // Trying right fills the last open direction: 1 for the left edge, 2 for forward and 4 for
        // right make 7. Nothing is left that could fail, so the row is won despite minStep.
        EXPECT_FALSE(Request(*swamp, Args(2)));
        // The generator's next number is still the first one that seed 7 yields. A single draw by
        // either try would have moved it on and broken the equality.
        EXPECT_EQ(RNG::AsyncRandom().Next(), korv::Random(7).Next()) << "no draw was made";
    });
    EXPECT_EQ(state.progress, 1);
    EXPECT_EQ(state.sidePos, 1);
    EXPECT_EQ(state.steps, 2);
    EXPECT_EQ((*state.history)[0], 1);
    EXPECT_EQ(static_cast<std::int32_t>(state.stepState), 0) << "a middle lane is open both ways";
    EXPECT_EQ(cash(), 998);
    EXPECT_EQ(money(), 2);
}

TEST_F(GameAndGiftNodesTest, SwampStoresTheLaneClampedAtTheEdge) {
    auto swamp = MakeNode<ENodeSwampMinigame>(1);
    swamp->length = 2;
    swamp->width = 1;
    swamp->tryCost = ItemStack::Cash(1);
    swamp->maxStep = 1;  // every try succeeds
    ExpeditionNodeProgress& record = Start(swamp);
    SwampMinigameState& state = *record.x.TryGetPtr<SwampMinigameState>();
    EXPECT_EQ(static_cast<std::int32_t>(state.stepState), 5) << "one lane: both edges";
    EXPECT_FALSE(Request(*swamp, Args(1)));
    // Left is closed at lane 0, so in the state before this line the try would be refused. Marking
    // all directions lets it through and produces lane -1, the value whose clamping is checked.
    record.x.TryGetPtr<SwampMinigameState>()->stepState = SwampMinigameStepState::All;
    EXPECT_TRUE(Request(*swamp, Args(0))) << "with every direction marked any try is taken";
    EXPECT_EQ(*state.history, (std::vector<std::uint8_t>{0, 0})) << "lane -1 is kept as lane 0";
}

// The first row of a tutorial swamp is free and scripted: from a middle lane the first try fails
// and the second succeeds, whatever the draws; the next row costs tryCost again.
TEST_F(GameAndGiftNodesTest, SwampTutorialRowFailsOnceThenSucceedsForFree) {
    auto swamp = MakeNode<ENodeSwampMinigame>(1);
    swamp->length = 3;
    swamp->width = 3;
    swamp->initialPos = 1;
    swamp->tutorial = true;
    swamp->tryCost = ItemStack::Cash(1);
    swamp->minStep = 20;  // outside the tutorial row a try that can fail does, without a draw
    ExpeditionNodeProgress& record = Start(swamp);
    SwampMinigameState& state = *record.x.TryGetPtr<SwampMinigameState>();
    const std::int32_t before = cash();
    testing::InRequest(7, [&] {
        EXPECT_FALSE(Request(*swamp, Args(1)));
        EXPECT_EQ(state.progress, 0) << "the first try of the row fails";
        EXPECT_EQ(static_cast<std::int32_t>(state.stepState), 2);
        // Forward and left are marked after this try, but right is still open, so on an ordinary
        // row minStep would fail it. Winning here shows that the tutorial rule comes first.
        EXPECT_FALSE(Request(*swamp, Args(0)));
        EXPECT_EQ(state.progress, 1) << "the second try succeeds";
        EXPECT_EQ(state.sidePos, 0);
        EXPECT_EQ(RNG::AsyncRandom().Next(), korv::Random(7).Next()) << "no draw was made";
    });
    EXPECT_EQ(cash(), before) << "the tutorial row is free";
    // Row two is ordinary: at lane 0 the left edge is closed, forward fails under minStep and
    // right stays open, so 1 cash goes and progress stays at 1.
    testing::InRequest(8, [&] { EXPECT_FALSE(Request(*swamp, Args(1))); });
    EXPECT_EQ(cash(), before - 1) << "later rows cost the try";
    EXPECT_EQ(state.progress, 1);
}

// Without a rule that decides, a try draws from the request's generator: one in three succeeds on
// a row's first try, one in two once another direction was tried.
TEST_F(GameAndGiftNodesTest, SwampTryDrawsOneOfThreeOnAFreshRowAndOneOfTwoAfterAMiss) {
    auto swamp = MakeNode<ENodeSwampMinigame>(1);
    swamp->length = 10;
    swamp->width = 3;
    swamp->initialPos = 1;
    swamp->tryCost = ItemStack::Cash(1);
    swamp->minStep = 0;
    swamp->maxStep = 100;
    ExpeditionNodeProgress& record = Start(swamp);
    SwampMinigameState& state = *record.x.TryGetPtr<SwampMinigameState>();
    std::int32_t successes[2] = {0, 0};
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Back to a fresh first row from the middle lane.
        state.progress = 0;
        state.sidePos = 1;
        state.steps = 0;
        state.stepState = SwampMinigameStepState{};
        // Predicts the try from a second generator with the same seed. The match holds only while
        // the node's first draw in a request is Next(3); an extra draw before it would break it.
        const bool firstWins = korv::Random(seed).Next(3) == 0;
        testing::InRequest(seed, [&] { Request(*swamp, Args(1)); });
        ASSERT_EQ(state.progress, firstWins ? 1 : 0);
        successes[0] += firstWins ? 1 : 0;
        // A win moves on to a new row, where the odds are one in three again, so the one-in-two
        // case exists only after a miss.
        if (firstWins) continue;
        const bool secondWins = korv::Random(seed + 100).Next(2) == 0;
        testing::InRequest(seed + 100, [&] { Request(*swamp, Args(0)); });
        EXPECT_EQ(state.progress, secondWins ? 1 : 0);
        successes[1] += secondWins ? 1 : 0;
    }
    // If all the seeds predicted a miss, a node that cannot win would pass the loop. These checks
    // rule that out; they do not measure the odds.
    EXPECT_GT(successes[0], 0);
    EXPECT_GT(successes[1], 0);
}

// Roulette ---------------------------------------------------------------------------------------

TEST_F(GameAndGiftNodesTest, RouletteDefaultsFinishInFourToSixSpins) {
    // 200 rounds of up to 6 spins at 1 cash each can take 1200, more than the 1000 the player
    // starts with.
    world.inventory.CurrencyOf(CurrencyType::Cash).count = 10000;
    auto roulette = MakeNode<ENodeRoulette>(1);
    roulette->cost = ItemStack::Cash(1);
    roulette->awards = std::vector<ItemStack>{ItemStack::Money(1)};
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
        testing::InRequest(seed, [] { RNG::Instance().Randomize(); });
        ExpeditionNodeProgress record;
        roulette->Activate(record);
        // record.c counts the spins. The cap of 10 lies above the expected 6, so a roulette that
        // keeps spinning fails the bounds below instead of running on.
        bool completed = false;
        while (!completed && record.c < 10) roulette->Complete(record, Args(0), completed);
        EXPECT_GE(record.c, 4) << seed;
        EXPECT_LE(record.c, 6) << seed;
    }
    EXPECT_EQ(money(), 200);
}

TEST_F(GameAndGiftNodesTest, RouletteWithASingleIndexDrawsNothing) {
    auto roulette = MakeNode<ENodeRoulette>(1);
    roulette->cost = ItemStack::Cash(1);
    roulette->scoreVariants = {10, 20};
    roulette->totalScore = 20;
    // With min equal to max there is nothing to choose between. One spin finishes the node, which
    // fits the 20 entry: it reaches totalScore by itself, while the 10 entry would not.
    roulette->min = 1;
    roulette->max = 1;
    ExpeditionNodeProgress record;
    roulette->Activate(record);
    // Compares the generator's whole serialized state, because asking it for a number would itself
    // move it.
    const std::vector<std::uint8_t> before = korv::Serialization::Serialize(RNG::Instance());
    bool completed = false;
    roulette->Complete(record, Args(0), completed);
    EXPECT_TRUE(completed);
    EXPECT_EQ(record.p, 0);
    EXPECT_EQ(korv::Serialization::Serialize(RNG::Instance()), before) << "the generator did not move";
}

// Gifts ------------------------------------------------------------------------------------------

class MountainOfGiftsTest : public GameAndGiftNodesTest {
protected:
    // Builds three steps, each costing 1 cash and paying 10 web tokens at once. The rewards for
    // collecting differ (step 0: 1 web token, step 1: 2 money, step 2: 4 money), so the balances
    // tell which step was paid.
    void SetUp() override {
        mountain = MakeNode<ENodeMountainOfGifts>(1);
        for (std::int32_t i = 0; i < 3; ++i) {
            ENodeMountainOfGifts::Step step;
            step.price = std::vector<ItemStack>{ItemStack::Cash(1)};
            step.instantReward = ItemStack::WebTokens(10);
            step.completeReward = {i == 0 ? ItemStack::WebTokens(1) : ItemStack::Money(2 * i)};
            mountain->steps.push_back(step);
        }
        expedition = MakeExpedition(70, {mountain});
        world.expeditions().Start(*expedition);
    }
    bool Request() { return TimedNodesWorld::Request(*mountain, Args(0)); }
    ExpeditionNodeProgress* record() { return mountain->GetNodeProgress(); }

    std::shared_ptr<ENodeMountainOfGifts> mountain;
};

TEST_F(MountainOfGiftsTest, ClimbsBuyingEachStepThenCollectsThemTopDown) {
    struct Walk {
        std::int32_t cashLeft, money;
    };
    // Three buys bring cash to 997, then collecting pays step 2 (4 money), step 1 (4 + 2 = 6) and
    // step 0, which adds a web token but no money. The seventh row repeats the sixth.
    const Walk walk[] = {{999, 0}, {998, 0}, {997, 0}, {997, 4}, {997, 6}, {997, 6}, {997, 6}};
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        EXPECT_EQ(Request(), i == 2) << "the third request completes the node; request " << i;
        EXPECT_EQ(cash(), walk[i].cashLeft) << i;
        EXPECT_EQ(money(), walk[i].money) << i;
    }
    EXPECT_EQ(record()->p, 6) << "a seventh request changes nothing";
    EXPECT_EQ(world.inventory.webTokens(), 31) << "three instant rewards and step 0";
    EXPECT_EQ(mountain->GetRemainingCount(ItemStack::Cash(1)), 0);
}

TEST_F(MountainOfGiftsTest, ClosingPaysTheBoughtStepsAndListsExactlyThem) {
    Request();
    Request();
    EXPECT_EQ(mountain->GetRemainingCount(ItemStack::Cash(1)), 1) << "one step's price left";
    Inventory& inventory = world.inventory;
    // Puts an unrelated award into the list first, to show that closing keeps it and leaves its
    // own payments out of it.
    inventory.collectedAwards = std::vector<ItemStack>{ItemStack::Experience(9)};
    CompleteExpeditionResponse response;
    mountain->ExpeditionClosing(record(), false, Timestamp::Now(), &response);
    EXPECT_EQ(money(), 2);
    ASSERT_TRUE(response.mountainOfGiftsRewards.has_value());
    const std::vector<ItemStack>& rewards = *response.mountainOfGiftsRewards;
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_TRUE(rewards[0].EqualWithAmount(ItemStack::Money(2))) << "step 1 first";
    EXPECT_TRUE(rewards[1].EqualWithAmount(ItemStack::WebTokens(1))) << "then step 0";
    ASSERT_TRUE(inventory.collectedAwards.has_value());
    EXPECT_EQ(inventory.collectedAwards->size(), 1u) << "the request's own list is back, without them";
}

TEST_F(GameAndGiftNodesTest, TimerGiftIsPaidOnlyOnceDue) {
    auto gift = MakeNode<ENodeTimerGift>(1);
    gift->duration = Duration::Hours(2);
    gift->award = {ItemStack::Money(5)};
    ExpeditionNodeProgress& record = Start(gift);
    gift->Interact(record, 0);
    EXPECT_EQ(record.c, 1);
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test; the text after the prefix is not compared.
    EXPECT_EQ(FailureOf([&] { Request(*gift, Args(0)); }).rfind("Will be ready at ", 0), 0u);
    EXPECT_EQ(money(), 0);
    world.AdvanceTime(Duration::Hours(2));
    EXPECT_TRUE(Request(*gift, Args(0)));
    EXPECT_EQ(money(), 5);
}

}  // namespace
}  // namespace tamrows::configs
