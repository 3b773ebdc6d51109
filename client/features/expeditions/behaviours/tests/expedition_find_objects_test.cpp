/*
 * Tests the find-objects behaviour: when it completes its node, which objects it treats as done,
 * and where its hint and ghost path lead. Progress is a bit mask over the node's list, where bit 0
 * belongs to the first listed object, and the tests set that mask directly instead of finding the
 * objects one by one. FindNode supplies a bound behaviour for the completion and activation tests,
 * while the hint test needs a world with clouds and builds its own. The last test covers the
 * factory's choice of behaviour by node type.
 */
#include "client/features/expeditions/behaviours/expedition_find_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_uncover_object.h"
#include "client/features/expeditions/behaviours/expedition_upgrade_building.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/map_objects/tests/support/scene_objects_world.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A find node over objects 3, 4 and 5 of the lagoon, its behaviour bound to the scene.
struct FindNode {
    // The objects are created before SceneChanged, so they are already on the scene when the
    // behaviour binds to it.
    FindNode() {
        node->list = {s.Ref(3), s.Ref(4), s.Ref(5)};
        node->findAnimation = configs::CharacterAnimationType::None;
        s.w.Run({node});
        for (const std::int32_t id : {3, 4, 5}) (void)s.Object(id);
        behaviour->SceneChanged(*s.w.entities.scene);
    }
    // Declared first so that it outlives the behaviour; the behaviour in turn is built from the
    // node above it, so these three members must keep their order.
    SceneObjectsWorld s;
    std::shared_ptr<configs::ENodeFindObjects> node = MakeNode<configs::ENodeFindObjects>(1, "shells");
    std::shared_ptr<ExpeditionFindObjects> behaviour = std::make_shared<ExpeditionFindObjects>(node);
};

// A refresh that shows every listed bit set sends the closing completion (no object named); one
// that misses a bit, or comes while a find is unanswered, sends nothing more.
TEST(ExpeditionFindObjects, ARefreshWithEveryBitSetSendsTheCompletion) {
    struct Case {
        const char* name;
        std::int32_t p;
        bool findUnanswered;
        std::size_t sent;
    };
    // The list is 3, 4, 5, so 0b011 means that 3 and 4 are found. The mask 0b1011 also has three
    // bits set, but the third is beyond the list and object 5 is still missing, so counting set
    // bits would give the wrong answer.
    for (const Case& c : std::vector<Case>{{"all three found", 0b111, false, 1},
                                           {"bits above the list do not count", 0b1011, false, 0},
                                           {"two of three", 0b011, false, 0},
                                           {"a find still unanswered", 0b111, true, 1}}) {
        SCOPED_TRACE(c.name);
        FindNode f;
        // The tap sends a completion of its own that stays unanswered, so the count is taken after
        // it and must not grow on the refresh, although the mask is full.
        if (c.findUnanswered) f.s.TapObject(3);
        const std::size_t before = f.s.Completions().size();
        f.s.SetP(*f.behaviour, c.p);
        const std::vector<modules::Expedition::CompleteNode*> sent = f.s.Completions();
        ASSERT_EQ(sent.size(), c.findUnanswered ? before : c.sent);
        if (!c.findUnanswered && c.sent == 1) {
            EXPECT_EQ(sent.back()->p, 0);
            EXPECT_EQ(sent.back()->sceneObject.id, SceneId::None) << "no object named";
        }
    }
}

TEST(ExpeditionFindObjects, AnObjectIsActivatedOnceTheNodeCanNoLongerFindIt) {
    FindNode f;
    // Bit 1 is the second listed object, 4. Object 6 is not in the list, so the node can never
    // find it.
    f.s.SetP(*f.behaviour, 0b010);
    EXPECT_TRUE(f.behaviour->IsActivated(f.s.Ref(6))) << "outside the list";
    EXPECT_FALSE(f.behaviour->IsActivated(f.s.Ref(3))) << "listed, not yet found";
    EXPECT_TRUE(f.behaviour->IsActivated(f.s.Ref(4))) << "found";

    // Object 3 was not found, yet it counts as activated once the node itself is completed.
    f.s.w.running->completed.Set(f.node->fileId, true);
    f.s.w.expedition.NotifyChanges();
    for (const std::int32_t id : {3, 4, 6}) EXPECT_TRUE(f.behaviour->IsActivated(f.s.Ref(id))) << "completed, object " << id;

    // A second fixture, because the first node is already completed. Here the expedition is taken
    // out of the running ones and stamped as completed, which closes the node with no bit set at
    // all.
    FindNode closed;
    closed.s.w.expedition.expeditions.Remove(closed.s.w.data);
    closed.s.w.expedition.completed.Set(closed.s.w.data, korv::Timestamp::Now());
    closed.s.w.expedition.NotifyChanges();
    ASSERT_EQ(closed.node->state(), configs::NodeState::Closed);
    for (const std::int32_t id : {3, 4, 6}) EXPECT_TRUE(closed.behaviour->IsActivated(closed.s.Ref(id))) << "closed, object " << id;
}

// The hint points only at the objects still to find; the ghost path still weighs the whole list,
// so it leads to the nearer hidden object although it was found.
TEST(ExpeditionFindObjects, TheHintLeavesOutFoundObjectsAndTheGhostPathKeepsTheWholeList) {
    HintWorld world;
    world.Row(6, {{5, 3}, {6, 5}});
    (void)world.Target("Reeds", 5, {0, 0}, false);
    (void)world.Target("Pier", 6, {4, 0}, false);
    auto node = MakeNode<configs::ENodeFindObjects>(1, "shells");
    node->list = {configs::SceneIdRef(world.entities.world.lagoon, 5), configs::SceneIdRef(world.entities.world.lagoon, 6)};
    world.Run({node});
    // Marks the first listed object, the Reeds, as found and leaves the Pier to find.
    world.Record(*node).p = 0b01;
    world.expedition.NotifyChanges();
    ExpeditionFindObjects behaviour(node);

    const std::shared_ptr<TutorialHint> hint = behaviour.GetTutorial();
    const auto* fixed = dynamic_cast<const TutorialHintFixedObjects*>(hint.get());
    ASSERT_NE(fixed, nullptr);
    // The hint names list[1], the Pier, alone.
    EXPECT_EQ(fixed->objects, std::vector<configs::SceneIdRef>{node->list[1]});
    const std::optional<std::vector<ClientCloud*>> path = behaviour.GetGhostPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), 3u) << "the path to the found Reeds, nearer than the Pier";
}

TEST(ExpeditionFindObjects, TheFactoryMakesTheFindUncoverAndUpgradeBehaviours) {
    SceneObjectsWorld s;
    auto find = MakeNode<configs::ENodeFindObjects>(1, "shells");
    auto uncover = MakeNode<configs::ENodeUncoverObject>(2, "ruins");
    auto upgrade = MakeNode<configs::ENodeUpgradeBuilding>(3, "mill");
    s.w.Run({find, uncover, upgrade});
    // The factory returns the common base type, so the cast is what shows which behaviour it chose
    // for the node's config type.
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionFindObjects>(ActiveExpedition::FactoryBehaviour(find)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionUncoverObject>(ActiveExpedition::FactoryBehaviour(uncover)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionUpgradeBuilding>(ActiveExpedition::FactoryBehaviour(upgrade)), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
