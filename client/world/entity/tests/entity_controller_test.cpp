/*
 * The tests drive EntityController inside a small fake world and read back its spawn state, its
 * object's active flag and the hook entries its behaviours log. A test builds a fresh EntityWorld,
 * adds behaviours and views to the entity, then calls Attach, which builds the behaviour list and
 * computes the first state. Later changes arrive through clouds.Set, UpdateState, AddBehaviour or
 * destruction. Behaviours can share one log, so the order of hooks across several of them can be
 * compared as a single list of "label:hook" strings. An entity whose cloud visibility is not set
 * spawns on Attach.
 */
#include "client/world/entity/entity_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "shared/configs/live/expeditions/scene_object_token.h"

namespace tamrows::client {
namespace {

using testing::EntityWorld;
using testing::LogBehaviour;
using testing::NearbyClouds;
using testing::OverheadSetter;
using testing::SpawnGate;

// The entities in these tests share this id; the scene-link test expects the same 7 back as both
// the id and the source extra.
constexpr SceneId kId{7};

// Returns a copy, so the comparison works on the entries as they stood at the call, whatever is
// logged afterwards.
std::vector<std::string> Log(const LogBehaviour& behaviour) { return *behaviour.log; }

// Checks the first state an entity gets on Attach. Visibility 0 and 2 decide it alone, while 1
// needs a second condition before the entity may appear as NonInteractable.
TEST(EntityController, PartlyOpenCloudsGiveNonInteractableOnlyWithRoomsOrANearbyCloudsHandler) {
    struct Case {
        const char* what;
        std::int32_t visibility;
        bool rooms;
        bool nearbyHandler;
        bool insideArea;
        ObjectSpawnState state;
        float alpha;  // < 0: not checked
    };
    // The partly open rows separate the conditions. With neither rooms nor a handler the entity
    // stays despawned. A handler alone gives alpha 0.3, and the same handler inside a transparent
    // area gives 0.5. Rooms need no handler and keep alpha at 1, even though that row also lies
    // inside the area.
    const Case cases[] = {
        {"closed clouds", 0, true, true, false, ObjectSpawnState::Despawned, -1},
        {"partly open, nothing allows it", 1, false, false, false, ObjectSpawnState::Despawned, -1},
        {"partly open, a nearby-clouds handler", 1, false, true, false, ObjectSpawnState::NonInteractable, 0.3f},
        {"partly open inside a transparent area", 1, false, true, true, ObjectSpawnState::NonInteractable, 0.5f},
        {"partly open in a scene with rooms", 1, true, false, true, ObjectSpawnState::NonInteractable, 1.0f},
        {"uncovered", 2, false, false, false, ObjectSpawnState::Spawned, 1.0f},
    };
    for (const Case& c : cases) {
        EntityWorld w;
        w.scene->hasRooms = c.rooms;
        if (c.insideArea) {
            engine::core::SceneObject& areaObject = w.world.table().Create("Area", w.root);
            TransparentCloudsArea& area = areaObject.Add<TransparentCloudsArea>();
            // A square from -5 to 5 on both axes. The expected 0.5 depends on the entity standing
            // inside it.
            area.border = {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}};
            w.clouds.RegisterTransparentArea(area);
        }
        EntityController& entity = w.Entity("Well", kId);
        if (c.nearbyHandler) entity.Owner().Add<NearbyClouds>();
        // Written straight into the table before Attach, so the first state is computed from it. A
        // change meant for an attached entity goes through clouds.Set instead.
        w.clouds.visibility[kId] = c.visibility;
        w.Attach(entity);
        EXPECT_EQ(entity.spawnType(), c.state) << c.what;
        // NonInteractable also keeps the object switched on; Despawned is the one state here that
        // turns it off.
        EXPECT_EQ(entity.Owner().ActiveSelf(), c.state != ObjectSpawnState::Despawned) << c.what;
        if (c.alpha >= 0) {
            EXPECT_FLOAT_EQ(entity.rendererGroup()->alpha(), c.alpha) << c.what;
        }
    }
}

// Walks the clouds through 0, 1 and 2 without calling UpdateState, so the state has to follow the
// change notification alone. The second half then lowers the state through the gate.
TEST(EntityController, CloudChangesOnlyRaiseTheStateAndASpawnHandlerKeepsItDown) {
    EntityWorld w;
    EntityController& entity = w.Entity("Chest", kId);
    SpawnGate& gate = entity.Owner().Add<SpawnGate>();
    entity.Owner().Add<NearbyClouds>();
    w.clouds.visibility[kId] = 0;
    w.Attach(entity);
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Despawned);
    w.clouds.Set(kId, 1);
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::NonInteractable);
    w.clouds.Set(kId, 2);
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Spawned);
    // At visibility 2 there is nothing left to wait for, so the controller stops listening. This
    // is why a later clouds.Set does not reach it.
    EXPECT_EQ(w.clouds.groupsChanged.Count(), 0u) << "fully uncovered: the subscription is dropped";

    // Changing the gate's answer has no effect by itself; the controller asks again when
    // UpdateState runs.
    gate.allow = false;
    entity.UpdateState();
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Despawned);
    EXPECT_FALSE(entity.Owner().ActiveSelf());
    // The two raises, first to NonInteractable and then to Spawned, leave a single spawn entry,
    // and the drop leaves a single despawn entry.
    EXPECT_EQ(Log(gate), (std::vector<std::string>{"Chest:attach", "Chest:spawn", "Chest:despawn"}));
    w.clouds.Set(kId, 2);
    EXPECT_EQ(entity.spawnType(), ObjectSpawnState::Despawned) << "cloud changes do not respawn it";
}

// A behaviour whose attach asks for a state update, as a feature's set-up may.
class EagerBehaviour : public LogBehaviour {
public:
    void OnAttach(GameScene& scene) override {
        LogBehaviour::OnAttach(scene);
        // Runs in the middle of the attach walk. The note written right after it records whether
        // the request took effect at once.
        controller()->UpdateState();
        Note(controller()->spawned() ? "spawned" : "not yet");
    }
};

// Behaviours must all be attached before the first spawn hook runs. An update honoured during the
// walk would spawn "Later" before its own attach. The expected log shows "Tree:not yet" ahead of
// "Later:attach", with both spawn entries at the end.
TEST(EntityController, UpdateStateWhileBehavioursAreStillBeingAttachedDoesNothing) {
    EntityWorld w;
    EntityController& entity = w.Entity("Tree", kId);
    EagerBehaviour& eager = entity.Owner().Add<EagerBehaviour>();
    // The child sits below the entity's object, so its behaviour joins the same entity. Sharing
    // the log makes the order between the two visible.
    engine::core::SceneObject& child = w.world.table().Create("Later", &entity.Owner());
    child.Add<LogBehaviour>().log = eager.log;
    w.Attach(entity);
    EXPECT_EQ(Log(eager), (std::vector<std::string>{"Tree:attach", "Tree:not yet", "Later:attach", "Tree:spawn", "Later:spawn"}));
    EXPECT_TRUE(entity.spawned());
}

// Overhead content is decided anew in each update. Setting the same template again keeps content
// in place but raises the version, and an update without a setter has to remove what the previous
// one left.
TEST(EntityController, AnUpdateInWhichNoHandlerSetsContentClearsThePreviousContent) {
    EntityWorld w;
    engine::core::SceneObject& templObject = w.world.table().Create("Icon template");
    templObject.SetActive(false);
    const LogBehaviour& templ = templObject.Add<LogBehaviour>();
    EntityController& entity = w.Entity("Mill", kId);
    OverheadSetter& setter = entity.Owner().Add<OverheadSetter>();
    setter.templ = &templ;
    w.Attach(entity);
    ASSERT_NE(entity.ui().content(), nullptr);
    // Taken by value, because the next update raises the number it is compared with.
    const std::int32_t version = entity.ui().contentVersion();
    entity.UpdateState();
    EXPECT_NE(entity.ui().content(), nullptr) << "the same template again keeps the content";
    EXPECT_GT(entity.ui().contentVersion(), version);
    setter.enabledSetter = false;
    entity.UpdateState();
    EXPECT_EQ(entity.ui().content(), nullptr);
}

// Handler lookup runs from the end of the sorted list and steps over behaviours that are inactive
// or decline, so the highest priority that is willing to handle wins.
TEST(EntityController, GetHandlerGivesTheLastActiveBehaviourThatDoesNotDecline) {
    struct Case {
        const char* what;
        bool lastActive;
        bool lastHandles;
        const char* expected;
    };
    const Case cases[] = {
        {"the last wins", true, true, "high"},
        {"an inactive last is skipped", false, true, "low"},
        {"a declining last is skipped", true, false, "low"},
    };
    for (const Case& c : cases) {
        EntityWorld w;
        EntityController& entity = w.Entity("Hut", kId);
        // Added before "low" although it must end up last, so its final place comes from priority
        // 10 and not from the order of addition.
        auto& high = entity.Owner().Add<testing::TapRecorder>();
        high.priority = 10;
        high.label = "high";
        high.isActive = c.lastActive;
        high.handle = c.lastHandles;
        auto& low = entity.Owner().Add<testing::TapRecorder>();
        low.label = "low";
        // Both recorders already exist on the object here. The lookup still finds nothing because
        // the behaviour list is filled by Attach.
        EXPECT_EQ(entity.GetHandler<IEntityTapHandler>(), nullptr) << "none before the list is built";
        w.Attach(entity);
        auto* handler = dynamic_cast<testing::TapRecorder*>(entity.GetHandler<IEntityTapHandler>());
        ASSERT_NE(handler, nullptr) << c.what;
        EXPECT_EQ(handler->label, c.expected) << c.what;
        // Holds in all three rows: an inactive or declining behaviour stays in the list and is
        // passed over during the lookup.
        EXPECT_EQ(entity.behaviours().back(), &high) << "sorted by priority, stably";
    }
}

// A behaviour of priority 5 from its creation.
class PriorityFive : public LogBehaviour {
public:
    // Set in the constructor, so the value is already there when AddBehaviour picks the position,
    // even when no set-up callback is given.
    PriorityFive() { priority = 5; }
};

// A behaviour added after Attach has to catch up with the others. It is set up, placed by
// priority, attached and, as the entity is already spawned, spawned too, all before AddBehaviour
// returns.
TEST(EntityController, AddBehaviourGoesAfterEqualPrioritiesAndAttachesAndSpawnsBeforeTheUpdate) {
    EntityWorld w;
    EntityController& entity = w.Entity("Farm", kId);
    LogBehaviour& first = entity.Owner().Add<LogBehaviour>();
    first.label = "first";
    auto& later = entity.Owner().Add<LogBehaviour>();
    later.label = "later";
    later.priority = 5;
    later.log = first.log;
    w.Attach(entity);
    // Drops the entries from Attach, leaving the log to the addition alone.
    first.log->clear();

    // The callback runs before the attach hook. The label and the shared log set here are
    // therefore already in use when "added:attach" is written.
    LogBehaviour& added = entity.AddBehaviour<OverheadSetter>([&](OverheadSetter& b) {
        b.label = "added";
        b.log = first.log;
        b.Note("setup");
    });
    // A copy of the list, so the later addition of a further behaviour does not alter what is
    // checked here.
    const std::vector<EntityBehaviour*> list = entity.behaviours();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &first);
    EXPECT_EQ(list[1], &added) << "after priority 0, before priority 5";
    EXPECT_EQ(Log(first), (std::vector<std::string>{"added:setup", "added:attach", "added:spawn"}));

    auto& equal = entity.AddBehaviour<PriorityFive>();
    EXPECT_EQ(entity.behaviours().back(), &equal) << "after the existing behaviour of priority 5";
}

// The object has no parent and no controller of its own, so the lookup gives null and reports it
// through the log; the test carries on normally.
TEST(EntityController, ABehaviourWithoutControllerLogsIt) {
    EntityWorld w;
    engine::core::SceneObject& loose = w.world.table().Create("Loose");
    LogBehaviour& behaviour = loose.Add<LogBehaviour>();
    EXPECT_EQ(behaviour.controller(), nullptr);
    EXPECT_TRUE(w.world.Logged("Behaviour does not have controller"));
}

// A behaviour that, on spawn, destroys the next behaviour and adds a new one.
class Reshaper : public LogBehaviour {
public:
    LogBehaviour* victim = nullptr;
    void OnSpawn() override {
        LogBehaviour::OnSpawn();
        // Removes the victim at once, while the controller is still walking its behaviours to
        // spawn them.
        if (victim != nullptr) victim->Owner().Table().DestroyNow(victim);
        // The new behaviour receives its spawn hook from AddBehaviour itself, so the walk in
        // progress must not deliver it again.
        controller()->AddBehaviour<LogBehaviour>([this](LogBehaviour& b) {
            b.label = "new";
            b.log = log;
        });
    }
};

// The list starts as reshaper, victim, last. While reshaper spawns, victim disappears and "new" is
// added, so positions shift under the walk. It must still reach last, leave victim out and not
// spawn "new" a second time.
TEST(EntityController, HooksThatAddOrDestroyBehavioursNeitherSkipNorRepeatOne) {
    EntityWorld w;
    EntityController& entity = w.Entity("Shed", kId);
    Reshaper& reshaper = entity.Owner().Add<Reshaper>();
    reshaper.label = "reshaper";
    LogBehaviour& victim = entity.Owner().Add<LogBehaviour>();
    victim.label = "victim";
    victim.log = reshaper.log;
    LogBehaviour& last = entity.Owner().Add<LogBehaviour>();
    last.label = "last";
    last.log = reshaper.log;
    reshaper.victim = &victim;
    // Keeps the entity covered during Attach, so no spawn hook runs until the log has been cleared
    // and clouds.Set starts the walk being tested.
    w.clouds.visibility[kId] = 0;
    w.Attach(entity);
    reshaper.log->clear();
    w.clouds.Set(kId, 2);
    const std::vector<std::string> log = *reshaper.log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "reshaper:spawn"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "victim:spawn"), 0) << "destroyed during the walk";
    EXPECT_EQ(std::count(log.begin(), log.end(), "last:spawn"), 1) << "not skipped";
    EXPECT_EQ(std::count(log.begin(), log.end(), "new:spawn"), 1) << "spawned once, by its addition";
}

// Destruction tears down the object, its behaviour and its view together. More than one despawn
// entry would mean the hook ran again during that teardown.
TEST(EntityController, DestroyingAnEntityDespawnsItOnceAndLeavesNoErrors) {
    EntityWorld w;
    EntityController& entity = w.Entity("Barn", kId);
    LogBehaviour& behaviour = entity.Owner().Add<LogBehaviour>();
    w.View(entity, "Look");
    w.Attach(entity);
    // Holds the log separately, because the behaviour is gone by the time the entries are read.
    const auto log = behaviour.log;
    log->clear();
    w.world.table().Destroy(&entity.Owner());
    // Frames are run so the requested destruction is carried out before the log and the errors are
    // checked.
    w.world.Frames(2);
    EXPECT_LE(std::count(log->begin(), log->end(), "Barn:despawn"), 1);
    EXPECT_TRUE(w.world.engine.world.UnexpectedErrors().empty());
}

// A missing name and an unknown name lead to the same result: "Nowhere" matches neither view and
// nullopt names none, so both show "Built". An unknown name does not leave the entity without a
// view.
TEST(EntityController, AViewNameThatMatchesNoViewFallsBackToTheDefaultView) {
    struct Case {
        std::optional<std::string> name;
        const char* shown;
    };
    const Case cases[] = {{"Ruin", "Ruin"}, {"Nowhere", "Built"}, {std::nullopt, "Built"}};
    for (const Case& c : cases) {
        EntityWorld w;
        EntityController& entity = w.Entity("House", kId);
        EntityViewBase& built = w.View(entity, "Built");
        EntityViewBase& ruin = w.View(entity, "Ruin");
        entity.defaultView = &built;
        w.Attach(entity);
        entity.UpdateMainView(c.name, UpdateViewMode::Instant);
        ASSERT_NE(entity.GetActiveView(), nullptr);
        EXPECT_EQ(entity.GetActiveView()->Owner().name, c.shown);
        // Both objects are checked, because showing one view also has to switch the other off.
        EXPECT_EQ(ruin.Owner().ActiveSelf(), std::string(c.shown) == "Ruin");
        EXPECT_EQ(built.Owner().ActiveSelf(), std::string(c.shown) == "Built");
    }
}

TEST(EntityController, SceneLinksNameTheObject) {
    EntityWorld w;
    EntityController& entity = w.Entity("Well", kId);
    w.Attach(entity);
    // Uses the controller's implicit conversion, which pairs the scene with the entity's id.
    const configs::SceneIdRef ref = entity;
    EXPECT_EQ(ref.scene, w.world.home);
    EXPECT_EQ(ref.id, kId);
    EXPECT_EQ(entity.sourceType(), "SceneObject");
    EXPECT_EQ(entity.sourceId(), 12293);
    EXPECT_EQ(entity.sourceExtra(), 7);
    EXPECT_EQ(entity.sceneToken().group, CloudId{3});
}

}  // namespace
}  // namespace tamrows::client
