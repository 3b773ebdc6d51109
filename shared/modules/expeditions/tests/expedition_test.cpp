/*
 * Drives the expedition module through requests, direct calls and server events, then checks what
 * its queries and its stored form report. The tests follow one order: load the configs, start the
 * expedition, act on its nodes, read the module. Two stores matter throughout: a progress record
 * while an expedition runs, with its completed bits and node records, and a time in the completed
 * map once it is finished. Several checks rest on data moving from the first store to the second,
 * or leaving both.
 */
#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/expeditions/tests/support/expedition_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ExpeditionState;
using configs::NodeState;
using korv::FileId;
using korv::Timestamp;
using ::tamrows::testing::StoredDocument;
using ::tamrows::testing::StoredElement;

// File id 1 is used in several expeditions at once: the id names a node only together with its
// owner.
std::shared_ptr<configs::ENodeFinishExpedition> Finish(std::int32_t fileId) {
    return MakeNode<configs::ENodeFinishExpedition>(fileId, "finish");
}

TEST(ExpeditionQueries, NodesOfFinishedAndNeverStartedExpeditionsAndTheirChildren) {
    ExpeditionModuleWorld world;
    Expedition& module = world.expeditions();
    auto finishedNode = Finish(1);
    auto finished = world.Add(710, {finishedNode});
    auto unstartedNode = Finish(1);
    auto unstarted = world.Add(711, {unstartedNode});
    auto afterFinished = Finish(1);
    // Both parents lie in other expeditions, so the states below must come from the record of the
    // parent's expedition and not from that of 712.
    afterFinished->parents = {finishedNode};
    auto afterUnstarted = Finish(2);
    afterUnstarted->parents = {unstartedNode};
    auto running = world.Add(712, {afterFinished, afterUnstarted});
    // 710 is finished before 712 starts, while 711 is loaded but not started, so its node and that
    // node's child must both report None.
    world.Start(finished);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(finished);
    world.Start(running);

    const struct {
        const char* name;
        const configs::ExpeditionNode* node;
        NodeState state;
        bool unlocked;
        bool completed;
    } cases[] = {
        {"node of a finished expedition", finishedNode.get(), NodeState::Closed, true, true},
        {"node of a never-started expedition", unstartedNode.get(), NodeState::None, false, false},
        {"parent in a finished expedition", afterFinished.get(), NodeState::Available, true, false},
        {"parent in a never-started expedition", afterUnstarted.get(), NodeState::None, false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        configs::ExpeditionNodeProgress* progress = nullptr;
        EXPECT_EQ(module.GetNodeState(*entry.node, progress), entry.state);
        EXPECT_EQ(module.IsNodeUnlocked(entry.node), entry.unlocked);
        EXPECT_EQ(module.IsNodeCompleted(entry.node), entry.completed);
    }
    // A null node counts as completed yet not as unlocked, so neither query can be derived from
    // the other.
    EXPECT_TRUE(module.IsNodeCompleted(nullptr));
    EXPECT_FALSE(module.IsNodeUnlocked(nullptr));

    // Accessible nodes look their parents' bits up in their own expedition's record, whichever
    // expedition a parent belongs to, and include completed nodes.
    EXPECT_TRUE(module.AllAccessibleNodes().empty());
    // Completing node 1 sets bit 1 in the record of 712. Both nodes have a parent with file id 1,
    // so this one bit makes both accessible, though 711, the owner of the second parent, has still
    // not started.
    world.Node(afterFinished);
    EXPECT_EQ(module.AllAccessibleNodes(), (std::vector<std::shared_ptr<configs::ExpeditionNode>>{afterFinished, afterUnstarted}));
}

TEST(ExpeditionEvents, OneEventCompletesTwoNodesAndTheirCompletionsReachTheHookAgain) {
    ExpeditionModuleWorld world;
    Expedition& module = world.expeditions();
    auto first = MakeNode<TestCounter>(1, "first");
    auto second = MakeNode<TestCounter>(2, "second");
    // Starting at 1 of 2 leaves a single count to go, so the event that completes first is
    // expected to complete second as well.
    second->count = 2;
    second->initialCount = 1;
    auto follower = MakeNode<AfterNode>(3, "follower");
    follower->watched = first;
    auto idle = MakeNode<TestCounter>(4, "idle");
    auto expedition = world.Add(713, {first, second, follower, idle});
    world.Start(expedition);
    // StartNode gives a node the record it needs to hear events; idle is left out on purpose of
    // the last check. The follower has a line of its own because a braced list of different
    // pointer types has no deducible type.
    for (const auto& node : {first, second}) world.Node<Expedition::StartNode>(node);
    world.Node<Expedition::StartNode>(follower);
    world.TakeStats("node_tags");

    world.Dispatch(CountedEvent{});
    const configs::ExpeditionProgress& record = *module.GetExpeditionProgress(*expedition);
    for (const auto& node : std::vector<std::shared_ptr<configs::ExpeditionNode>>{first, second, follower}) {
        EXPECT_TRUE(record.completed[node->fileId]) << static_cast<std::int32_t>(node->fileId);
        // Completion replaces the node's own record with a bit in the expedition's record, so a
        // null here is the sign of success.
        EXPECT_EQ(module.GetNodeProgress(*node), nullptr) << static_cast<std::int32_t>(node->fileId);
    }
    EXPECT_FALSE(record.completed[idle->fileId]) << "a node without a record hears nothing";
    const std::vector<std::string> finishes = world.TakeEvents("NodeFinish");
    // Stops the test on a wrong count, since finishes[0] is read below and would not exist in an
    // empty list.
    ASSERT_EQ(finishes.size(), 3u);
    // The follower completes inside the first node's completion, before its statistics.
    EXPECT_NE(finishes[0].find("item_extra_id: 3"), std::string::npos) << finishes[0];
}

TEST(ExpeditionEvents, TheHookMarksTheModuleOnlyWhenANodeListens) {
    ExpeditionModuleWorld world;
    auto counter = MakeNode<TestCounter>(1, "counter");
    // The count must stay above the 2 sent below: a counter that completes loses its record, and
    // the last line reads p from it.
    counter->count = 5;
    auto expedition = world.Add(714, {counter});
    world.Start(expedition);
    bool changed = false;
    // The event carries a type but no data. That is enough here, because no node has a record and
    // so none is handed the event.
    world.expeditions().Event(korv::ServerEvent(typeid(CountedEvent), nullptr), changed);
    EXPECT_FALSE(changed) << "the counter has no record yet";
    world.Node<Expedition::StartNode>(counter);
    const CountedEvent event{2};
    world.expeditions().Event(korv::ServerEvent(typeid(CountedEvent), &event), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(world.expeditions().GetNodeProgress(*counter)->p, 2);
}

TEST(ExpeditionLifeCycle, AResetForgetsTheExpeditionAndTheScenesItOpens) {
    ExpeditionModuleWorld world;
    ExpeditionScene trip(world);
    Expedition& module = world.expeditions();
    world.Start(trip.expedition);
    Scenes::Warp warp;
    warp.sceneAccess = trip.access;
    world.Run(warp);
    // Without this check, the null expected after the reset would also be met if the warp had
    // recorded nothing.
    ASSERT_NE(world.scenes().FindProgress(trip.cave.get()), nullptr);
    EXPECT_TRUE(trip.access->completed()) << "the visit completed the access node";

    module.ResetExpedition(*trip.expedition);
    EXPECT_EQ(module.GetExpeditionProgress(*trip.expedition), nullptr);
    EXPECT_EQ(world.scenes().FindProgress(trip.cave.get()), nullptr);
    EXPECT_EQ(world.scenes().scene, world.home) << "the player is sent home";

    // With no shut-down time, the complete request alone is expected to bring the expedition to
    // Finished, without a close request.
    trip.expedition->shutDownTimer = korv::Duration::Zero;
    world.Start(trip.expedition);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(trip.expedition);
    ASSERT_EQ(module.GetExpeditionState(*trip.expedition), ExpeditionState::Finished);
    // This time the expedition is held as a completion and not as a running record, so the reset
    // is tested on the other store.
    module.ResetExpedition(*trip.expedition);
    EXPECT_EQ(module.GetExpeditionState(*trip.expedition), ExpeditionState::Inactive) << "the completion is forgotten too";
}

TEST(ExpeditionLifeCycle, AnEventExpeditionClosesOnceItsEventNoLongerRuns) {
    ExpeditionModuleWorld world;
    Expedition& module = world.expeditions();
    auto event = MakeItem<configs::ExpeditionGameEventData>(720, "event");
    auto expedition = world.Add(721, {Finish(1)});
    expedition->questsHandledByEvent = event;
    event->expedition = expedition;
    // The two configs name each other: the test undoes that when it ends, so both are freed.
    const std::shared_ptr<void> unlink(nullptr, [&](void*) { event->expedition.reset(); });
    // Add has already loaded the expedition without its event, so the configs are loaded again
    // with both.
    world.extraItems.push_back(event);
    world.Load();

    // The method is called directly, not through a request object, so the test has to supply the
    // surrounding request itself.
    InRequest(7, [&] { module.StartEventExpedition(*expedition, *event); });
    EXPECT_EQ(module.GetExpeditionProgress(*expedition)->gameEvent, event);
    // The player's GameEvents module keeps no record of the event: it counts as ended now.
    EXPECT_EQ(module.GetExpeditionState(*expedition), ExpeditionState::DeactivatingTimer);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(expedition);
    EXPECT_NE(module.GetExpeditionProgress(*expedition), nullptr) << "completing changes nothing";

    world.ExpeditionRequest<Expedition::CloseExpedition>(expedition);
    EXPECT_EQ(module.completed[expedition], ScenesWorld::kStart);
    // The completion time was written just above, yet the state is not Finished as it is for an
    // ordinary expedition: with an event in charge, an entry in the completed map does not decide
    // the state.
    EXPECT_EQ(module.GetExpeditionState(*expedition), ExpeditionState::Inactive) << "its event handles it";
}

TEST(ExpeditionStorage, TheStoredModuleNamesRecordsByItemIdAndNodesByFileId) {
    ExpeditionModuleWorld world;
    auto steps = MakeNode<StepNode>(5, "steps");
    auto running = world.Add(0x2C0, {steps, Finish(6)});
    // Set before the start, so that the record created there can carry the version that is checked
    // in the stored form.
    running->majorVersion = 3;
    auto done = world.Add(0x2C1, {Finish(1)});
    world.Start(running);
    // A partial step: p goes from 0 to 1, and 1 >= 2 is false, so the node keeps its record and
    // there is progress to store. A second request would complete it.
    world.Node(steps);
    world.Start(done);
    world.ExpeditionRequest<Expedition::CompleteExpedition>(done);

    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(world.expeditions());
    const StoredDocument stored(bytes);
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"expeditions", BSON_TYPE_DOCUMENT}, {"completed", BSON_TYPE_DOCUMENT}}));
    // Only 0x2C0 is listed, because completing 0x2C1 took its record out. Item ids become keys of
    // eight upper-case hexadecimal digits, while file id 5 is simply "5".
    EXPECT_EQ(stored.Elements({"expeditions"}), (std::vector<StoredElement>{{"000002C0", BSON_TYPE_DOCUMENT}}));
    // No game event and no close timer: both are left out.
    EXPECT_EQ(stored.Elements({"expeditions", "000002C0"}),
              (std::vector<StoredElement>{
                  {"completed", BSON_TYPE_BINARY}, {"progress", BSON_TYPE_DOCUMENT}, {"majorVersion", BSON_TYPE_INT32}}));
    EXPECT_EQ(stored.Int32({"expeditions", "000002C0"}, "majorVersion"), 3);
    EXPECT_EQ(stored.Int32({"expeditions", "000002C0", "progress", "5"}, "p"), 1);
    // All that is stored of a finished expedition is its completion time, as a 32-bit integer.
    EXPECT_EQ(stored.Int32({"completed"}, "000002C1"), static_cast<std::int32_t>(ScenesWorld::kStart));

    // The copy belongs to no profile, but its keys resolve to the loaded configs, so it can be
    // asked about the same expedition objects.
    Expedition copy;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
    ASSERT_NE(copy.GetExpeditionProgress(*running), nullptr);
    std::shared_ptr<configs::ExpeditionNodeProgress> node;
    ASSERT_TRUE(copy.GetExpeditionProgress(*running)->progress.TryGetValue(FileId{5}, node));
    EXPECT_EQ(node->p, 1);
    EXPECT_EQ(copy.completed[done], ScenesWorld::kStart);
}

}  // namespace
}  // namespace tamrows::modules::testing
