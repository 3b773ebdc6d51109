/*
 * Drives the expedition and node requests through a small game world and checks the resulting
 * state, the failure texts and the statistics events. Each test builds its own world, adds
 * expeditions made of a few nodes and sends requests in the order a player would. Configs are
 * often edited after they were added, and the module sees the edit because both sides share the
 * instance. Taking events also removes them, so a later count covers only what happened since the
 * last take of that name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/modules/expeditions/tests/support/expedition_module_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::ExpeditionAccessibility;
using configs::ExpeditionState;
using configs::ItemStack;
using configs::NodeState;
using configs::testing::FailureOf;
using korv::Duration;
using korv::Timestamp;

// The file id is the node's identity within its expedition, so two expeditions in one test can
// both use id 1.
std::shared_ptr<configs::ENodeFinishExpedition> Finish(std::int32_t fileId) {
    return MakeNode<configs::ENodeFinishExpedition>(fileId, "finish");
}

// Follows two expeditions that differ only in their shut-down timer, from start to the stored
// completion time.
TEST(ExpeditionLifeCycle, AZeroTimerFinishesAtOnceAndATimerAtItsOwnTimeOnClose) {
    ExpeditionModuleWorld world;
    Expedition& module = world.expeditions();
    auto quick = world.Add(700, {Finish(1)});
    auto slow = world.Add(701, {Finish(1)});
    slow->shutDownTimer = Duration::Hours(1);

    world.Start(quick);
    EXPECT_EQ(module.GetExpeditionState(*quick), ExpeditionState::Active);
    EXPECT_EQ(world.TakeEvents("ExpeditionStart").size(), 1u);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(quick);
    EXPECT_EQ(module.GetExpeditionState(*quick), ExpeditionState::Finished);
    // The world's clock has not moved yet, so the completion time equals the start time exactly.
    EXPECT_EQ(module.completed[quick], ScenesWorld::kStart);
    EXPECT_EQ(world.TakeEvents("ExpeditionClose").size(), 1u);
    // The doubled word is the fixed prefix followed by the config's name, which is "expedition" in
    // this world.
    EXPECT_EQ(FailureOf([&] { world.Start(quick); }), "Expedition expedition already completed");

    world.Start(slow);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(slow);
    EXPECT_EQ(module.GetExpeditionState(*slow), ExpeditionState::DeactivatingTimer);
    EXPECT_EQ(world.TakeEvents("ExpeditionTimerStarted").size(), 1u);
    const Timestamp closeTime = ScenesWorld::kStart + Duration::Hours(1);
    EXPECT_EQ(module.GetExpeditionProgress(*slow)->closeTimer, closeTime);
    // Half of the hour has gone. The second complete request returns because a timer is set, and
    // the close request returns because its time has not passed.
    world.profile->AdvanceTime(Duration::Minutes(30));
    world.ExpeditionRequest<Expedition::CompleteExpedition>(slow);
    world.ExpeditionRequest<Expedition::CloseExpedition>(slow);
    EXPECT_EQ(module.GetExpeditionState(*slow), ExpeditionState::DeactivatingTimer) << "neither restarts nor closes early";
    EXPECT_EQ(module.GetExpeditionProgress(*slow)->closeTimer, closeTime);
    EXPECT_TRUE(world.TakeEvents("ExpeditionClose").empty());

    // The clock now stands two and a half hours after the start, an hour and a half past the close
    // time, so a completion time taken from the clock would fail the check below.
    world.profile->AdvanceTime(Duration::Hours(2));
    world.ExpeditionRequest<Expedition::CloseExpedition>(slow);
    EXPECT_EQ(module.GetExpeditionState(*slow), ExpeditionState::Finished);
    EXPECT_EQ(module.completed[slow], closeTime) << "completed at the close time, not at the close request";
    EXPECT_EQ(world.TakeEvents("ExpeditionClose").size(), 1u);
}

// Removes one obstacle after another from the same expedition, so each message shows which check
// comes first among those still failing.
TEST(ExpeditionLifeCycle, StartAndCompleteRefuseInTheirOrder) {
    ExpeditionModuleWorld world;
    auto gate = Finish(1);
    auto gated = world.Add(702, {gate});
    auto other = world.Add(703, {Finish(1)});
    other->activatesAfter = gate;
    // The expedition's own only node guards its shut-down, which makes the last complete request
    // below fail while that node is open.
    other->beginShutDownAfter = other->elements[0];
    const std::string prerequisites = "Prerequisites not met";

    other->accessibility = ExpeditionAccessibility::SpecialEvent;
    EXPECT_EQ(FailureOf([&] { world.Start(other); }), "Expedition expedition should be started by special event");
    other->accessibility = ExpeditionAccessibility::NpeOnly;
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(FailureOf([&] { world.Start(other); }).rfind(prerequisites, 0), 0u) << "the gate is checked before the NPE rule";
    world.Start(gated);
    // With the gate node completed, the prerequisite check passes and the NPE-only rule is the
    // next to refuse.
    world.Node(gate);
    EXPECT_EQ(FailureOf([&] { world.Start(other); }), "Expedition expedition can only be started in NPE");

    other->accessibility = ExpeditionAccessibility::AutoStart;
    // The missing record is reported before the shut-down gate is looked at, although that gate is
    // unmet as well.
    EXPECT_EQ(FailureOf([&] { world.ExpeditionRequest<Expedition::CompleteExpedition>(other); }), "Expedition is not active");
    world.Start(other);
    world.Start(other);
    EXPECT_EQ(world.TakeEvents("ExpeditionStart").size(), 2u) << "one for each expedition: a second start changes nothing";
    EXPECT_EQ(FailureOf([&] { world.ExpeditionRequest<Expedition::CompleteExpedition>(other); }).rfind(prerequisites, 0), 0u);
}

// Walks a parent and its child through the refusals in turn: not running, locked, already
// completed, closed.
TEST(ExpeditionNodeRequests, RefuseCompletedAndLockedNodesByFileId) {
    ExpeditionModuleWorld world;
    auto first = Finish(3);
    auto second = Finish(4);
    second->parents = {first};
    auto expedition = world.Add(704, {first, second});
    expedition->shutDownTimer = Duration::Hours(1);
    EXPECT_EQ(FailureOf([&] { world.Node(first); }), "Expedition is not active");

    world.Start(expedition);
    EXPECT_EQ(FailureOf([&] { world.Node(second); }), "Node '4' not availible");
    // Completing node 3 unlocks node 4, so the lock can no longer explain the last refusal below.
    world.Node(first);
    EXPECT_EQ(FailureOf([&] { world.Node(first); }), "Node '3' already completed");
    EXPECT_EQ(FailureOf([&] { world.Node<Expedition::StartNode>(first); }), "Node '3' already completed");

    world.ExpeditionRequest<Expedition::CompleteExpedition>(expedition);
    // Exactly the length of the timer: reaching the close time already counts as passed. No close
    // request was sent, so the record still exists and the message is "closed", not "not active".
    world.profile->AdvanceTime(Duration::Hours(1));
    EXPECT_EQ(FailureOf([&] { world.Node(second); }), "Expedition is closed");
}

// Checks which statistics action each request reports and what the node's record holds after it.
TEST(ExpeditionNodeRequests, ReportStartProgressAndFinishWithTheNodeTags) {
    ExpeditionModuleWorld world;
    auto steps = MakeNode<StepNode>(5, "steps");
    steps->steps = 3;
    // The tags are combined as integers and cast back; the statistics list them by name, joined
    // with a comma.
    steps->tags = static_cast<configs::ExpeditionNodeTags>(static_cast<std::int32_t>(configs::ExpeditionNodeTags::Treasury) |
                                                           static_cast<std::int32_t>(configs::ExpeditionNodeTags::Zone1));
    auto partial = MakeNode<StepNode>(6, "partial");
    auto expedition = world.Add(705, {steps, partial});
    world.Start(expedition);
    Expedition& module = world.expeditions();
    // This reference is read again after the loop. It stays valid because the expedition is not
    // removed in this test, only the node's record is.
    const configs::ExpeditionProgress& record = *module.GetExpeditionProgress(*expedition);

    const struct {
        const char* request;
        const char* action;
        std::int32_t p;  // the record's p afterwards; -1: no record
    } cases[] = {{"start", "NodeStart", 0}, {"complete", "NodeProgress", 1}, {"complete", "NodeProgress", 2},
                 {"complete", "NodeFinish", -1}};
    // With three steps, the start leaves p at 0 and the first two completions raise it to 1 and 2.
    // The third finishes the node, which drops the record, so -1 is expected.
    for (const auto& step : cases) {
        SCOPED_TRACE(step.action);
        if (std::string(step.request) == "start") {
            world.Node<Expedition::StartNode>(steps);
        } else {
            world.Node(steps);
        }
        const std::vector<std::string> stats = world.TakeEvents(step.action);
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_NE(stats[0].find("Treasury,Zone1"), std::string::npos) << stats[0];
        configs::ExpeditionNodeProgress* progress = module.GetNodeProgress(*steps);
        EXPECT_EQ(progress ? progress->p : -1, step.p);
    }
    // The bit outlives the dropped record and is what makes the node read as completed.
    EXPECT_TRUE(record.completed[steps->fileId]);
    configs::ExpeditionNodeProgress* none = nullptr;
    EXPECT_EQ(module.GetNodeState(*steps, none), NodeState::Completed);

    // A first complete request that is only a partial step stores the record it made.
    world.Node(partial);
    ASSERT_NE(module.GetNodeProgress(*partial), nullptr);
    EXPECT_EQ(module.GetNodeProgress(*partial)->p, 1);
    // The action follows from the record being new, not from the kind of request, so this complete
    // request reports NodeStart. The loop has already taken the earlier NodeStart event.
    EXPECT_EQ(world.TakeEvents("NodeStart").size(), 1u);
}

// Covers both ways leftovers turn into money, the item node's own rate and the config's
// itemConversion, together with an award made during closing.
TEST(ExpeditionRemoval, ConvertsLeftoverItemsAndNeverRewardsExpeditionItems) {
    ExpeditionModuleWorld world;
    auto producer = MakeNode<TestProducer>(1, "producer");
    auto gem = MakeNode<configs::ENodeExpeditionItem>(2, "gem");
    gem->conversionRate = ItemStack::Money(2);
    auto gift = MakeNode<ClosingGift>(3, "gift");
    // The nodes' listeners run in node order: the gift's closing award reaches the item node's
    // conversion after it.
    auto expedition = world.Add(706, {gift, producer, gem});
    gift->gift = {ItemStack::ExpeditionItem(*gem, 4), ItemStack::Cash(1)};
    expedition->itemConversion = {{producer, ItemStack::Money(5)}};
    world.Start(expedition);
    world.Node<Expedition::StartNode>(producer);
    // Gives the producer a stock of 3 directly, without playing through its production.
    world.expeditions().GetNodeProgress(*producer)->p = 3;
    const std::int32_t money = world.money();

    const configs::CompleteExpeditionResponse response = world.ExpeditionRequest<Expedition::CompleteExpedition>(expedition);
    ASSERT_TRUE(response.convertedItems.has_value());
    ASSERT_EQ(response.convertedItems->size(), 2u);
    EXPECT_TRUE((*response.convertedItems)[0].EqualWithAmount(ItemStack::ExpeditionItem(*gem, 4))) << "the node's own first";
    EXPECT_TRUE((*response.convertedItems)[1].EqualWithAmount(ItemStack::ExpeditionItem(*producer, 3)));
    // Four gems at 2 give 8 and three producer items at 5 give 15, together 23.
    EXPECT_EQ(world.money(), money + 4 * 2 + 3 * 5);
    for (const ItemStack& reward : response.rewards) {
        EXPECT_NE(reward.type, configs::StackType::ExpeditionItem) << "no expedition item among the rewards";
    }
    ASSERT_EQ(response.rewards.size(), 2u);
    // Both conversions arrive merged into a single Money entry of 23, not as 8 and 15.
    EXPECT_TRUE(response.rewards[1].EqualWithAmount(ItemStack::Money(23)));
    const std::vector<std::string> stats = world.TakeStats("");
    const auto lines = [&](std::string_view text) {
        return std::count_if(stats.begin(), stats.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(lines("name: se_trw_resource_conversion,"), 1);
    EXPECT_EQ(lines("amount: 23, amount_after: 23, item_type: Currency, item_id: 0, item_extra_id: 1, source_type: ExpeditionConversion"), 1)
        << "the conversion is awarded once, under its own source";
}

// The expedition holds stock that a normal close would convert, so unchanged money shows that the
// conversion was skipped.
TEST(ExpeditionRemoval, AnOutdatedExpeditionClosesWithItsCompensationOnly) {
    ExpeditionModuleWorld world;
    auto producer = MakeNode<TestProducer>(1, "producer");
    auto expedition = world.Add(707, {producer});
    expedition->itemConversion = {{producer, ItemStack::Money(5)}};
    expedition->majorVersionChangeCompensation = {ItemStack::Cash(7)};
    world.Start(expedition);
    world.Node<Expedition::StartNode>(producer);
    world.expeditions().GetNodeProgress(*producer)->p = 3;
    // The record took the config's version at the start, so the two still agree and the request is
    // refused.
    EXPECT_EQ(FailureOf([&] { world.ExpeditionRequest<Expedition::CloseOutdatedExpedition>(expedition); }),
              "Expedition is not outdated");

    // Editing the config after the start plays the part of a config update: the record keeps the
    // version it was created with.
    expedition->majorVersion = 2;
    const std::int32_t money = world.money();
    const std::int32_t cash = world.inventory().cash();
    const Inventory::RewardsResponse response = world.ExpeditionRequest<Expedition::CloseOutdatedExpedition>(expedition);
    // An outdated close stores a completion time like a normal one, so the expedition reads as
    // Finished and not as Inactive.
    EXPECT_EQ(world.expeditions().GetExpeditionState(*expedition), ExpeditionState::Finished);
    EXPECT_EQ(world.money(), money) << "no conversion";
    EXPECT_EQ(world.inventory().cash(), cash + 7);
    ASSERT_EQ(response.rewards.size(), 1u);
    EXPECT_EQ(world.TakeEvents("ExpeditionCloseOutdated").size(), 1u);
    EXPECT_TRUE(world.TakeEvents("ResourceConversion").empty());
}

}  // namespace
}  // namespace tamrows::modules::testing
