/*
 * Checks expedition nodes that wait on a timer or count events: social bonus, spending in time,
 * clothes patterns, decor recharges, fuel production and recipe starts. A test puts nodes into an
 * expedition, starts it, and calls StartNode for the progress record, whose p holds the count.
 * Events are then delivered through the expeditions module, and the test reads p or asks for
 * completion. Starting a node can already fill its count from the profile, so owned patterns and
 * running recipes have to be in place before StartNode.
 */
#include "shared/configs/live/expeditions/timer_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeItem;
using testing::MakeNode;

class TimerNodesTest : public ::testing::Test {
protected:
    // Runs the node in an expedition of its own (not started).
    void Run(const std::shared_ptr<ExpeditionNode>& node) {
        // Ids run 70, 71 and so on with the size of the list, so several runs in one test get
        // different ids. The list also keeps the expeditions alive until the test ends.
        expeditions.push_back(MakeExpedition(70 + static_cast<std::int32_t>(expeditions.size()), {node}));
        world.expeditions().Start(*expeditions.back());
    }
    static Inventory::ItemStackSpending Spending(const ItemStack& stack) {
        return {TransactionInfo(&TransactionSource::ClearObstacle), stack};
    }

    testing::NodeKindsWorld world;
    std::vector<std::shared_ptr<ExpeditionData>> expeditions;
};

TEST_F(TimerNodesTest, SocialBonusPaysANonZeroRewardWithoutWaitingForTheTimer) {
    struct Case {
        std::int32_t amount;
        std::size_t awards;
    };
    for (const Case c : {Case{0, 0}, Case{5, 1}}) {
        auto node = MakeNode<ENodeSocialBonus>(1);
        // The clock is not advanced in this test, so completing a node that lasts a day shows that
        // the timer is not waited for.
        node->duration = korv::Duration::DAY;
        node->reward = ItemStack::Money(c.amount);
        Run(node);
        // Drops whatever the start recorded, so the count below covers the completion alone: no
        // entry for a reward of 0, one for a reward of 5.
        world.changes().clear();
        EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node)) << c.amount;
        ASSERT_EQ(world.changes().size(), c.awards) << c.amount;
        if (c.awards) {
            EXPECT_EQ(world.changes()[0].source, "Quest");
            EXPECT_TRUE(world.changes()[0].stack.EqualWithAmount(ItemStack::Money(5)));
        }
    }

    ENodeSocialBonus node;
    node.fbIcon = std::make_shared<Icon>();
    node.vkIcon = std::make_shared<Icon>();
    EXPECT_EQ(node.defaultIcon(), node.fbIcon);
    // The segment follows the login country in the profile, so this assignment changes the default
    // icon without touching the node.
    world.Module<Status>().loginCountry = Country::RU;
    EXPECT_TRUE(ENodeSocialBonus::IsRuSegment());
    EXPECT_EQ(node.defaultIcon(), node.vkIcon);
    EXPECT_EQ(node.defaultDisplayName(), "Подписка на ФБ группу");
}

TEST_F(TimerNodesTest, SpendInTimeCountsUnitsOfTheCountedStackMadeWholeAtRandom) {
    auto node = MakeNode<ENodeSpendInTime>(1);
    node->countedItem = ItemStack::Money(10);
    // The count is far above what a delivery adds, so the node stays open while p is sampled.
    node->count = 1000;
    Run(node);
    ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 64; ++i) {
        // Resetting p makes each round show one delivery: 25 coins at 10 per unit are 2.5 units,
        // stored as 2 or 3.
        record.p = 0;
        world.expeditions().Deliver(Spending(ItemStack::Money(25)));
        EXPECT_TRUE(record.p == 2 || record.p == 3) << record.p;
        seen.insert(record.p);
    }
    EXPECT_EQ(seen.size(), 2u) << "2.5 units are 2 or 3";

    record.p = 0;
    world.expeditions().Deliver(Spending(ItemStack::Cash(25)));
    EXPECT_EQ(record.p, 0) << "another kind of stack";
    auto cave = MakeItem<RegularSceneData>(40, "cave");
    // The filter is set on the node while it runs and applies from the next delivery on.
    node->onlyOnScenes = std::vector<std::shared_ptr<SceneData>>{cave};
    world.expeditions().Deliver(Spending(ItemStack::Money(30)));
    EXPECT_EQ(record.p, 0) << "outside the listed scenes";
    world.scenes.current = cave;
    // 30 coins are exactly 3 units, so no rounding takes place and the result can be compared with
    // a single number.
    world.expeditions().Deliver(Spending(ItemStack::Money(30)));
    EXPECT_EQ(record.p, 3);
    EXPECT_EQ(node->GetProgress(), 3);
    // Given a null record the progress is 0, while the call without arguments finds the node's own
    // record and returns 3.
    EXPECT_EQ(node->GetProgress(nullptr), 0);
}

TEST_F(TimerNodesTest, InvertedSpendInTimeCompletesAfterItsWaitWhileBelowTheCount) {
    auto node = MakeNode<ENodeSpendInTime>(1);
    node->countedItem = ItemStack::Money(1);
    node->count = 5;
    node->inverse = true;
    node->canCompleteAfter = korv::Duration::DAY;
    Run(node);
    // An inverted node succeeds by staying under its count. 4 is the highest value still below 5,
    // so the wait is the one thing that holds completion back.
    world.expeditions().StartNode(*node).p = 4;
    EXPECT_FALSE(world.expeditions().CompleteNodeRequest(*node)) << "too early: open, no error";
    // The extra Duration(1) puts the clock past the full day, so the result does not depend on how
    // the exact boundary is treated.
    world.AdvanceTime(korv::Duration::DAY + korv::Duration(1));
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*node));
    EXPECT_EQ(ENodeSpendInTime().validate(), std::nullopt);
    ENodeSpendInTime none;
    none.count = 0;
    EXPECT_EQ(none.validate(), "Количество равно 0");
}

TEST_F(TimerNodesTest, CountersFilterTheirEventsAndStartFromWhatIsAlreadyThere) {
    auto hat = MakeItem<ClothingData>(31, "hat");
    auto coat = MakeItem<ClothingData>(32, "coat");
    // Ownership has to be set before StartNode, which takes the first count from it. The owned hat
    // gives 1, enough to complete the node with its default count.
    world.Module<testing::RoleplayingStandIn>().patterns = {hat.get()};
    auto owned = MakeNode<ENodePurchaseClothesPattern>(1);
    owned->pattern = hat;
    Run(owned);
    EXPECT_EQ(world.expeditions().StartNode(*owned).p, 1) << "the pattern is owned already";
    EXPECT_TRUE(world.expeditions().CompleteNodeRequest(*owned));

    auto pattern = MakeNode<ENodePurchaseClothesPattern>(1);
    pattern->pattern = coat;
    // A node with no pattern counts every pattern purchase; anyFuel below does the same for fuel,
    // having no recipe.
    auto anyPattern = MakeNode<ENodePurchaseClothesPattern>(2);
    auto recharge = MakeNode<ENodeRechargeDecor>(3);
    auto fuel = std::make_shared<FuelProductionData>();
    auto fuelNode = MakeNode<ENodeStartFuelProduction>(4);
    fuelNode->recipe = fuel;
    auto anyFuel = MakeNode<ENodeStartFuelProduction>(5);
    // Counts these events cannot reach, so every record stays while they arrive.
    pattern->count = anyPattern->count = recharge->count = fuelNode->count = anyFuel->count = 5;
    expeditions.push_back(MakeExpedition(90, {pattern, anyPattern, recharge, fuelNode, anyFuel}));
    world.expeditions().Start(*expeditions.back());
    // The order here must match the two expectation arrays, which are compared by index.
    ExpeditionNodeProgress* records[] = {&world.expeditions().StartNode(*pattern), &world.expeditions().StartNode(*anyPattern),
                                         &world.expeditions().StartNode(*recharge), &world.expeditions().StartNode(*fuelNode),
                                         &world.expeditions().StartNode(*anyFuel)};
    // Both fuel objects are default-made, so nothing in their contents tells them apart; the node
    // has to recognise its recipe by identity.
    FuelProductionData otherFuel;
    world.expeditions().Deliver(PurchasePatternEvent{hat.get()});
    world.expeditions().Deliver(DecorRechargeEvent{});
    world.expeditions().Deliver(otherFuel);
    // The hat, the recharge and the foreign fuel raise the two unfiltered nodes and the recharge
    // node. The nodes set to coat and to fuel stay at 0.
    const std::int32_t afterOthers[] = {0, 1, 1, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i]->p, afterOthers[i]) << i;
    world.expeditions().Deliver(PurchasePatternEvent{coat.get()});
    world.expeditions().Deliver(*fuel);
    // Counts carry on from the previous step: the coat adds 1 to both pattern nodes, the fuel adds
    // 1 to both fuel nodes, and recharge stays at 1.
    const std::int32_t afterOwn[] = {1, 2, 1, 1, 2};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i]->p, afterOwn[i]) << i;
}

TEST_F(TimerNodesTest, StartRecipesCountsTheRecipesRunningInItsCollection) {
    auto collection = MakeItem<RecipeCollection>(50, "bakery recipes");
    auto other = MakeItem<RecipeCollection>(51, "other recipes");
    auto bread = testing::MakeComponent<RecipeData>(3, "bread");
    bread->owner = collection.get();
    auto cake = testing::MakeComponent<RecipeData>(4, "cake");
    cake->owner = collection.get();
    const auto building = [](std::int32_t id, const std::shared_ptr<RecipeCollection>& recipes) {
        auto data = MakeItem<FarmBuildingData>(id);
        // The recipes field is written through its config description, which works on the
        // RecipesBuildingData part of the building; hence the cast.
        korv::ConfigType::Of<RecipesBuildingData>().FindField("recipes")->set(
            static_cast<RecipesBuildingData*>(data.get()),
            korv::ConfigValueTraits<std::shared_ptr<RecipeCollection>>::Get(recipes));
        return data;
    };
    auto field = building(52, collection);
    auto otherField = building(53, other);
    auto bakery = building(54, collection);
    // Buildings hold just a recipe's file id, so it has meaning only together with the building's
    // collection. The third field has bread's id but uses the other collection and must not count.
    world.Module<testing::FarmRecipesStandIn>().farmFields = {
        {field.get(), bread->fileId}, {field.get(), cake->fileId}, {otherField.get(), bread->fileId}};
    // In the bakery's list the None entry and the cake are passed over and bread counts once. With
    // the one matching field that makes the initial 2.
    world.Module<testing::CraftRecipesStandIn>().buildings = {
        {bakery.get(), {korv::FileId::None, cake->fileId, bread->fileId}}, {otherField.get(), {bread->fileId}}};

    struct Case {
        bool includeAlreadyRunning;
        std::int32_t initial;
    };
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        auto node = MakeNode<ENodeStartRecipes>(1);
        node->recipe = bread;
        node->count = 10;
        node->includeAlreadyRunning = c.includeAlreadyRunning;
        Run(node);
        ExpeditionNodeProgress& record = world.expeditions().StartNode(*node);
        EXPECT_EQ(record.p, c.initial) << "one field and one queued craft";
        // The cake belongs to the same collection but is not the node's recipe, so of these two
        // events only bread adds 1: 2 becomes 3, and 0 becomes 1.
        world.expeditions().Deliver(RecipeStartEvent{cake.get()});
        world.expeditions().Deliver(RecipeStartEvent{bread.get()});
        EXPECT_EQ(record.p, c.initial + 1);
    }
    // A node without a recipe is reported by validate, and its initial count is still a plain 0.
    ENodeStartRecipes none;
    EXPECT_EQ(none.validate(), "Нет рецепта");
    EXPECT_EQ(none.GetInitialCount(), 0);
}

}  // namespace
}  // namespace tamrows::configs
