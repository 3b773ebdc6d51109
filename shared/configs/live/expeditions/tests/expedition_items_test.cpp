/*
 * Checks that a producing node works as a stock of items which can be counted, spent and shown,
 * both directly through ExpeditionUtils and through the inventory, stack and requirement layers.
 * The fixture builds, loads and starts one expedition; the tests then move node state through the
 * module and read the effect back. Stock is what the producer's record holds in p less what has
 * been spent in eic, so a test that needs stock first calls StartNode and sets p. Once the
 * producer is completed, that limit no longer applies.
 */
#include <gtest/gtest.h>

#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/configs/live/expeditions/expedition_item_stacks.h"
#include "shared/configs/live/expeditions/expedition_requirements.h"
#include "shared/configs/live/expeditions/expedition_utils.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using testing::MakeExpedition;
using testing::MakeNode;
using testing::RecordingLogger;

// One expedition: a producer with an item (named "Shell", overproduce 2), two consumers needing 3
// and 4, and a node that produces nothing; loaded, running, the producer started.
class ExpeditionItemsTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the nodes are already part of the loaded
    // expedition when their items and needs are filled in. Starting the expedition leaves the
    // producer without a record; a test that needs one calls StartNode itself.
    ExpeditionItemsTest() {
        producer->item.icon = std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        producer->item.name = korv::localization::Lkey<>(std::optional<std::string>("item.shell"), "Shell");
        producer->item.overproduce = 2;
        first->need = 3;
        second->need = 4;
        // The inventory test fetches this handler through GetStackHandler, so it has to be in
        // place before a test body runs.
        ExpeditionItemStackHandler::Install();
        module.Start(*expedition);
    }
    // The current logger is global state: a RecordingLogger set by one test would otherwise stay
    // in place for the next.
    ~ExpeditionItemsTest() override { korv::Logger::SetCurrent(nullptr); }

    // Members are initialised in declaration order, so the nodes must stay above the expedition
    // that lists them, the expedition above loaded, and world above the reference into it.
    std::shared_ptr<testing::TestProducer> producer = MakeNode<testing::TestProducer>(1, "Beach - Shells");
    std::shared_ptr<testing::TestConsumer> first = MakeNode<testing::TestConsumer>(2);
    std::shared_ptr<testing::TestConsumer> second = MakeNode<testing::TestConsumer>(3);
    std::shared_ptr<ENodeTimer> plain = MakeNode<ENodeTimer>(4);
    std::shared_ptr<ExpeditionData> expedition = MakeExpedition(70, {producer, first, second, plain});
    testing::LoadedConfigs loaded{{expedition}};
    testing::ExpeditionWorld world;
    testing::ExpeditionStandIn& module = world.expeditions;
};

TEST_F(ExpeditionItemsTest, SpendingConsumesStockAndRefusesShortStock) {
    ExpeditionNodeProgress& record = module.StartNode(*producer);
    record.p = 5;
    ExpeditionUtils::SpendExpeditionItem(producer.get(), 0);
    ExpeditionUtils::SpendExpeditionItem(nullptr, 3);
    EXPECT_EQ(record.eic, 0) << "nothing for 0 or a null producer";
    ExpeditionUtils::SpendExpeditionItem(producer.get(), 3);
    EXPECT_EQ(record.eic, 3);
    // 5 produced less 3 spent leaves 2. The stock decides here, not the 1 passed in; the second
    // argument comes into play in the completed case below.
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionitemCount(producer.get(), 1), 2);
    try {
        ExpeditionUtils::SpendExpeditionItem(producer.get(), 3);
        FAIL() << "spent beyond the stock";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Not enough expedition items from Beach - Shells");
    }
    // The refused spend must leave eic at 3, since the stock check comes before the record is
    // changed.
    EXPECT_EQ(record.eic, 3);
    module.ExternalCompleteNode(*producer);
    // Completion lifts the stock check: 1000 is far above the 5 produced, yet nothing is thrown,
    // and the count simply returns the 6 asked for.
    ExpeditionUtils::SpendExpeditionItem(producer.get(), 1000);
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionitemCount(producer.get(), 6), 6) << "completed: any amount";
}

TEST_F(ExpeditionItemsTest, CompletedProducerOwesTheOpenNeedsPlusOverproduce) {
    module.ExternalCompleteNode(*producer);
    // With -1 there is no amount to echo back, so the count is worked out from the consumers still
    // open: 3 + 4, plus the overproduce of 2, gives 9. Completing the first consumer drops its 3
    // and leaves 6.
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionitemCount(producer.get(), -1), 3 + 4 + 2);
    module.ExternalCompleteNode(*first);
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionitemCount(producer.get(), -1), 4 + 2);
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionItemConsumers(*plain), 0) << "not a producer";
}

// Separates the two failures of a spend: short stock throws and logs nothing, while enough stock
// without a record to book it on logs an error and does not throw.
TEST_F(ExpeditionItemsTest, ProducerWithoutRecordLogsAndSpendsNothing) {
    auto logger = std::make_shared<RecordingLogger>();
    korv::Logger::SetCurrent(logger);
    // Locked: no stock at all.
    producer->parents = {plain};
    EXPECT_EQ(ExpeditionUtils::GetRemainingExpeditionitemCount(producer.get(), 1), 0);
    EXPECT_THROW(ExpeditionUtils::SpendExpeditionItem(producer.get(), 1), korv::InvalidOperationException);
    producer->parents.clear();
    // Unlocked without a record: a production of 0 is short; the stand-in's rule gives none.
    EXPECT_THROW(ExpeditionUtils::SpendExpeditionItem(producer.get(), 1), korv::InvalidOperationException);
    EXPECT_TRUE(logger->errors.empty());
    // A producer whose production needs no record.
    struct RecordlessProducer : testing::TestProducer {
        // Ignores the record and reports 5, so a spend of 2 passes the stock check and reaches the
        // step that needs a record.
        std::int32_t GetProgress(const ExpeditionNodeProgress*) const override { return 5; }
    };
    auto recordless = MakeNode<RecordlessProducer>(5);
    auto other = MakeExpedition(71, {recordless});
    module.Start(*other);
    ExpeditionUtils::SpendExpeditionItem(recordless.get(), 2);
    ASSERT_EQ(logger->errors.size(), 1u);
    EXPECT_EQ(logger->errors[0], "ExpeditionNode producer does not have state for SpendExpeditionItem");
    // The failed spend must not create a record as a side effect.
    EXPECT_EQ(recordless->GetNodeProgress(), nullptr);
}

TEST_F(ExpeditionItemsTest, InventoryCountsAndSpendsThroughTheProducer) {
    ExpeditionNodeProgress& record = module.StartNode(*producer);
    record.p = 4;
    const ItemStack stack = ItemStack::ExpeditionItem(*producer, 3);
    EXPECT_EQ(stack.expeditionItemNode(), producer);
    EXPECT_EQ(ItemStack::ExpeditionItem(*producer, 1).expeditionItemNode().get(), producer.get());
    // No loaded node has the id 99, so the lookup gives null, whereas asking a stack of another
    // type for its node is a misuse and throws.
    EXPECT_EQ(ItemStack(StackType::ExpeditionItem, 1, static_cast<korv::ItemId>(99), 1).expeditionItemNode(), nullptr);
    EXPECT_THROW(ItemStack::Money(1).expeditionItemNode(), korv::ArgumentException);
    Inventory inventory;
    // Count reports the producer's stock of 4, not the amount of 3 carried by the stack.
    EXPECT_EQ(inventory.Count(stack), 4);
    std::int32_t after = 0;
    Inventory::GetStackHandler(StackType::ExpeditionItem)->Spend(stack, TransactionInfo(), after);
    EXPECT_EQ(record.eic, 3);
    // The handler hands back the stock left after the spend: 4 - 3 = 1.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(inventory.Count(stack), 1);
    // Items of this type come only from the producer's progress, so the handler declines to award
    // them.
    EXPECT_FALSE(Inventory::GetStackHandler(StackType::ExpeditionItem)->Award(stack, TransactionInfo(), after));
}

TEST_F(ExpeditionItemsTest, StacksShowTheProducersItem) {
    const ItemStack stack = ItemStack::ExpeditionItem(*producer, 1);
    EXPECT_EQ(ItemStackExtensions::GetIcon(stack), producer->item.icon);
    EXPECT_EQ(ItemStackExtensions::GetName(stack).key(), "item.shell");
    EXPECT_EQ(SharedUtils::GetDebugName(stack), producer->displayName());
    const ItemStack plainStack = ItemStack::ExpeditionItem(*plain, 1);
    // A node without an item still makes a valid stack; it gets a null icon and a name without a
    // key instead of an error.
    EXPECT_EQ(ItemStackExtensions::GetIcon(plainStack), nullptr);
    EXPECT_FALSE(ItemStackExtensions::GetName(plainStack).key().has_value());
    const ItemStack missing(StackType::ExpeditionItem, 1, static_cast<korv::ItemId>(99), 1);
    // The id matches no node, so there is no display name to use and a fixed text takes its place.
    EXPECT_EQ(SharedUtils::GetDebugName(missing), "Expedition Item");
}

TEST_F(ExpeditionItemsTest, SharedUtilsAppendItemsAndRequireCompletion) {
    const std::vector<ItemStack> list{ItemStack::Money(5)};
    EXPECT_EQ(SharedUtils::AppendExpeditionItem(list, producer.get(), 2),
              (std::vector<ItemStack>{ItemStack::Money(5), ItemStack::ExpeditionItem(*producer, 2)}));
    // The amount is checked on its own, so the test does not depend on whether stack equality
    // compares amounts.
    EXPECT_EQ(SharedUtils::AppendExpeditionItem(list, producer.get(), 2).back().amount, 2);
    testing::TestProducer empty;
    // A producer with no item set up adds nothing, just like a null one, so callers can append
    // without checking first.
    EXPECT_EQ(SharedUtils::AppendExpeditionItem(list, &empty, 2), list);
    EXPECT_EQ(SharedUtils::AppendExpeditionItem(list, nullptr, 2), list);

    // Null stands for "no prerequisite" and therefore counts as completed; ThrowIfNotCompleted
    // follows the same rule.
    EXPECT_TRUE(SharedUtils::IsCompleted(nullptr));
    EXPECT_FALSE(SharedUtils::IsCompleted(first.get()));
    EXPECT_NO_THROW(SharedUtils::ThrowIfNotCompleted(nullptr));
    EXPECT_THROW(SharedUtils::ThrowIfNotCompleted(first.get()), PrerequisitesException);
    module.ExternalCompleteNode(*first);
    EXPECT_NO_THROW(SharedUtils::ThrowIfNotCompleted(first.get()));
}

TEST_F(ExpeditionItemsTest, ExpeditionRequirementsBlockUntilCompletedOrUnlocked) {
    second->parents = {first};
    EXPECT_TRUE(Requirement::ExpeditionNode(nullptr, false).met());
    EXPECT_TRUE(Requirement::ExpeditionNode(nullptr, true).met());
    // The flag picks the condition: false asks for the node to be completed, true only for it to
    // be unlocked. Each has its own requirement type.
    const Requirement done = Requirement::ExpeditionNode(second.get(), false);
    const Requirement start = Requirement::ExpeditionNode(second.get(), true);
    EXPECT_EQ(&done.type(), &RequirementType::Expedition);
    EXPECT_EQ(&start.type(), &RequirementType::ExpeditionStart);
    EXPECT_EQ(done.target.As<ExpeditionNode>(), second.get());
    EXPECT_EQ(done.type().typeOrder(), 1);
    EXPECT_TRUE(Requirement::ExpeditionNode(first.get(), true).met()) << "no parents: unlocked";
    module.ExternalCompleteNode(*first);
    // Completing first unlocks second, which meets the start requirement while the completion
    // requirement still blocks.
    EXPECT_TRUE(Requirement::ExpeditionNode(second.get(), true).met());
    EXPECT_FALSE(Requirement::ExpeditionNode(second.get(), false).met());
    module.ExternalCompleteNode(*second);
    EXPECT_TRUE(Requirement::ExpeditionNode(second.get(), false).met());
}

TEST_F(ExpeditionItemsTest, RemainingItemsOfAList) {
    const std::vector<ItemStack> list{ItemStack::Money(5), ItemStack::ExpeditionItem(*producer, 2),
                                      ItemStack::ExpeditionItem(*plain, 1)};
    // The money stack is skipped, and each item stack yields its amount times the second argument:
    // 2 * 3 = 6 for the producer and 1 * 3 = 3 for the plain node. The producer has no record
    // here, so these figures are not capped by stock.
    const auto remaining = ExpeditionUtils::GetRemainingExpeditionItems(list, 3);
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(remaining[0].first, producer.get());
    EXPECT_EQ(remaining[0].second, 6);
    EXPECT_EQ(remaining[1].first, plain.get());
    EXPECT_EQ(remaining[1].second, 3);
    EXPECT_TRUE(ExpeditionUtils::GetRemainingExpeditionItems({}, 3).empty());
}

}  // namespace
}  // namespace tamrows::configs
