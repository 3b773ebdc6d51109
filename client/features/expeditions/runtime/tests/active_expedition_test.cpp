/*
 * Checks which nodes of a running expedition have a live behaviour, and which factory row builds
 * that behaviour. The walker tests work on small hand-built graphs: a test edits completion flags
 * or progress records, and the next refresh turns the edits into started and stopped behaviours.
 * Edits show only after that refresh, so the tests alternate the two. Refreshing with no progress
 * stops the behaviours, which is how a walker is wound down before its world goes away. The last
 * test leaves the walker out and asks the static factory table directly.
 */
#include "client/features/expeditions/runtime/active_expedition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// The walker over the node world's expedition, with counting behaviours from a factory of the
// test (the real factory is tested on its own below).
struct Walk {
    // The world has to run first, because it supplies the expedition data the walker is built on.
    // The empty set means no seeds, so a node becomes live only through autoStart, a record or
    // another node that starts it.
    explicit Walk(std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes) {
        w.Run(std::move(nodes));
        for (auto& row : ActiveExpedition::FactoryRows()) saved.push_back(row.make);
        active = std::make_unique<ActiveExpedition>(w.data, std::set<const configs::ExpeditionNode*>());
    }
    // Stops the behaviours while the world and the sink still exist. The members are destroyed
    // after this body, in reverse order of declaration, so the walker also goes before the world.
    ~Walk() {
        active->Refresh(nullptr, nullptr);
    }
    void Refresh() { active->Refresh(w.running, &sink); }
    // Only writes the flag, keyed by file id; the walker acts on it at the next Refresh().
    void Complete(const configs::ExpeditionNode& node) { w.running->completed.Set(node.fileId, true); }
    // The names keep the order of allActive(), so comparing with a vector checks the order as well
    // as the membership.
    std::vector<std::string> Live() const {
        std::vector<std::string> names;
        for (const auto& behaviour : active->allActive()) names.push_back(behaviour->node()->name());
        return names;
    }

    NodeWorld w;
    ItemSink sink;
    std::unique_ptr<ActiveExpedition> active;
    std::vector<decltype(ActiveExpedition::FactoryRow::make)> saved;
};

// The live list goes from a, to a and b, to b, to nothing. c stays out throughout: b gets a record
// but is never completed, so c's parent remains open.
TEST(ActiveExpedition, LiveNodesFollowFlagsLocksAndCompletion) {
    // a: autoStart root; b: not autoStart, child of a, started by a (its exercise-less default
    // lists nothing, so it needs a record); c: autoStart under b (locked until b completes).
    auto a = MakeNode<configs::ENodeCharacterMilestone>(1, "a");
    auto b = MakeNode<configs::ENodeCharacterMilestone>(2, "b");
    auto c = MakeNode<configs::ENodeCharacterMilestone>(3, "c");
    b->autoStart = false;
    b->parents = {a};
    c->parents = {b};
    Walk walk({a, b, c});
    walk.Refresh();
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"a"})) << "b has no record and nobody starts it; c is locked";

    walk.w.Record(*b);
    walk.Refresh();
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"a", "b"})) << "a record makes a node live";
    // A copy, not a reference: it keeps the old behaviour objects alive, so they can be compared
    // and asked for IsCompleted() after the walker has dropped them.
    const auto first = walk.active->allActive();

    walk.Refresh();
    ASSERT_EQ(walk.active->allActive().size(), 2u);
    EXPECT_EQ(walk.active->allActive()[0], first[0]) << "equal progress keeps the behaviour objects";
    EXPECT_EQ(walk.active->allActive()[1], first[1]);

    walk.Complete(*a);
    walk.Refresh();
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"b"}));
    EXPECT_TRUE(first[0]->IsCompleted()) << "a completed node's behaviour is stopped";

    walk.active->Refresh(nullptr, nullptr);
    EXPECT_TRUE(walk.Live().empty());
    EXPECT_TRUE(first[1]->IsCompleted()) << "no progress stops every behaviour";
}

// Being flagged and being unlocked are separate conditions. The quest flags its exercise in the
// first refresh, yet the exercise is not live while the gate is open.
TEST(ActiveExpedition, AFlaggedNodeWaitsForItsUnlockWithItsFlagKept) {
    // The quest's exercise is flagged by the quest (not autoStart) while its parent is open.
    auto gate = MakeNode<configs::ENodeCharacterMilestone>(1, "gate");
    auto exercise = MakeNode<configs::ENodeCharacterMilestone>(2, "exercise");
    exercise->autoStart = false;
    exercise->parents = {gate};
    auto quest = MakeNode<configs::ENodeQuest>(3, "quest");
    quest->exercises = std::vector<std::shared_ptr<configs::ExpeditionNode>>{exercise};
    Walk walk({gate, exercise, quest});
    walk.Refresh();
    EXPECT_TRUE(walk.active->flagged(*exercise));
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"gate", "quest"}));

    // Completing the gate both removes it from the live list and unlocks the exercise, so one
    // refresh swaps the one for the other.
    walk.Complete(*gate);
    walk.Refresh();
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"exercise", "quest"})) << "unlocked on the next refresh";
}

// Locks are judged anew at a refresh, not just once: a behaviour that already runs must stop when
// its node's parent is open again.
TEST(ActiveExpedition, ABehaviourWhoseNodeLockedAgainIsStopped) {
    auto gate = MakeNode<configs::ENodeCharacterMilestone>(1, "gate");
    auto node = MakeNode<configs::ENodeCharacterMilestone>(2, "node");
    node->parents = {gate};
    Walk walk({gate, node});
    walk.Complete(*gate);
    walk.Refresh();
    ASSERT_EQ(walk.Live(), std::vector<std::string>({"node"}));
    // Held by the test because the walker lets go of this behaviour in the refresh below.
    const auto taken = walk.active->allActive()[0];
    // The record was reset under the kept walker: the gate is open again.
    walk.w.running->completed.Set(gate->fileId, false);
    walk.Refresh();
    EXPECT_EQ(walk.Live(), std::vector<std::string>({"gate"}));
    EXPECT_TRUE(taken->IsCompleted());
}

// If a null parent counted as open, the node would stay locked for good, since nothing could ever
// complete that parent.
TEST(ActiveExpedition, ANullParentIsLoggedAndCountsAsCompleted) {
    auto node = MakeNode<configs::ENodeCharacterMilestone>(1, "orphan");
    node->parents = {nullptr};
    Walk walk({node});
    walk.Refresh();
    EXPECT_TRUE(walk.w.entities.world.Logged("Node have a null parent"));
    EXPECT_TRUE(walk.active->flagged(*node)) << "its requirements count as met, so the autoStart node is flagged";
}

// The constructor flags the seed itself, but what the seed starts is flagged only by a refresh
// that has progress. autoStart is off on both the seed and its exercise, so neither flag can come
// from there.
TEST(ActiveExpedition, SeedsFlagTheirChildrenAtTheFirstRefreshWithProgress) {
    auto open = MakeNode<configs::ENodeCharacterMilestone>(1, "open");
    auto exercise = MakeNode<configs::ENodeCharacterMilestone>(2, "exercise");
    exercise->autoStart = false;
    auto seed = MakeNode<configs::ENodeQuest>(3, "seed");
    seed->autoStart = false;
    seed->exercises = std::vector<std::shared_ptr<configs::ExpeditionNode>>{exercise};
    NodeWorld w;
    w.Run({open, exercise, seed});
    ActiveExpedition active(w.data, {seed.get()});
    EXPECT_TRUE(active.flagged(*seed));
    EXPECT_FALSE(active.flagged(*exercise)) << "no progress yet";
    active.Refresh(w.running, nullptr);
    EXPECT_TRUE(active.flagged(*exercise));
    // This walker is not held by Walk, so its behaviours are stopped by hand before the world is
    // destroyed.
    active.Refresh(nullptr, nullptr);
}

// The row found is compared by its behaviour name, so a derived kind placed behind its base in the
// table would report the base's behaviour here.
TEST(ActiveExpedition, TheFactoryTakesEveryKindByItsRowDerivedKindsFirst) {
    using namespace configs;
    struct Case {
        std::shared_ptr<ExpeditionNode> node;
        const char* behaviour;
    };
    // Kinds may share a row: the attached entity and the two minigames all expect
    // ExpeditionClientLogic, and the server-side logic and the test counter both expect
    // ExpeditionServerLogic. The file id can be 1 throughout because these nodes are looked up one
    // at a time and never put into one expedition.
    const std::vector<Case> cases = {
        {MakeNode<ENodeQuest>(1), "ExpeditionQuest"},
        {MakeNode<ENodeNeedResources>(1), "ExpeditionNeedResources"},
        {MakeNode<ENodeProduction>(1), "ExpeditionProduction"},
        {MakeNode<ENodeRoulette>(1), "ExpeditionRoulette"},
        {MakeNode<ENodeFuelProduction>(1), "ExpeditionFuelProduction"},
        {MakeNode<ENodeSpecialOrder>(1), "ExpeditionCustomOrder"},
        {MakeNode<ENodeUncoverObject>(1), "ExpeditionUncoverObject"},
        {MakeNode<ENodeCheat>(1), "ExpeditionCheatBehaviour"},
        {MakeNode<ENodeTutorial>(1), "ExpeditionTutorial"},
        {MakeNode<ENodeCharacterMilestone>(1), "ExpeditionCharacterMilestone"},
        {MakeNode<ENodeFindObjects>(1), "ExpeditionFindObjects"},
        {MakeNode<ENodeMultiProduction>(1), "ExpeditionMultiProduction"},
        {MakeNode<ENodeMultiGrowth>(1), "ExpeditionMultiGrowth"},
        {MakeNode<ENodeMultiCraft>(1), "ExpeditionMultiCraft"},
        {MakeNode<ENodeSceneAccess>(1), "ExpeditionAccessSceneBehaviour"},
        {MakeNode<ENodeMerchant>(1), "ExpeditionMerchant"},
        {MakeNode<ENodeTimerGift>(1), "ExpeditionTimerGift"},
        {MakeNode<ENodeEnergyGenerator>(1), "ExpeditionEnergyGeneratorBehaviour"},
        {MakeNode<ENodeAttachedEntity>(1), "ExpeditionClientLogic"},
        {MakeNode<ENodeMinigame>(1), "ExpeditionClientLogic"},
        {MakeNode<ENodeSwampMinigame>(1), "ExpeditionClientLogic"},
        {MakeNode<ENodeSocialBonus>(1), "ExpeditionSocialBonusBehaviour"},
        {MakeNode<ENodeCollection>(1), "ExpeditionCollectionBehaviour"},
        {MakeNode<ENodeTaskAction>(1), "ExpeditionTaskAction"},
        {MakeNode<ENodeTimer>(1), "ExpeditionTimer"},
        {MakeNode<ENodeOffer>(1), "ExpeditionNodeOffer"},
        {MakeNode<ENodeGroupSum>(1), "ExpeditionGroupSum"},
        {MakeNode<ENodePileOfGifts>(1), "ExpeditionPileOfGiftsBehaviour"},
        {MakeNode<ENodeMountainOfGifts>(1), "ExpeditionMountainOfGiftsBehaviour"},
        {MakeNode<ENodeGlobalTasks>(1), "ExpeditionGlobalTasksBehaviour"},
        {MakeNode<ENodeRateUs>(1), "ExpeditionRateUsBehaviour"},
        {MakeNode<ENodeUpgradeBuilding>(1), "ExpeditionUpgradeBuilding"},
        {MakeNode<configs::testing::TestCondition>(1), "ExpeditionWaitForCondition"},
        {MakeNode<ENodeAbstractTimedServerLogic>(1), "ExpeditionTimedServerLogic"},
        {MakeNode<ENodeServerSideLogic>(1), "ExpeditionServerLogic"},
        {MakeNode<configs::testing::TestCounter>(1), "ExpeditionServerLogic"},
        {MakeNode<ENodeFinishExpedition>(1), "ExpeditionFinish"},
    };
    // The 37 cases name 34 different behaviours (37, less 2 and 1 for the shared rows), which
    // equals the table's size. A row added to the table fails here until the count is raised, a
    // reminder to add its case too.
    ASSERT_EQ(ActiveExpedition::FactoryRows().size(), 34u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const int row = ActiveExpedition::FactoryRowOf(*c.node);
        // A negative row means no match. The test must stop on it before the cast below turns it
        // into a huge unsigned index.
        ASSERT_GE(row, 0);
        EXPECT_EQ(ActiveExpedition::FactoryRows()[static_cast<std::size_t>(row)].behaviour, c.behaviour);
    }
    // Three outcomes of building are checked: a row with a behaviour of its own, a row whose
    // behaviour is not there yet, and a kind without a row. In all three a behaviour comes back
    // rather than null.
    NodeWorld w;
    auto logic = MakeNode<ENodeMinigame>(1, "minigame");
    auto plain = MakeNode<ENodeWithEntity>(2, "plain");
    auto unbuilt = MakeNode<ENodeRateUs>(3, "rate us");
    w.Run({logic, plain, unbuilt});
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionClientLogic>(ActiveExpedition::FactoryBehaviour(logic)), nullptr);
    EXPECT_EQ(ActiveExpedition::FactoryBehaviour(unbuilt)->node(), unbuilt);
    // Has to be checked before the plain node is built, because that call logs the very text
    // searched for here.
    EXPECT_FALSE(w.entities.world.Logged("is not implemented")) << "a row whose behaviour comes later is silent";
    EXPECT_EQ(ActiveExpedition::FactoryBehaviour(plain)->node(), plain);
    EXPECT_TRUE(w.entities.world.Logged("Client behaviour for expedition node ENodeWithEntity is not implemented"));
}

}  // namespace
}  // namespace tamrows::client::testing
