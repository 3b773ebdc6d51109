/*
 * Checks the rules that move expedition nodes from locked to completed: parents, records, timers,
 * conditions, time windows and counted events. Most tests build nodes, group them with
 * MakeExpedition, start the expedition in the module and then compare state and progress after
 * each step. A node has to be unlocked and started before it holds a record, and completion
 * removes that record while the expedition remembers the node as completed. Some tests call a
 * node's rule directly with a record of their own, which keeps the module out of the result.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::ExpeditionWorld;
using testing::MakeExpedition;
using testing::MakeNode;

// Time is read from world.now, so a test can pass an hour without waiting by moving that value.
class ExpeditionRulesTest : public ::testing::Test {
protected:
    ExpeditionWorld world;
    testing::ExpeditionStandIn& module = world.expeditions;
    void Advance(Duration by) { world.now = world.now + by; }
};

TEST_F(ExpeditionRulesTest, NodeStateFollowsParentsRecordsAndRemoval) {
    auto first = MakeNode<ENodeTimer>(1);
    auto second = MakeNode<ENodeTimer>(2);
    second->parents = {first};
    auto expedition = MakeExpedition(7, {first, second});
    // Another expedition's node as a parent: blocks until that expedition is removed.
    auto foreign = MakeNode<ENodeTimer>(3);
    auto other = MakeExpedition(8, {foreign});
    auto third = MakeNode<ENodeTimer>(4);
    third->parents = {foreign};
    auto gated = MakeExpedition(9, {third});

    EXPECT_EQ(first->state(), NodeState::None) << "not started";
    module.Start(*expedition);
    // The expedition called other is deliberately left unstarted, so the parent of third can be
    // neither started nor completed at this point.
    module.Start(*gated);
    EXPECT_EQ(first->state(), NodeState::Available);
    EXPECT_EQ(second->state(), NodeState::None);
    EXPECT_EQ(third->state(), NodeState::None) << "parent of a never started expedition";
    module.StartNode(*first);
    EXPECT_EQ(first->state(), NodeState::InProgress);
    module.ExternalCompleteNode(*first);
    EXPECT_EQ(first->state(), NodeState::Completed);
    EXPECT_EQ(second->state(), NodeState::Available);
    module.Remove(*other);
    EXPECT_EQ(third->state(), NodeState::Available) << "the removed expedition's nodes count as completed";
    module.Remove(*expedition);
    // Removing an expedition closes its unfinished nodes, but second stays unlocked because its
    // parent still counts as completed.
    EXPECT_EQ(second->state(), NodeState::Closed);
    EXPECT_TRUE(second->unlocked());
    // Only third is left: the expeditions holding the other three timers have both been removed.
    EXPECT_EQ(module.AllAccessibleNodes<ENodeTimer>().size(), 1u);
}

TEST_F(ExpeditionRulesTest, CompletedNodeReportsItsTotalAndCountsByType) {
    auto counter = MakeNode<testing::TestCounter>(1);
    counter->count = 4;
    auto timer = MakeNode<ENodeTimer>(2);
    auto expedition = MakeExpedition(7, {counter, timer});
    // Completion is written straight into the progress, without a record, so the total of 4 can
    // only come from the node itself.
    module.Start(*expedition).completed.Set(counter->fileId, true);
    EXPECT_EQ(counter->GetProgress(), 4) << "completed: the total whatever the record holds";
    EXPECT_EQ(timer->GetProgress(), 0);
    // Starting from -1 shows that both outputs are really written. The counter and the timer both
    // match the base type, giving one completed and one open.
    std::int32_t done = -1, open = -1;
    expedition->GetCompletedNodesCount<ENodeServerSideLogic>(done, open);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(open, 1);
    expedition->GetCompletedNodesCount<testing::TestCondition>(done, open);
    // No node matches this type, so the 1 and 1 left over from the previous call must be
    // overwritten with zeros.
    EXPECT_EQ(done + open, 0);
}

TEST_F(ExpeditionRulesTest, TimerRefusesCompletionUntilItsEnd) {
    auto timer = MakeNode<ENodeTimer>(1);
    timer->duration = Duration::Hours(1);
    auto expedition = MakeExpedition(7, {timer});
    module.Start(*expedition);
    module.StartNode(*timer);
    try {
        module.CompleteNodeRequest(*timer);
        FAIL() << "completed before the end";
    } catch (const korv::NotSupportedException& error) {
        // The message names the base class rather than the timer, because the refusal comes from
        // the rule shared by server side nodes.
        EXPECT_STREQ(error.what(), "ENodeServerSideLogic cannot be completed from request");
    }
    EXPECT_EQ(timer->state(), NodeState::InProgress) << "the refused request kept the record";
    Advance(Duration::Minutes(59));
    EXPECT_THROW(module.CompleteNodeRequest(*timer), korv::NotSupportedException);
    // 59 + 1 minutes reach the duration of one hour exactly, and the end itself already counts as
    // finished.
    Advance(Duration::Minutes(1));
    EXPECT_TRUE(module.CompleteNodeRequest(*timer));
    EXPECT_EQ(timer->state(), NodeState::Completed);
    EXPECT_EQ(timer->GetNodeProgress(), nullptr) << "record removed at completion";
}

TEST_F(ExpeditionRulesTest, ConditionsCompleteOnlyWhenMet) {
    auto condition = MakeNode<testing::TestCondition>(1);
    auto expedition = MakeExpedition(7, {condition});
    module.Start(*expedition);
    condition->progress = 2;
    try {
        // The request works without a StartNode call. A progress of 2 is below the node's total
        // and is refused, while 3 reaches it.
        module.CompleteNodeRequest(*condition);
        FAIL() << "completed below its total";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Condition for TestCondition is not satisfied");
    }
    condition->progress = 3;
    EXPECT_TRUE(module.CompleteNodeRequest(*condition));
}

TEST_F(ExpeditionRulesTest, AbTestConditionReadsThePlayersGroup) {
    auto test = testing::MakeItem<ABTestDummy>(40, "test");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::PercentageGroup;
    test->Init();
    struct Case {
        const char* name;
        bool joined;
        std::int32_t playerGroup;
        std::int32_t nodeGroup;
        std::int32_t progress;
    };
    // A player outside the test is treated like the control group, so a node for group 0 is met
    // both by non-members and by members of group 0. Progress is 1 on a match and 0 otherwise.
    const Case cases[] = {
        {"outside the test, control group node", false, 0, 0, 1},
        {"outside the test, group 1 node", false, 0, 1, 0},
        {"in group 1, group 1 node", true, 1, 1, 1},
        {"in group 1, control group node", true, 1, 0, 0},
        {"in the control group, control group node", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The world is shared by all cases, so a group set by the previous one has to be cleared
        // before the "outside the test" state can hold.
        world.abTests.activeGroups.Clear();
        if (c.joined) world.abTests.activeGroups.Set(test->tamrows::ABTest::id, std::make_shared<ABTestGroup>(ABTestGroup{c.playerGroup}));
        ENodeABTest node;
        node.test = test;
        node.group = c.nodeGroup;
        EXPECT_EQ(node.GetProgress(nullptr), c.progress) << c.name;
    }
    ENodeABTest none;
    // Without a test the node reports a validation message, while its editor text and module list
    // must still work on the null test.
    EXPECT_EQ(none.validate(), "АБ теста больше нет, почистите экспедицию");
    EXPECT_EQ(none.fallbackEditorText(), " @1");
    EXPECT_EQ(none.modules(), std::vector<std::string_view>{"ABTests"});
}

TEST_F(ExpeditionRulesTest, CompletionWindowFromActivation) {
    // Rows: after, before (minutes), then the minutes since activation and whether allowed.
    struct Probe {
        std::int32_t minute;
        bool allowed;
    };
    struct Case {
        std::int32_t after;
        std::int32_t before;
        std::vector<Probe> probes;
    };
    // A bound of 0 means it is not set. With both set, completion is allowed when either holds: at
    // or after the first, or up to and including the second. For 120 and 10 that leaves a closed
    // gap from minute 11 to 119. For 30 and 0 only the first applies, so minute 0 is refused; for
    // 0 and 0 nothing restricts completion.
    const Case cases[] = {
        {60, 120, {{0, true}, {30, true}, {60, true}, {90, true}, {121, true}, {600, true}}},
        {120, 10, {{0, true}, {10, true}, {11, false}, {119, false}, {120, true}, {600, true}}},
        {30, 0, {{0, false}, {29, false}, {30, true}}},
        {0, 30, {{0, true}, {30, true}, {31, false}}},
        {0, 0, {{0, true}, {100000, true}}},
    };
    for (const Case& c : cases) {
        ENodeSpendInTime node;
        node.canCompleteAfter = Duration::Minutes(c.after);
        node.canCompleteBefore = Duration::Minutes(c.before);
        ExpeditionNodeProgress record;
        const Timestamp start = world.now;
        // Activate stamps the record with the current time, and the window is measured from that
        // stamp.
        node.Activate(record);
        EXPECT_EQ(record.t, start);
        for (const Probe& probe : c.probes) {
            // Each probe is set from start rather than added to the last one, so the minutes in
            // the table are absolute.
            world.now = start + Duration::Minutes(probe.minute);
            EXPECT_EQ(node.IsCompletionAllowed(record), probe.allowed)
                << "after " << c.after << " before " << c.before << " at minute " << probe.minute;
        }
        world.now = start;
    }
}

TEST_F(ExpeditionRulesTest, CompletionWindowFollowsTheRequiredNode) {
    auto gate = MakeNode<ENodeTimer>(1);
    auto expedition = MakeExpedition(7, {gate});
    // The reference leads into the live progress, so setting completed through it below is seen by
    // the node's next check.
    ExpeditionProgress& progress = module.Start(*expedition);
    ENodeSpendInTime node;
    ExpeditionNodeProgress record;
    node.inverseNodeCompletion = true;
    EXPECT_TRUE(node.IsCompletionAllowed(record)) << "no required node: the rule is skipped";
    node.requireNodeCompletion = gate;
    EXPECT_TRUE(node.IsCompletionAllowed(record)) << "inverse: the gate must not be completed";
    // Completing the gate flips the result for an inverse rule, and clearing the inverse flag
    // flips it back for the same gate.
    progress.completed.Set(gate->fileId, true);
    EXPECT_FALSE(node.IsCompletionAllowed(record));
    node.inverseNodeCompletion = false;
    EXPECT_TRUE(node.IsCompletionAllowed(record));
}

TEST_F(ExpeditionRulesTest, EventCounterCountsFilteredEventsThroughTheListenerIndex) {
    auto counter = MakeNode<testing::TestCounter>(1);
    counter->count = 3;
    auto idle = MakeNode<testing::TestCounter>(2);
    auto timer = MakeNode<ENodeTimer>(3);
    auto expedition = MakeExpedition(7, {counter, idle, timer});
    // The index holds the two counters and leaves out the timer, which does not listen to this
    // event type. An unknown type gives an empty list.
    EXPECT_EQ(expedition->eventListeners().For(typeid(testing::CountedEvent)).size(), 2u);
    EXPECT_TRUE(expedition->eventListeners().For(typeid(int)).empty());
    module.Start(*expedition);
    module.StartNode(*counter);
    // Only the started counter has a record, so only it receives the events.
    EXPECT_TRUE(module.Deliver(testing::CountedEvent{0}));
    EXPECT_EQ(counter->GetNodeProgress()->p, 0) << "filtered to 0: not counted";
    EXPECT_TRUE(module.Deliver(testing::CountedEvent{5}));
    // 0 + 5 passes the count of 3, and delivery completes the node without a separate request.
    EXPECT_EQ(counter->state(), NodeState::Completed);
    EXPECT_EQ(idle->state(), NodeState::Available);
}

TEST_F(ExpeditionRulesTest, OneCallDeliversAServerEventToEveryListenerWithARecord) {
    std::vector<std::shared_ptr<testing::TestCounter>> counters;
    for (std::int32_t count : {1, 5, 1, 2}) {
        counters.push_back(MakeNode<testing::TestCounter>(static_cast<std::int32_t>(counters.size()) + 1));
        counters.back()->count = count;
    }
    // The timer sits between the counters to show that records are matched by position among the
    // listeners, not among the expedition's nodes.
    auto expedition = MakeExpedition(7, {counters[0], MakeNode<ENodeTimer>(9), counters[1], counters[2], counters[3]});
    const NodeEventListeners& listeners = expedition->eventListeners();
    ASSERT_EQ(listeners.For<testing::CountedEvent>().size(), 4u);
    std::vector<ExpeditionNodeProgress> records(4);
    // The third counter has no record: it is skipped although its count would be reached.
    std::vector<ExpeditionNodeProgress*> byListener = {&records[0], &records[1], nullptr, &records[3]};
    std::vector<const ExpeditionNode*> completed;
    const testing::CountedEvent data{2};
    // The event adds 2 to each record. That reaches the counts 1 and 2 of the first and last
    // counter but not the 5 of the second, so two nodes are reported as completed.
    listeners.Deliver(korv::ServerEvent(typeid(testing::CountedEvent), &data), byListener, completed);
    EXPECT_EQ((std::vector<std::int32_t>{records[0].p, records[1].p, records[2].p, records[3].p}),
              (std::vector<std::int32_t>{2, 2, 0, 2}));
    EXPECT_EQ(completed, (std::vector<const ExpeditionNode*>{counters[0].get(), counters[3].get()})) << "node order";

    const int other = 1;
    // An empty record list is valid here because it matches the zero listeners for this type; the
    // completed list keeps its entries.
    listeners.Deliver(korv::ServerEvent(typeid(int), &other), {}, completed);
    EXPECT_EQ(completed.size(), 2u) << "no listener of that type";
    // Three records against four listeners no longer line up. The sizes must be checked before the
    // first record is touched, or the event would be counted in part.
    byListener.pop_back();
    EXPECT_THROW(listeners.Deliver(korv::ServerEvent(typeid(testing::CountedEvent), &data), byListener, completed),
                 korv::ArgumentException);
    EXPECT_EQ(records[0].p, 2) << "a mismatched call delivers nothing";
}

TEST_F(ExpeditionRulesTest, EventCounterKeepsUpWithItsInitialCount) {
    auto counter = MakeNode<testing::TestCounter>(1);
    counter->count = 3;
    auto expedition = MakeExpedition(7, {counter});
    module.Start(*expedition);
    ExpeditionNodeProgress& record = module.StartNode(*counter);
    EXPECT_EQ(record.p, 0);
    bool completed = false;
    counter->Event(testing::CountedEvent{0}, record, completed);
    EXPECT_EQ(record.p, 0) << "an increment below 1 changes nothing";
    counter->initialCount = 2;
    // ShouldComplete also returns true when a record merely needs catching up: p is 0 while the
    // initial count is 2. The request then raises p to 2 and returns false, after which there is
    // nothing left to catch up.
    EXPECT_TRUE(counter->ShouldComplete(record)) << "p lags behind the initial count";
    EXPECT_FALSE(module.CompleteNodeRequest(*counter)) << "raised to 2, still short of 3";
    EXPECT_EQ(counter->GetNodeProgress()->p, 2);
    EXPECT_FALSE(counter->ShouldComplete(*counter->GetNodeProgress()));
    counter->initialCount = 3;
    // With an initial count of 3 the same catch-up reaches the required 3, so this request
    // completes the node.
    EXPECT_TRUE(module.CompleteNodeRequest(*counter));
    // p accumulates past count and wraps rather than overflowing.
    ExpeditionNodeProgress high;
    high.p = 2147483647;
    counter->Event(testing::CountedEvent{1}, high, completed);
    // 2147483647 + 1 wraps to the lowest 32-bit value. It is written as a subtraction because
    // 2147483648 does not fit in a 32-bit int literal.
    EXPECT_EQ(high.p, -2147483647 - 1);
}

// Runs without the fixture, so there is no world and no current profile; state and record lookups
// must then give None and null instead of failing.
TEST(ExpeditionNodeBaseTest, ValidateFindsNullParentsAndIconsFallBack) {
    ENodeTimer node;
    EXPECT_EQ(node.Validate(), std::nullopt);
    node.parents = {MakeNode<ENodeTimer>(1), nullptr};
    EXPECT_EQ(node.Validate(), "One of expedition node parents is null");
    EXPECT_EQ(node.icon(), nullptr);
    EXPECT_EQ(node.state(), NodeState::None) << "no current profile";
    EXPECT_FALSE(node.completed());
    EXPECT_EQ(node.GetNodeProgress(), nullptr);
    EXPECT_TRUE(node.CanHideProgress());
}

TEST(ExpeditionNodeBaseTest, DisplayNameNeedsAnOwner) {
    auto node = MakeNode<ENodeTimer>(12, "Chapter - Wait");
    EXPECT_EQ(node->displayName(), "");
    auto expedition = MakeExpedition(7, {node});
    // The text is built from the id and the type, not from the name "Chapter - Wait", and stays
    // empty until the node belongs to an expedition.
    EXPECT_EQ(node->displayName(), "[12] ENodeTimer 12");
}

}  // namespace
}  // namespace tamrows::configs
