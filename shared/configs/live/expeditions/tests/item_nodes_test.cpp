/*
 * Checks four kinds of node: a sum over other nodes, a generator with cooldowns, a fuel-driven
 * producer and an item whose amount is the node's progress. Outcomes are forced rather than
 * played: exercise progress is a plain field, time is moved by hand, and the world's fuel rules
 * yield a chosen number of products. Results are judged by the node's record, its counts and the
 * player's balance.
 */
#include "shared/configs/live/expeditions/item_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_item_stacks.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeNode;

// An exercise whose progress and total are plain fields.
class Exercise : public ENodeCondition {
public:
    std::int32_t progress = 0;
    std::int32_t of = 5;
    std::int32_t total() const override { return of; }
    // Ignores the record, so a case sets progress by assigning the field. The using declaration
    // keeps the base overloads visible, which this override would otherwise hide.
    std::int32_t GetProgress(const ExpeditionNodeProgress*) const override { return progress; }
    using ExpeditionNode::GetProgress;
};

class ItemNodesTest : public ::testing::Test {
protected:
    CompleteNode Args(std::int32_t p) const {
        CompleteNode args;
        args.p = p;
        return args;
    }

    testing::NodeKindsWorld world;
};

TEST_F(ItemNodesTest, GroupSumAddsTheOffsetClampsAtZeroAndCapsAtTheLimit) {
    auto first = MakeNode<Exercise>(1);
    auto second = MakeNode<Exercise>(2);
    auto group = MakeNode<ENodeGroupSum>(3);
    group->exercises = {first, second};
    auto expedition = MakeExpedition(70, {first, second, group});
    world.expeditions().Start(*expedition);
    struct Case {
        std::int32_t offset, limit, firstProgress, secondProgress;
        std::int32_t progress, total;
    };
    // Each exercise totals 5. Offset -2 gives 1 + 0 - 2 = -1, raised to 0, out of 10 - 2 = 8.
    // Limit 4 cuts both the sum 5 + 2 = 7 and the total 10 down to 4. Offset 1 gives 6 out of 11,
    // as a limit of 0 means no cap.
    for (const Case c : {Case{-2, 0, 1, 0, 0, 8}, Case{0, 4, 5, 2, 4, 4}, Case{1, 0, 2, 3, 6, 11}}) {
        group->offset = c.offset;
        group->limit = c.limit;
        first->progress = c.firstProgress;
        second->progress = c.secondProgress;
        EXPECT_EQ(group->GetProgress(nullptr), c.progress) << c.offset << "/" << c.limit;
        EXPECT_EQ(group->total(), c.total) << c.offset << "/" << c.limit;
    }
    ASSERT_TRUE(group->GetExercises().has_value());
    EXPECT_EQ(group->GetExercises()->size(), 2u);
}

TEST_F(ItemNodesTest, EnergyGeneratorHandsOutEachEntryAfterItsCooldown) {
    auto generator = MakeNode<ENodeEnergyGenerator>(1);
    // Each entry pays as much money as its cooldown has minutes, so three claims add up to 10 + 20
    // + 30 = 60.
    for (std::int32_t minutes : {10, 20, 30}) generator->rewards.push_back({ItemStack::Money(minutes), korv::Duration::Minutes(minutes)});
    auto expedition = MakeExpedition(70, {generator});
    world.expeditions().Start(*expedition);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*generator);
    EXPECT_THROW(world.expeditions().CompleteNodeRequest(*generator), korv::AssertionException) << "entry 0 still cools";
    struct Claim {
        std::int32_t waitMinutes;
        bool completes;
    };
    for (const Claim claim : {Claim{10, false}, Claim{20, false}, Claim{30, true}}) {
        world.AdvanceTime(korv::Duration::Minutes(claim.waitMinutes));
        EXPECT_EQ(world.expeditions().CompleteNodeRequest(*generator), claim.completes) << claim.waitMinutes;
    }
    EXPECT_EQ(world.inventory.money(), 60);
    EXPECT_EQ(record.c, 3) << "the record stays";
    // An hour exceeds all three cooldowns, so the refusals below come from the list being used up,
    // not from waiting.
    world.AdvanceTime(korv::Duration::Hours(1));
    EXPECT_FALSE(generator->CanTakeReward(&record));
    bool completed = true;
    // Calls the node directly with the kept record; the refusal has to come before c moves past 3.
    EXPECT_THROW(generator->Complete(record, Args(0), completed), korv::AssertionException) << "a fourth claim";
    EXPECT_EQ(record.c, 3);
}

TEST_F(ItemNodesTest, FuelProductionPutsFuelInOrSpeedsUp) {
    auto fuel = MakeNode<ENodeFuelProduction>(1);
    fuel->fuel = ItemStack::Money(2);
    fuel->count = 3;
    auto expedition = MakeExpedition(70, {fuel});
    world.expeditions().Start(*expedition);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*fuel);

    // The argument -2 asks for a speed-up, which uses no fuel and makes no progress.
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*fuel, Args(-2)));
    EXPECT_EQ(world.fuelRules->speedups, 1);
    EXPECT_TRUE(world.fuelRules->addFuelCalls.empty()) << "no fuel used";
    EXPECT_EQ(record.p, 0);

    // The first fuel yields 2 of the 3 products needed, so the next call asks for 3 - 2 = 1, and
    // that one product completes the node.
    world.fuelRules->products = 2;
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*fuel, Args(-1)));
    EXPECT_EQ(record.p, 2);
    world.fuelRules->products = 1;
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*fuel, Args(0)));
    EXPECT_EQ(world.fuelRules->addFuelCalls, (std::vector<std::tuple<std::int32_t, std::int32_t>>{{-1, 3}, {0, 1}}))
        << "the fuel index and the products still needed";
    EXPECT_EQ(fuel->FuelEntries().size(), 1u);
    EXPECT_EQ(fuel->FuelEntries()[0].points, 1);
}

TEST_F(ItemNodesTest, ExpeditionItemAwardsAndPricesGoThroughTheNode) {
    // Awards and costs of expedition item stacks go through this handler, so it is installed
    // before the first stack is used.
    ExpeditionItemStackHandler::Install();
    auto item = MakeNode<ENodeExpeditionItem>(1);
    item->cashCost = 7;
    auto expedition = MakeExpedition(70, {item});
    testing::LoadedConfigs loaded{{expedition}};
    const ItemStack three = ItemStack::ExpeditionItem(*item, 3);

    TransactionInfo(&TransactionSource::Cheat).Award(three);
    EXPECT_EQ(item->GetNodeProgress(), nullptr) << "not running: nothing happens";
    EXPECT_EQ(SharedUtils::GetCashCost(three), 0) << "a node without a record";

    world.expeditions().Start(*expedition);
    // Starting the expedition does not yet give the node a record, and without one the cost stays
    // 0 despite cashCost.
    EXPECT_EQ(SharedUtils::GetCashCost(three), 0);
    TransactionInfo(&TransactionSource::Cheat).Award(three);
    ASSERT_NE(item->GetNodeProgress(), nullptr) << "a running expedition gets the node's record";
    EXPECT_EQ(item->GetNodeProgress()->p, 3);
    // With a record, the cost is 3 items at 7 cash each.
    EXPECT_EQ(SharedUtils::GetCashCost(three), 21);
    // Awards add to the record: 3 + 2 = 5.
    TransactionInfo(&TransactionSource::Cheat).Award(ItemStack::ExpeditionItem(*item, 2));
    EXPECT_EQ(item->GetProgress(item->GetNodeProgress()), 5);
}

}  // namespace
}  // namespace tamrows::configs
