#include "client/features/expeditions/behaviours/expedition_uncover_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/tests/support/scene_objects_world.h"
#include "client/features/expeditions/map_objects/uncover_object_behaviour.h"
#include "client/gui/core/auto_screens.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using Strategy = configs::ENodeFindObjects::CutsceneSelectionStrategy;

configs::Cutscene Scene(std::int32_t n) {
    return configs::Cutscene(korv::Guid::Parse("00000000-0000-0000-0000-0000000c00" + std::to_string(10 + n)));
}

// An uncover node over objects 3, 4 and 5 of the lagoon (tapped to uncover unless `click` is
// false), its behaviour bound to the scene by Bind.
struct UncoverNode {
    explicit UncoverNode(bool click = true) {
        node->targets = {s.Ref(3), s.Ref(4), s.Ref(5)};
        node->click = click;
        node->needUncoverEverything = true;
        s.w.Run({node});
        for (const std::int32_t id : {3, 4, 5}) (void)s.Object(id);
    }
    ExpeditionUncoverObject& Bind() {
        behaviour = std::make_shared<ExpeditionUncoverObject>(node);
        behaviour->SceneChanged(*s.w.entities.scene);
        return *behaviour;
    }
    std::vector<std::int32_t> SentP() const {
        std::vector<std::int32_t> p;
        for (const auto* request : s.Completions()) p.push_back(request->p);
        return p;
    }
    // The cutscenes queued as popups, in order.
    static std::vector<configs::Cutscene> Queued() {
        std::vector<configs::Cutscene> found;
        for (const auto& entry : AutoScreens::ShowLaterQueue) {
            if (const auto* later = dynamic_cast<const ShowCutsceneLater*>(entry.get())) found.push_back(later->cutscene);
        }
        return found;
    }

    SceneObjectsWorld s;
    std::shared_ptr<configs::ENodeUncoverObject> node = MakeNode<configs::ENodeUncoverObject>(1, "ruins");
    std::shared_ptr<ExpeditionUncoverObject> behaviour;
};

// However many objects are uncovered in one frame, the next frame sends one request with all their
// bits; a later tap on an uncovered object does nothing, and the set only grows.
TEST(ExpeditionUncoverObject, SeveralObjectsUncoveredInOneFrameSendOneRequestCarryingAllTheirBits) {
    UncoverNode u;
    ExpeditionUncoverObject& behaviour = u.Bind();
    behaviour.RefreshUncoveredObjects(u.s.Object(3));
    behaviour.RefreshUncoveredObjects(u.s.Object(5));
    behaviour.RefreshUncoveredObjects(u.s.Object(5));
    EXPECT_TRUE(u.SentP().empty()) << "nothing before the next frame";
    u.s.w.Frames(2);
    EXPECT_EQ(u.SentP(), std::vector<std::int32_t>{0b101});
    EXPECT_EQ(behaviour.uncovered.Get(), &u.s.Object(5));
    u.s.w.PlayAll();
    EXPECT_EQ(u.s.w.Record(*u.node).p, 0b101);

    u.s.TapObject(5);
    EXPECT_EQ(u.SentP().size(), 1u) << "an uncovered object is inactive";
    u.s.TapObject(4);
    EXPECT_EQ(u.SentP(), (std::vector<std::int32_t>{0b101, 0b111}));
    EXPECT_FALSE(u.s.Object(4).GetBehaviour<UncoverObjectBehaviour>()->active());
}

// A node that needs no tap counts an object uncovered once its map object spawns, and an object
// the scene records as cleared when the scene is bound.
TEST(ExpeditionUncoverObject, WithoutClickSpawnedAndClearedObjectsCountAsUncovered) {
    UncoverNode u(false);
    (void)u.Bind();
    u.s.w.Frames(2);
    EXPECT_EQ(u.SentP(), std::vector<std::int32_t>{0b111}) << "all three spawned";

    UncoverNode cleared;
    cleared.s.w.record->cleared.Set(SceneId{4}, true);
    ExpeditionUncoverObject& behaviour = cleared.Bind();
    cleared.s.w.Frames(2);
    EXPECT_EQ(cleared.SentP(), std::vector<std::int32_t>{0b010});
    EXPECT_FALSE(behaviour.NeedsUncovering(*cleared.s.Object(4).GetBehaviour<UncoverObjectBehaviour>()));
    EXPECT_TRUE(behaviour.NeedsUncovering(*cleared.s.Object(3).GetBehaviour<UncoverObjectBehaviour>()));
}

TEST(ExpeditionUncoverObject, TheMaskOfAllTargetsHasOneBitPerTargetTakenModulo32) {
    struct Case {
        std::size_t targets;
        std::int32_t mask;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {3, 0b111}, {31, 0x7FFFFFFF}, {32, 0}}) {
        auto node = MakeNode<configs::ENodeUncoverObject>(1, "ruins");
        node->targets.resize(c.targets);
        EXPECT_EQ(ExpeditionUncoverObject(node).allObjectsBitmask, c.mask) << c.targets;
    }
}

// Mend: a node of more than 31 targets has no bit for them all; it reports an error and sends
// nothing rather than a mask the server would misread.
TEST(ExpeditionUncoverObject, ANodeOfMoreThan31TargetsSendsNothing) {
    UncoverNode u;
    for (std::int32_t i = 0; i < 30; ++i) u.node->targets.push_back(configs::SceneIdRef(u.s.w.entities.world.lagoon, 100 + i));
    ASSERT_EQ(u.node->targets.size(), 33u);
    ExpeditionUncoverObject& behaviour = u.Bind();
    behaviour.RefreshUncoveredObjects(u.s.Object(3));
    u.s.w.Frames(2);
    EXPECT_TRUE(u.SentP().empty());
    EXPECT_TRUE(u.s.w.entities.world.Logged("has 33 targets, more than 31"));
    EXPECT_EQ(behaviour.uncoveredObjectsBitmask, 0b001) << "the bit is kept";
}

// The progress cutscene by the number uncovered before (whatever the target) or by the target's
// place; an index past the list plays nothing.
TEST(ExpeditionUncoverObject, ProgressCutscenesFollowTheStrategy) {
    struct Case {
        Strategy strategy;
        std::vector<std::int32_t> order;
        std::vector<configs::Cutscene> queued;
    };
    const std::vector<Case> cases = {
        {Strategy::ByNodeProgress, {5, 3, 4}, {Scene(0), Scene(1)}},
        {Strategy::ByObject, {5, 3, 4}, {Scene(0), Scene(1)}},
        {Strategy::ByObject, {4}, {Scene(1)}},
    };
    for (const Case& c : cases) {
        UncoverNode u;
        u.node->progressCutscenes = std::vector<configs::Cutscene>{Scene(0), Scene(1)};
        u.node->cutsceneSelectionStrategy = c.strategy;
        ExpeditionUncoverObject& behaviour = u.Bind();
        for (const std::int32_t id : c.order) behaviour.RefreshUncoveredObjects(u.s.Object(id));
        EXPECT_EQ(UncoverNode::Queued(), c.queued) << static_cast<int>(c.strategy) << " " << c.order.size();
    }
}

// With a completion cutscene the request of the last target is not sent directly: the node waits
// in the popup queue, and showing it sends the whole set and plays the cutscene.
TEST(ExpeditionUncoverObject, TheCompletionCutscenePopupSendsTheLastRequest) {
    UncoverNode u;
    u.node->completeCutscene = Scene(7);
    ExpeditionUncoverObject& behaviour = u.Bind();
    behaviour.RefreshUncoveredObjects(u.s.Object(3));
    u.s.w.Frames(2);
    u.s.w.PlayAll();
    behaviour.RefreshUncoveredObjects(u.s.Object(4));
    behaviour.RefreshUncoveredObjects(u.s.Object(5));
    u.s.w.Frames(2);
    EXPECT_EQ(u.SentP(), std::vector<std::int32_t>{0b001});
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front().get(), static_cast<IShowLaterScreen*>(&behaviour));
    (void)behaviour.ShowScreen();
    EXPECT_EQ(u.SentP(), (std::vector<std::int32_t>{0b001, 0b111}));
}

// The hint leads to the targets not uncovered yet, with the ghost path unless the node hides it.
TEST(ExpeditionUncoverObject, TheHintLeavesOutUncoveredTargetsAndHidesThePathOnRequest) {
    for (const bool hidePath : {false, true}) {
        UncoverNode u;
        u.node->hidePath = hidePath;
        ExpeditionUncoverObject& behaviour = u.Bind();
        behaviour.RefreshUncoveredObjects(u.s.Object(4));
        const std::shared_ptr<TutorialHint> hint = behaviour.GetTutorial();
        const auto* fixed = dynamic_cast<const TutorialHintFixedObjects*>(hint.get());
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->objects, (std::vector<configs::SceneIdRef>{u.s.Ref(3), u.s.Ref(5)}));
        EXPECT_EQ(fixed->ghostPath().has_value(), !hidePath);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
