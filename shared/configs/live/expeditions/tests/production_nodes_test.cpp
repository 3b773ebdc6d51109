/*
 * Drives four kinds of timed expedition node through their requests: production, multi craft,
 * multi production and need-resources. A test builds a node, starts it to get its progress record,
 * then alternates clock advances with requests and compares the record with the cash and money
 * balances. Request returns whether the node is now complete, and refusals are matched by their
 * message. The clock, the balances and the record carry over from one request to the next, so an
 * expected number depends on the steps above it; cash starts at 1000 and money at 0. The closing
 * tests call ExpeditionClosing directly with an end time of their own.
 */
#include "shared/configs/live/expeditions/production_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/tests/support/timed_nodes_world.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeExpedition;
using testing::MakeNode;

class ProductionNodesTest : public ::testing::Test, public testing::TimedNodesWorld {};

// Finished units wait in slots, so five hours at one hour per unit give min(5, 2) = 2 units and 2
// * 3 = 6 money. Here record.p counts the units collected and record.t is the moment from which
// the next unit is timed.
TEST_F(ProductionNodesTest, ProductionCollectsReadySlotsAndSpeedsUpOneUnitWhenNoneIsReady) {
    auto node = MakeNode<ENodeProduction>(1);
    node->slots = 2;
    node->duration = Duration::Hours(1);
    node->count = 4;
    node->extraReward = ItemStack::Money(3);
    ExpeditionNodeProgress& record = Start(node);

    world.AdvanceTime(Duration::Hours(5));
    EXPECT_FALSE(Request(*node, Args(0)));
    EXPECT_EQ(record.p, 2) << "two slots";
    EXPECT_EQ(record.t, Timestamp::Now()) << "full slots restart the clock at the collection";
    EXPECT_EQ(money(), 6) << "the extra reward per unit";

    world.AdvanceTime(Duration::Minutes(30));
    // Half an hour into a one-hour unit nothing is finished, so the request without cash is
    // refused and leaves p at 2. The same request with 40 cash brings in the one running unit and
    // restarts the clock.
    EXPECT_EQ(FailureOf([&] { Request(*node, Args(0)); }), "Nothing ready");
    testing::LoadedConfigs loaded{{global}};
    EXPECT_FALSE(Request(*node, Args(0, 40)));
    EXPECT_EQ(record.p, 3);
    EXPECT_EQ(record.t, Timestamp::Now());
    EXPECT_EQ(cash(), 960) << "the offered cash pays the 30 minutes left";

    // Ninety minutes cover one unit and half of another, but after three collected units the count
    // of 4 leaves just one, so this request completes the node.
    world.AdvanceTime(Duration::Minutes(90));
    EXPECT_TRUE(Request(*node, Args(0))) << "one unit left to make";
    EXPECT_EQ(record.p, 4);
}

// Starts a node with two buildings, each with its own queue of two crafts, and two recipes that
// cost 1 cash and take an hour. The products differ, 10 money for recipe 0 and 20 for recipe 1, so
// a change in the balance shows which recipe paid.
class MultiCraftTest : public ProductionNodesTest {
protected:
    void SetUp() override {
        node = MakeNode<ENodeMultiCraft>(1);
        node->buildings = {Ref(1), Ref(2)};
        node->queue = 2;
        for (std::int32_t money : {10, 20}) {
            MultiCraftRecipe recipe;
            recipe.price = {ItemStack::Cash(1)};
            recipe.product = ItemStack::Money(money);
            recipe.count = 3;
            recipe.duration = Duration::Hours(1);
            node->recipes.push_back(recipe);
        }
        record = &Start(node);
    }
    bool Queue(std::int32_t recipe, std::int32_t building = 1) { return Request(*node, Args(recipe, 0, Token(building))); }
    // The recipe index -1 selects collecting instead of queuing. A non-zero cash is an offer to
    // speed up and narrows the collection to the head of that building's queue.
    bool Collect(std::int32_t cash = 0, std::int32_t building = 1) { return Request(*node, Args(-1, cash, Token(building))); }

    std::shared_ptr<ENodeMultiCraft> node;
    ExpeditionNodeProgress* record = nullptr;
};

// The instant belongs to the recipe and not to the building: recipe 0 uses it up in building 1 and
// then gets none in building 2.
TEST_F(MultiCraftTest, FirstCraftIsInstantOnlyAtTheHeadAndTheNextRunsItsFullDuration) {
    Queue(0);
    Queue(0);
    EXPECT_EQ(cash(), 998);
    Collect();
    EXPECT_EQ(money(), 10) << "the first craft is ready at once, the second is not";
    world.AdvanceTime(Duration::Minutes(59));
    Collect();
    EXPECT_EQ(money(), 10) << "the second runs its full hour from the first's end";
    world.AdvanceTime(Duration::Minutes(1));
    Collect();
    EXPECT_EQ(money(), 20);

    // A first craft of recipe 1 queued behind a running craft gets no instant and finishes
    // nothing for free; it keeps its instant for when it heads a queue.
    Queue(0, 2);
    Queue(1, 2);
    Collect(0, 2);
    EXPECT_EQ(money(), 20) << "recipe 0 had its instant already";
    world.AdvanceTime(Duration::Hours(1));
    Collect(0, 2);
    EXPECT_EQ(money(), 30) << "the head only: recipe 1 runs its full hour";
    world.AdvanceTime(Duration::Minutes(59));
    Collect(0, 2);
    EXPECT_EQ(money(), 30);
    // Building 1 was emptied by the collection at the full hour, so this craft heads its queue and
    // takes the instant, although an earlier craft of recipe 1 still has a minute to run in
    // building 2. The balance goes from 30 to 30 + 20 = 50.
    Queue(1, 1);
    Collect(0, 1);
    EXPECT_EQ(money(), 50) << "recipe 1's instant at the head of an empty queue";
}

TEST_F(MultiCraftTest, RefusesUnknownBuildingsFullQueuesAndUsedUpRecipes) {
    node->recipes[0].count = 2;
    EXPECT_EQ(FailureOf([&] { Queue(0, 3); }), "Building does not exist");
    Queue(0);
    Queue(1);
    EXPECT_EQ(FailureOf([&] { Queue(1); }), "Queue full");
    // Building 2 holds one craft of two after this, so the refusal that follows comes from recipe
    // 0's count of 2, which is shared by both buildings, and not from a full queue.
    Queue(0, 2);
    EXPECT_EQ(FailureOf([&] { Queue(0, 2); }), "Limit reached") << "two of recipe 0 queued";
    EXPECT_EQ(node->GetCompletedAndInQueue(0), 2);
    // Recipe 0 is used up and recipe 1 has 3 - 1 = 2 crafts left at 1 cash each. The refused
    // requests count for nothing.
    EXPECT_EQ(node->GetRemainingCount(ItemStack::Cash(1)), 2) << "two crafts of recipe 1 left";
}

TEST_F(MultiCraftTest, CollectTakesEveryFinishedCraftWithoutCashAndOnlyTheHeadWithCash) {
    testing::LoadedConfigs loaded{{global}};
    for (MultiCraftRecipe& recipe : node->recipes) recipe.count = 2;
    for (const std::int32_t cash : {0, 5}) {
        // Each pass gets a building and a recipe of its own, so no queue or count carries over.
        // Two hours are enough for both crafts: the pass without cash earns 2 * 10 = 20, the pass
        // offering 5 cash earns 20 from the head alone.
        const std::int32_t building = cash == 0 ? 1 : 2;
        Queue(cash == 0 ? 0 : 1, building);
        Queue(cash == 0 ? 0 : 1, building);
        world.AdvanceTime(Duration::Hours(2));
        const std::int32_t before = money();
        // Read after queuing, so the price of the two crafts is already paid. The loop variable
        // hides the cash() helper, hence the explicit this.
        const std::int32_t cashBefore = this->cash();
        Collect(cash, building);
        const std::int32_t perCraft = cash == 0 ? 10 : 20;
        EXPECT_EQ(money() - before, cash == 0 ? 2 * perCraft : perCraft) << cash;
        EXPECT_EQ(this->cash(), cashBefore) << "a finished craft costs nothing to collect";
    }
    // The cash pass left its second craft in building 2. Taking it brings both recipes to their
    // count of 2, which completes the node.
    EXPECT_TRUE(Collect(0, 2)) << "every recipe collected twice";
}

TEST_F(MultiCraftTest, WithoutRecipesACollectCompletesTheNode) {
    auto empty = MakeNode<ENodeMultiCraft>(2);
    empty->buildings = {Ref(1)};
    auto other = MakeExpedition(71, {empty});
    world.expeditions().Start(*other);
    EXPECT_TRUE(Request(*empty, Args(-1, 0, Token(1))));
}

// In these requests p = 0 seeds the listed buildings for 2 cash each and p = 1 collects 7 money
// from each, while record->p counts collections towards the 4.
class MultiProductionTest : public ProductionNodesTest {
protected:
    void SetUp() override {
        node = MakeNode<ENodeMultiProduction>(1);
        node->producingBuildings = std::vector<SceneIdRef>{Ref(1), Ref(2)};
        node->cost = ItemStack::Cash(2);
        node->award = std::vector<ItemStack>{ItemStack::Money(7)};
        node->count = 4;
        node->duration = Duration::Hours(1);
        record = &Start(node);
    }
    CompleteNode ListArgs(std::int32_t p, std::vector<std::int32_t> ids, std::int32_t cash = 0) {
        CompleteNode args = Args(p, cash);
        MultiProductionList list;
        for (std::int32_t id : ids) list.tokens.push_back(Token(id));
        args.extra.Set(list);
        return args;
    }
    // Timers stand in the order of producingBuildings, so index 0 is building 1, and a null timer
    // means idle. The record must already hold a MultiProductionState, as it does after a
    // successful seeding request.
    const std::vector<Timestamp>& timers() { return record->x.TryGetPtr<MultiProductionState>()->progress; }

    std::shared_ptr<ENodeMultiProduction> node;
    ExpeditionNodeProgress* record = nullptr;
};

// A refused list changes nothing, even for entries ahead of the bad one: in {1, 2} building 1 is
// idle and comes first, yet it stays idle. A repeated building counts as busy at its second
// mention, so {1, 1} is refused as well.
TEST_F(MultiProductionTest, SeedingABusyBuildingFailsTheWholeRequest) {
    Request(*node, ListArgs(0, {2}));
    EXPECT_EQ(cash(), 998);
    EXPECT_EQ(FailureOf([&] { Request(*node, ListArgs(0, {1, 2})); }), "MultiProduction cannot be started for object 2");
    EXPECT_TRUE(timers()[0].IsNull()) << "the idle building was not started either";
    EXPECT_EQ(FailureOf([&] { Request(*node, ListArgs(0, {1, 1})); }), "MultiProduction cannot be started for object 1");
    EXPECT_EQ(node->GetInProgressCount(record), 1);
}

TEST_F(MultiProductionTest, CollectNeedsAFinishedOrASetTimerToSpeedUp) {
    testing::LoadedConfigs loaded{{global}};
    EXPECT_EQ(FailureOf([&] { Request(*node, ListArgs(1, {1}, 10)); }), "MultiProduction is not ready for object 1")
        << "an idle building has nothing to speed up";
    Request(*node, ListArgs(0, {1, 2}));
    EXPECT_EQ(FailureOf([&] { Request(*node, ListArgs(1, {1, 2}, 10)); }), "Can only speedup one object at a time");
    EXPECT_EQ(FailureOf([&] { Request(*node, ListArgs(1, {1})); }), "MultiProduction is not ready for object 1");
    Request(*node, ListArgs(1, {1}, 60));
    EXPECT_EQ(record->p, 1);
    EXPECT_EQ(money(), 7);
    world.AdvanceTime(Duration::Hours(1));
    Request(*node, ListArgs(1, {2}));
    EXPECT_EQ(money(), 14);
    // Of the count of 4, two units are collected and two remain, at 2 cash each.
    EXPECT_EQ(node->GetRemainingCount(ItemStack::Cash(1)), 4) << "two collections left at 2 cash";
}

TEST_F(MultiProductionTest, ClosingPaysOnlyTheBuildingsFinishedByTheEndTime) {
    Request(*node, ListArgs(0, {1}));
    world.AdvanceTime(Duration::Minutes(30));
    Request(*node, ListArgs(0, {2}));
    // Counted from the first seeding, building 1 finishes at 60 minutes, building 2 at 90, and the
    // end falls at 30 + 45 = 75. The clock itself stands at 30, so closing must judge by the end
    // it is given. It clears the timer it pays but leaves p alone.
    const Timestamp end = Timestamp::Now() + Duration::Minutes(45);
    node->ExpeditionClosing(record, false, end, nullptr);
    EXPECT_EQ(money(), 7);
    EXPECT_TRUE(timers()[0].IsNull());
    EXPECT_FALSE(timers()[1].IsNull());
    EXPECT_EQ(record->p, 0);
}

// Need-resources ---------------------------------------------------------------------------------

ENodeResourceStep Step(std::vector<ItemStack> resources, std::int32_t reward, Duration duration = Duration::Zero) {
    ENodeResourceStep step;
    step.resources = std::move(resources);
    step.rewards = {ItemStack::Money(reward)};
    step.duration = duration;
    return step;
}

// The request carries a bit per resource stack, and record.c keeps the union of the bits
// delivered. Sending 3 after 1 charges just the 10, and sending 3 again charges nothing. The final
// 6 omits bit 0, but the union is 7, so the step completes with 1000 - 1 - 10 - 100 = 889 cash
// left.
TEST_F(ProductionNodesTest, NeedResourcesPiecewiseSpendsEachNewlyDeliveredStackOnce) {
    auto node = MakeNode<ENodeNeedResources>(1);
    node->SetSteps({Step({ItemStack::Cash(1), ItemStack::Cash(10), ItemStack::Cash(100)}, 5)});
    ExpeditionNodeProgress& record = Start(node);
    struct Delivery {
        std::int32_t bits, cashLeft, delivered;
        bool completes;
    };
    for (const Delivery d : {Delivery{1, 999, 1, false}, Delivery{3, 989, 3, false}, Delivery{3, 989, 3, false},
                             Delivery{6, 889, 0, true}}) {
        EXPECT_EQ(Request(*node, Args(d.bits)), d.completes) << d.bits;
        EXPECT_EQ(cash(), d.cashLeft) << d.bits;
        if (!d.completes) {
            EXPECT_EQ(record.c, d.delivered) << d.bits;
        }
    }
    EXPECT_EQ(money(), 5);
}

// With this skin, 0 pays for and queues a craft and -1 finishes what is due. The first craft sets
// record.t to its end time, an hour ahead, and the other two wait in record.c. Three hours are
// exactly three crafts back to back.
TEST_F(ProductionNodesTest, NeedResourcesCraftScreenQueuesCraftsAndFinishesThemInOneRequest) {
    auto node = MakeNode<ENodeNeedResources>(1);
    node->skin = NeedResourcesSkin::CraftScreen;
    node->repeatCount = 3;
    node->SetSteps({Step({ItemStack::Cash(1)}, 5, Duration::Hours(1))});
    ExpeditionNodeProgress& record = Start(node);
    EXPECT_EQ(FailureOf([&] { Request(*node, Args(-1)); }), "Unable to finish resources timer");
    const Timestamp first = Timestamp::Now();
    for (std::int32_t i = 0; i < 3; ++i) Request(*node, Args(0));
    EXPECT_EQ(record.c, 2);
    EXPECT_EQ(record.t, first + Duration::Hours(1));
    EXPECT_EQ(node->GetRemainingCount(ItemStack::Cash(1)), 0) << "every step is paid";
    world.AdvanceTime(Duration::Hours(3));
    EXPECT_TRUE(Request(*node, Args(-1)));
    EXPECT_EQ(money(), 15) << "the step paid three times";
    EXPECT_EQ(record.p, 3);
    EXPECT_EQ(record.c, 0);
    EXPECT_TRUE(record.t.IsNull());
}

// Five steps come from two entries: the first runs once and the last four times, so the cost is 1
// + 4 * 10 = 41 cash. The argument 1 is the bit of the step's single resource.
TEST_F(ProductionNodesTest, NeedResourcesRepeatsTheLastStepUpToTheRepeatCount) {
    auto node = MakeNode<ENodeNeedResources>(1);
    node->repeatCount = 5;
    node->SetSteps({Step({ItemStack::Cash(1)}, 1), Step({ItemStack::Cash(10)}, 2)});
    Start(node);
    EXPECT_EQ(node->stepCount(), 5);
    EXPECT_EQ(node->total(), 5);
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(Request(*node, Args(1)), i == 4) << i;
    EXPECT_EQ(cash(), 1000 - 1 - 4 * 10);
    EXPECT_EQ(money(), 1 + 4 * 2);
}

// The end time is inclusive: an hour-long production pays at exactly one hour and not at 59
// minutes. The first closing leaves the production in place, which is why the second can still pay
// it.
TEST_F(ProductionNodesTest, NeedResourcesClosingPaysOnlyAProductionFinishedByTheEnd) {
    auto node = MakeNode<ENodeNeedResources>(1);
    node->SetSteps({Step({ItemStack::Cash(1)}, 5, Duration::Hours(1))});
    ExpeditionNodeProgress& record = Start(node);
    Request(*node, Args(1));
    node->ExpeditionClosing(&record, false, Timestamp::Now() + Duration::Minutes(59), nullptr);
    EXPECT_EQ(money(), 0);
    node->ExpeditionClosing(&record, false, Timestamp::Now() + Duration::Hours(1), nullptr);
    EXPECT_EQ(money(), 5);
}

}  // namespace
}  // namespace tamrows::configs
