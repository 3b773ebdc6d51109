/*
 * Covers the system that runs over the expeditions: item counts, completion waiters, passes that
 * change the module or fail midway, pending quest starts, and whether a node is targeted. Most
 * tests put a progress record into the module, start the system, refresh it and read the result
 * through its queries. Where a behaviour must act in a chosen way, the test swaps the maker in a
 * factory row, refreshes and puts the old maker back. The swap has to come before the refresh,
 * because that is when behaviours are made. The table is static, so a maker left in place would
 * reach later tests.
 */
#include "client/features/expeditions/runtime/expedition_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/features/expeditions/runtime/tests/support/quest_world.h"
#include "client/kernel/frame_schedule.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeExpedition;
using configs::testing::MakeNode;

// A consumer that needs `need` of one producer's item.
class ItemConsumer : public configs::ExpeditionNode, public configs::IExpeditionItemConsumer {
public:
    std::shared_ptr<configs::ExpeditionNode> producer;
    std::int32_t need = 0;
    void GetAllItems(std::vector<configs::ItemStack>& list, bool) const override {
        list.push_back(configs::ItemStack::ExpeditionItem(*producer, need));
    }
    // Stays the same whatever the progress, so even a finished consumer reports its full need.
    // Leaving it out of a total has to come from its completion flag.
    std::int32_t GetRemainingCount(const configs::ItemStack&) const override { return need; }
    void Complete(configs::ExpeditionNodeProgress&, const configs::CompleteNode&, bool&) const override {}
};

// overproduce is the surplus on top of what the consumers need. The item is left without a name,
// so a test that wants it listed among the held items has to set one.
std::shared_ptr<configs::testing::TestProducer> Producer(std::int32_t fileId, std::int32_t overproduce) {
    auto producer = MakeNode<configs::testing::TestProducer>(fileId, "Group - producer");
    producer->item.icon = std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    producer->item.overproduce = overproduce;
    return producer;
}

// One running expedition (id 910) of the nodes, with the system over it.
struct Running {
    // The record goes in before the start, so the first refresh finds the expedition already
    // running.
    explicit Running(std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes) {
        data = MakeExpedition(910, std::move(nodes));
        record = std::make_shared<configs::ExpeditionProgress>();
        w.expedition.expeditions.Set(data, record);
        w.Start({data}).Refresh();
    }
    // Only writes the flag; the system takes it in at its next Refresh().
    void Complete(const configs::ExpeditionNode& node) { record->completed.Set(node.fileId, true); }
    ExpeditionWorld w;
    std::shared_ptr<configs::ExpeditionData> data;
    std::shared_ptr<configs::ExpeditionProgress> record;
};

// A completed producer yields what its open consumers need plus the surplus: 3 + 2 + 1 = 6, or 10
// when 10 are required. An unfinished one yields progress less the spent count: 5 - 2 = 3, while 5
// - 7 is held at 0 instead of going negative.
TEST(ExpeditionSystem, ItemCountsOfProducers) {
    struct Case {
        const char* name;
        bool completed;
        std::int32_t progress, spent, required;
        bool consumers;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"completed, consumers needing 3 and 2, overproduce 1", true, 0, 0, 0, true, 6},
        {"the same with requiredCount 10", true, 0, 0, 10, true, 10},
        {"completed without consumers: the node's total", true, 0, 0, 0, false, 1},
        {"unfinished, progress 5, spent 7", false, 5, 7, 0, false, 0},
        {"unfinished, progress 5, spent 2", false, 5, 2, 0, false, 3},
        {"unfinished, progress 0: the spent count is not subtracted", false, 0, 7, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto producer = Producer(1, 1);
        std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes{producer};
        if (c.consumers) {
            for (std::int32_t need : {3, 2}) {
                // The list already holds the producer, so size + 1 gives the consumers file ids 2
                // and 3. The finished consumer below takes 9, clear of both.
                auto consumer = MakeNode<ItemConsumer>(static_cast<std::int32_t>(nodes.size()) + 1, "consumer");
                consumer->producer = producer;
                consumer->need = need;
                nodes.push_back(consumer);
            }
            // Makes a wrong total obvious: if a completed consumer were still counted, its 50
            // would turn the expected 6 into 56.
            auto done = MakeNode<ItemConsumer>(9, "finished consumer");
            done->producer = producer;
            done->need = 50;
            nodes.push_back(done);
        }
        Running r(nodes);
        // The last node is the finished consumer only if consumers were added; otherwise it would
        // be the producer itself, hence the condition.
        if (c.consumers) r.Complete(*nodes.back());
        if (c.completed) r.Complete(*producer);
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        r.record->progress.TryGetValue(producer->fileId, record);
        // A record that is already there is edited in place, and a new one is added only when
        // there is none. Replacing it would leave whoever holds the old one with the old numbers.
        if (record == nullptr) {
            record = std::make_shared<configs::ExpeditionNodeProgress>();
            r.record->progress.Set(producer->fileId, record);
        }
        record->p = c.progress;
        record->eic = c.spent;
        // The refresh in Running came before these edits, so another one is needed for them to
        // count.
        r.w.system->Refresh();
        EXPECT_EQ(r.w.system->GetExpeditionItemStack(producer.get(), c.required).amount, c.expected);
    }
}

// The three producers differ in one point each: the first has a name and 4 items, the second has 4
// items but no name, and the third has a name but no record, so its count is 0. Only the first
// meets both conditions.
TEST(ExpeditionSystem, HeldItemsSkipUnnamedItemsAndEmptyCounts) {
    auto named = Producer(1, 0);
    named->item.name = korv::localization::Lkey<>(std::string("Items.Shell"), "Ракушка");
    auto unnamed = Producer(2, 0);
    auto empty = Producer(3, 0);
    empty->item.name = korv::localization::Lkey<>(std::string("Items.Pearl"), "Жемчуг");
    Running r({named, unnamed, empty});
    for (const auto& node : {named, unnamed}) {
        auto record = std::make_shared<configs::ExpeditionNodeProgress>();
        record->p = 4;
        r.record->progress.Set(node->fileId, record);
    }
    r.w.system->Refresh();
    const std::vector<configs::ItemStack> held = r.w.system->GetAllItems();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].amount, 4);
    EXPECT_EQ(held[0].expeditionItemNode(), named);
    // Looks for the count together with the last part of the node's name; the double space belongs
    // to the expected text.
    EXPECT_NE(r.w.system->DebugReportItemStack(*named).find("+4 -  producer"), std::string::npos);
}

// The expedition has a progress record, so it would otherwise pass for a running one. Lookups by
// expedition and by node must come back empty all the same.
TEST(ExpeditionSystem, AFrozenExpeditionIsInvisible) {
    auto node = MakeNode<configs::ENodeCharacterMilestone>(1, "frozen node");
    auto frozen = MakeExpedition(920, {node});
    frozen->accessibility = configs::ExpeditionAccessibility::Frozen;
    ExpeditionWorld w;
    w.expedition.expeditions.Set(frozen, std::make_shared<configs::ExpeditionProgress>());
    ExpeditionSystem& system = w.Start({frozen});
    system.Refresh();
    EXPECT_EQ(system.GetExpeditionStartup(*frozen), nullptr);
    EXPECT_EQ(system.GetActiveExpedition(*frozen), nullptr);
    EXPECT_TRUE(system.GetAllActiveExpeditions().empty());
    EXPECT_EQ(system.GetNodeProcessor(node.get()), nullptr);
    EXPECT_FALSE(ExpeditionSystem::IsCompletedOrTargeted(*node, nullptr) && system.GetNodeProcessor(node.get()) != nullptr);
}

// The waiters run in the order they were added. The throwing one sits between the other two to
// show that its failure is logged and does not keep the third from running.
TEST(ExpeditionSystem, CompletionWaitsRunOnTheFrameAfterTheBehaviourStops) {
    auto node = MakeNode<configs::ENodeCharacterMilestone>(1, "node");
    Running r({node});
    ASSERT_NE(r.w.system->GetNodeProcessor(node.get()), nullptr);
    std::vector<std::string> calls;
    r.w.system->AwaitExpeditionNode(*node, [&] { calls.push_back("first"); });
    r.w.system->AwaitExpeditionNode(*node, [&] { throw std::runtime_error("broken waiter"); });
    r.w.system->AwaitExpeditionNode(*node, [&] { calls.push_back("third"); });
    r.Complete(*node);
    r.w.system->Refresh();
    EXPECT_EQ(r.w.system->GetNodeProcessor(node.get()), nullptr);
    EXPECT_TRUE(calls.empty()) << "never inside the refresh";
    r.w.Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>({"first", "third"}));
    EXPECT_TRUE(r.w.entities.world.Logged("broken waiter"));
    r.w.system->AwaitExpeditionNode(*node, [&] { calls.push_back("at once"); });
    EXPECT_EQ(calls.back(), "at once") << "a completed node runs its waiter in the caller's frame";
}

// A behaviour whose first progress changes the module, as a request played locally inside the
// pass does: it completes another node.
class ChangingBehaviour final : public ExpeditionBehaviour {
public:
    ChangingBehaviour(std::shared_ptr<configs::ExpeditionNode> node, std::function<void()> change)
        : node_(std::move(node)), change_(std::move(change)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    // The base class takes the record first, then the change runs once. std::exchange empties
    // change_ before the call, so another UpdateProgress, even one caused by the change itself,
    // finds nothing to run.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> record) override {
        ExpeditionBehaviour::UpdateProgress(std::move(record));
        if (auto change = std::exchange(change_, nullptr)) change();
    }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
    std::function<void()> change_;
};

// The pass builds the trigger, whose first progress completes the other node and notifies the
// module. That notification must not enter the walk again from inside; it makes another pass
// follow the current one. Hence one behaviour made in total, and no processor left for the
// completed node.
TEST(ExpeditionSystem, AModuleChangeDuringAPassRerunsThePassAfterIt) {
    auto other = MakeNode<configs::ENodeCharacterMilestone>(1, "other");
    auto trigger = MakeNode<configs::ENodeRateUs>(2, "trigger");
    // Null until further down. The lambdas capture these variables by reference and first run
    // inside the refresh, when both have been set.
    configs::ExpeditionProgress* record = nullptr;
    modules::Expedition* module = nullptr;
    int made = 0;
    // Kept so that it can be put back: the replacement captures this test's locals by reference
    // and must not stay in the static table after they are gone.
    const auto row = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*trigger))].make;
    ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", [&](const std::shared_ptr<configs::ExpeditionNode>& node) {
        ++made;
        return std::make_shared<ChangingBehaviour>(node, [&] {
            record->completed.Set(other->fileId, true);
            module->NotifyChanges();
        });
    });
    ExpeditionWorld w;
    auto data = MakeExpedition(930, {other, trigger});
    auto running = std::make_shared<configs::ExpeditionProgress>();
    record = running.get();
    module = &w.expedition;
    w.expedition.expeditions.Set(data, running);
    ExpeditionSystem& system = w.Start({data});
    system.Refresh();
    // Can be restored right after the refresh, as the behaviour made by the replacement already
    // exists and is kept by the system.
    ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", row);
    EXPECT_FALSE(system.refreshInProgress());
    EXPECT_EQ(made, 1) << "the walk was not entered again from inside itself";
    EXPECT_EQ(system.GetNodeProcessor(other.get()), nullptr) << "the pass ran again after the change";
    EXPECT_NE(system.GetNodeProcessor(trigger.get()), nullptr);
}

// The exception travels from the behaviour through the pass to the caller, and the in-progress
// mark has to be lowered on the way out.
TEST(ExpeditionSystem, AFailedPassLeavesNoRefreshInProgress) {
    auto trigger = MakeNode<configs::ENodeRateUs>(1, "trigger");
    const auto row = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*trigger))].make;
    ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", [](const std::shared_ptr<configs::ExpeditionNode>& node) {
        return std::make_shared<ChangingBehaviour>(node, [] { throw std::runtime_error("behaviour failed"); });
    });
    ExpeditionWorld w;
    auto data = MakeExpedition(940, {trigger});
    w.expedition.expeditions.Set(data, std::make_shared<configs::ExpeditionProgress>());
    // EXPECT_THROW catches the exception, so the next line still runs and restores the maker.
    EXPECT_THROW(w.Start({data}).Refresh(), std::runtime_error) << "the failure reaches the caller";
    ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", row);
    EXPECT_FALSE(w.system->refreshInProgress()) << "else no refresh would ever run again";
}


// One call starts one quest. While the first start is under way all three quests already have
// cards, but only the first is marked viewed and shows a pop-up.
TEST(ExpeditionSystem, ThePendingQuestStartStartsTheFirstQuestAndOnlyListsTheOthersWhileItRuns) {
    QuestWorld w;
    std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes;
    for (std::int32_t i = 1; i <= 3; ++i) {
        // Quests take the odd file ids and their exercises the even ones, so no two nodes collide:
        // i = 2 gives quest 3 with exercise 4.
        nodes.push_back(QuestWorld::Quest(i * 2 - 1, "Quest " + std::to_string(i),
                                          {MakeNode<configs::ENodeCharacterMilestone>(i * 2, "exercise")}));
    }
    w.Begin({w.Expedition(7320, nodes, configs::ExpeditionAccessibility::AutoStart, true)});
    // The start goes on over several frames, so its task is kept. After three frames the request
    // is out and the pop-up can be examined; the task is checked for completion only after the
    // longer run below.
    const korv::Task<void> started = w.system->DoStartOneQuest();
    w.Frames(3);
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u) << "only the first quest was started";
    EXPECT_EQ(w.Visible(), (std::vector<std::string>{"Quest 3", "Quest 2", "Quest 1"}));
    EXPECT_EQ(w.Cards(), "Quest 3 Quest 2 Quest 1") << "each later card was inserted first";
    ASSERT_NE(w.Panel(), nullptr);
    EXPECT_EQ(w.Panel()->task->quest->data()->name(), "Quest 1") << "the others show no pop-up";
    EXPECT_EQ(w.hud->container->Children().size(), 1u);
    EXPECT_TRUE(w.entities.world.Logged("Showing Quest Notification for Quest 1; reason: New quest"));
    EXPECT_TRUE(w.Live(*nodes[0])->viewed());
    EXPECT_FALSE(w.Live(*nodes[1])->viewed());

    // Once the first start has finished, the next pending quest starts.
    w.entities.world.Frames(20, 0.1f);
    ASSERT_TRUE(started.IsCompleted());
    const korv::Task<void> next = w.system->DoStartOneQuest();
    w.Frames(3);
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 2u);
    EXPECT_TRUE(w.Live(*nodes[1])->viewed());
    EXPECT_FALSE(w.Live(*nodes[2])->viewed());
    w.entities.world.Frames(20, 0.1f);
    EXPECT_TRUE(next.IsCompleted());
    const korv::Task<void> last = w.system->DoStartOneQuest();
    w.entities.world.Frames(20, 0.1f);
    // The count runs over the whole test: one request for each of the three calls so far.
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 3u);
    EXPECT_FALSE(w.system->DoStartOneQuest().IsValid()) << "with no quest left to start nothing is returned";
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// A behaviour that targets only the scene object with id 5.
class TargetingBehaviour final : public ExpeditionBehaviour, public INodeProcessorEntityCheck {
public:
    explicit TargetingBehaviour(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    // Decides by scene id alone; the cases below use 5 for a hit and 7 for a miss.
    bool IsActivated(const configs::SceneIdRef& reference) const override { return reference.id == SceneId{5}; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

// Without a behaviour the node's state decides: with the expedition running, autoStart makes the
// difference. With a behaviour and no entity the answer is yes. With both, the behaviour's own
// check has the last word, so id 5 is accepted and id 7 refused.
TEST(ExpeditionSystem, CompletedOrTargetedByStateAndTheBehavioursCheck) {
    struct Case {
        const char* name;
        bool running, record, autoStart, live, entity;
        SceneId id;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no state", false, false, true, false, false, SceneId{5}, false},
        {"available, not autoStart, no behaviour", true, false, false, false, false, SceneId{5}, false},
        {"available and autoStart, no behaviour", true, false, true, false, true, SceneId{5}, true},
        {"a behaviour, no entity", true, true, false, true, false, SceneId{7}, true},
        {"a behaviour that targets the entity", true, true, false, true, true, SceneId{5}, true},
        {"a behaviour that does not target the entity", true, true, false, true, true, SceneId{7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = MakeNode<configs::ENodeRateUs>(1, "node");
        node->autoStart = c.autoStart;
        const auto row = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*node))].make;
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", [&](const std::shared_ptr<configs::ExpeditionNode>& made) {
            // The behaviour is converted to a base pointer explicitly so that both branches, the
            // other being nullptr, give the lambda one return type.
            return c.live ? std::shared_ptr<ExpeditionBehaviour>(std::make_shared<TargetingBehaviour>(made)) : nullptr;
        });
        ExpeditionWorld w;
        auto data = MakeExpedition(970, {node});
        if (c.running) {
            auto running = std::make_shared<configs::ExpeditionProgress>();
            // The cases with a behaviour have autoStart off, so it is this record that makes their
            // node live.
            if (c.record) running->progress.Set(node->fileId, std::make_shared<configs::ExpeditionNodeProgress>());
            w.expedition.expeditions.Set(data, running);
        }
        // Only these cases start the system and run a pass. In the others no pass has built a
        // behaviour, so the answer has to come from the module's state and the node's config.
        if (c.live) w.Start({data}).Refresh();
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", row);
        // Null asks about the node as a whole rather than about one scene object.
        EntityController* entity = c.entity ? &w.entities.Entity("target", c.id) : nullptr;
        EXPECT_EQ(ExpeditionSystem::IsCompletedOrTargeted(*node, entity), c.expected);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
