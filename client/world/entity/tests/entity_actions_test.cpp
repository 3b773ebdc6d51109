/*
 * Exercises entity controllers inside a small test world: their actions, camera centring,
 * spawning, navigation agent, UI pivot, visibility trackers and lookup. A typical test creates an
 * entity, adds its components, attaches it and steps frames by hand before checking the result.
 * Components that should shape the spawn are added before the attach. The action tests read a
 * shared text log in which handlers and routines note their steps, so the order of entries is what
 * they verify.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/gui/core/ui_object.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "engine/nav/nav.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui_rect.h"
#include "client/world/world_services.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
namespace {

using testing::EntityWorld;
using testing::LogBehaviour;

// A plain UI object shown in an entity's world UI.
class PanelView final : public UIObject {};

// A routine that notes each step and ends after `steps`.
class NotingRoutine final : public IRoutine {
public:
    // The log is shared, so it outlives a routine that is dropped halfway, and several routines
    // can write into one sequence.
    NotingRoutine(std::shared_ptr<std::vector<std::string>> log, std::string name, int steps)
        : log_(std::move(log)), name_(std::move(name)), steps_(steps) {}
    bool MoveNext() override {
        log_->push_back(name_ + " frame " + std::to_string(Engine::Clock().frameCount()));
        // The step is noted before the count drops, so `steps` of 2 gives two entries: the first
        // call returns true, the second false. A count of 0 or 1 still notes one step.
        return --steps_ > 0;
    }
    RoutineYield Current() const override { return {}; }

private:
    std::shared_ptr<std::vector<std::string>> log_;
    std::string name_;
    int steps_;
};

// An actions handler that gives one noting routine per request and notes the skip mode.
class Walker : public LogBehaviour, public IEntityActions {
public:
    int given = 0;
    int steps = 2;
    std::shared_ptr<IRoutine> NextAction(IEntityActionScope& scope) override {
        ++given;
        Note(std::string("asked, skip ") + (scope.behaviourSkipMode() ? "on" : "off"));
        // The current `steps` is copied into the routine, so changing the field later affects only
        // routines handed out afterwards.
        return std::make_shared<NotingRoutine>(log, "walk", steps);
    }
};

// The names of the noted steps, in order ("walk", "jump", "Goat:asked, skip off").
std::vector<std::string> StepNames(const std::vector<std::string>& log) {
    std::vector<std::string> names;
    // An entry without " frame " is kept whole, because find then returns npos and substr takes
    // everything. That is how the "asked" notes survive.
    for (const std::string& entry : log) names.push_back(entry.substr(0, entry.find(" frame ")));
    return names;
}

TEST(EntityActions, InTheSpawnFrameTheRunnerFirstWaitsOneFrame) {
    EntityWorld w;
    EntityController& entity = w.Entity("Goat", SceneId{5});
    Walker& walker = entity.Owner().Add<Walker>();
    w.Attach(entity);
    ASSERT_NE(entity.actionRunner(), nullptr);
    // Taken before any frame is stepped, so it is the frame in which the attach spawned the
    // entity.
    const std::int32_t spawnFrame = Engine::Clock().frameCount();
    EXPECT_EQ(walker.given, 1) << "the spawn's default action";
    // Drops what the spawn itself noted, so that entry 0 below is the runner's own first request.
    walker.log->clear();
    w.world.Frames(3);
    // An assertion that ends the test, since the next lines index entries 0 and 1.
    ASSERT_GE(walker.log->size(), 2u);
    EXPECT_EQ((*walker.log)[0], "Goat:asked, skip on") << "the first routine after the spawn starts in skip mode";
    EXPECT_EQ((*walker.log)[1], "walk frame " + std::to_string(spawnFrame + 1)) << "after the one-frame wait of the spawn frame";
}

// An immediate action halts whatever the runner runs (a long walk here) and runs next; the actions
// handler is asked again only once it has ended. Without a runner one is made for it.
TEST(EntityActions, AnImmediateActionHaltsTheRunningWalkAndRunsNext) {
    EntityWorld w;
    EntityController& goat = w.Entity("Goat", SceneId{5});
    Walker& walker = goat.Owner().Add<Walker>();
    // Far more steps than the frames run here, so the walk can't end by itself and only the halt
    // can explain its disappearance.
    walker.steps = 1000;
    w.Attach(goat);
    w.world.Frames(3);
    ASSERT_EQ(StepNames(*walker.log).back(), "walk") << "walking";
    walker.log->clear();
    // The running walk keeps its 1000 steps; this shortens only the walk requested after the jump.
    walker.steps = 2;
    // The jump writes into the walker's log, which puts its steps in one order with the handler's
    // requests.
    goat.StartImmediateAction(std::make_shared<NotingRoutine>(walker.log, "jump", 2));
    w.world.Frames(4);
    const std::vector<std::string> steps = StepNames(*walker.log);
    // Only the first four entries are compared, as the new walk may already have noted further
    // steps.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(steps.begin(), steps.begin() + 4)),
              (std::vector<std::string>{"jump", "jump", "Goat:asked, skip off", "walk"}))
        << "the walk is dropped, the jump runs its two steps, then the handler is asked again";

    // No actions handler: no runner until the immediate action makes one.
    EntityController& rock = w.Entity("Rock", SceneId{6});
    w.Attach(rock);
    w.world.Frames(2);
    ASSERT_EQ(rock.actionRunner(), nullptr);
    auto log = std::make_shared<std::vector<std::string>>();
    rock.StartImmediateAction(std::make_shared<NotingRoutine>(log, "roll", 2));
    w.world.Frames(2);
    ASSERT_NE(rock.actionRunner(), nullptr);
    // The whole log is compared, so a third step or a restart of the finished routine would fail
    // too.
    EXPECT_EQ(StepNames(*log), (std::vector<std::string>{"roll", "roll"}));
}

// Centring aims the camera, at the end of the frame and at the current zoom, at the object's centre,
// or, while its world UI shows a UI object, at the point the object's height (at least 200 canvas
// units) above the container's anchor on the screen; a scripted move already running is left alone.
TEST(EntityActions, CentringTheCameraAimsAtTheCentreOrAboveTheShownWorldUiAndLeavesARunningMoveAlone) {
    EntityWorld w;
    WorldCameraController& camera = w.world.controller->cameraController;
    camera.SetScene({-1000, -1000, 2000, 2000}, 1, 10);
    camera.SetSize(5);
    EntityController& entity = w.Entity("Chest", SceneId{7});
    entity.Owner().localPosition = {8, 0, 6};
    w.Attach(entity);
    w.world.Frames();
    const engine::platform::DisplayFacts& display = w.world.host().Display();
    const engine::math::Vector2 centre{display.width / 2.0f, display.height / 2.0f};
    struct Case {
        const char* what;
        float uiHeight;  // of the UI object shown in the world UI; 0: none shown
        bool moveRunning;
        float pixelsAbove;  // where the looked-at point lies: this far above the anchor on the screen
    };
    // The expected offset is the larger of the panel's height and 200: a height of 100 gives 200,
    // a height of 300 stays 300. Without a panel the point itself should land in the middle, hence
    // 0.
    const Case cases[] = {{"no world UI", 0, false, 0},
                          {"a low UI object", 100, false, 200},
                          {"a tall UI object", 300, false, 300},
                          {"a move already running", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one camera, so each first drops any leftover move and returns to the
        // same starting point.
        camera.StopControlRoutine();
        camera.WarpTo({0, 0, 0}, -1, {0, 0});
        w.world.Frames();
        engine::math::Vector3 seen = entity.centerInWorldSpace();
        if (c.uiHeight > 0) {
            engine::core::SceneObject& templ = w.world.table().Create("Panel template");
            // Switched off before its components are added, so that the template itself is never
            // an active panel; only what SetContent makes from it is used.
            templ.SetActive(false);
            templ.Add<engine::ui::UiRect>().sizeDelta = {80, c.uiHeight};
            templ.Add<PanelView>();
            ASSERT_NE(entity.ui().SetContent(templ.Get<PanelView>(), true, false), nullptr);
            w.world.Frames();
            ASSERT_NE(entity.ui().GetContainerIfExists(), nullptr);
            // The anchor replaces the object's centre as the measured point, because with a panel
            // the camera aims relative to the container.
            seen = entity.ui().GetContainerIfExists()->targetPivot();
        } else {
            // The entity is shared as well: without this the panel of 300 would still be shown in
            // the last case.
            entity.ui().ClearContent();
        }
        if (c.moveRunning) {
            // The running move lands where it was going; the centring does not replace it.
            seen = {-6, 0, -4};
            camera.MoveCameraTo(seen, -1, {0, 0});
        }
        entity.CentrifyCamera();
        // Enough frames for the centring, or the move already under way, to finish before the
        // screen position is read.
        w.world.Frames(240);
        // The measured point should be centred horizontally. The vertical slack grows with the
        // offset: 2 pixels at 0, 14 at 200 and 20 at 300.
        const engine::math::Vector3 onScreen = w.world.controller->WorldToScreen(seen);
        EXPECT_NEAR(onScreen.x, centre.x, 2.0f);
        // The rectangle arithmetic takes the camera's view as flat: a point further up lies a few
        // per cent off under the perspective.
        EXPECT_NEAR(std::fabs(onScreen.y - centre.y), c.pixelsAbove, 2.0f + 0.06f * c.pixelsAbove);
        EXPECT_NEAR(camera.size(), 5, 1e-4f) << "the zoom stays";
    }
}

// An object with a HideObjectBehaviour never spawns, and features find the behaviour on it; without
// it the same object spawns.
TEST(EntityActions, AHiddenObjectNeverSpawnsAndItsBehaviourCanBeFound) {
    EntityWorld w;
    // The plain object goes through the same steps as a control, so a failure to spawn can be put
    // down to the behaviour alone.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "plain");
        EntityController& entity = w.Entity(hidden ? "Hidden" : "Plain", SceneId{hidden ? 11 : 10});
        if (hidden) entity.Owner().Add<HideObjectBehaviour>();
        w.Attach(entity);
        w.world.Frames(3);
        // Asks for the state once more after the attach has settled, so a hidden object must also
        // withstand a later update.
        entity.UpdateState();
        w.world.Frames(3);
        EXPECT_EQ(entity.spawnState() == ObjectSpawnState::Spawned, !hidden);
        EXPECT_EQ(entity.GetBehaviour<HideObjectBehaviour>() != nullptr, hidden);
    }
}

TEST(EntityActions, TheAgentIsMadeOnceWithTheEntitySettings) {
    EntityWorld w;
    EntityController& entity = w.Entity("Cat", SceneId{6});
    w.Attach(entity);
    engine::nav::NavigationAgent& agent = entity.agent();
    // The addresses are compared, so a second agent with equal settings would fail.
    EXPECT_EQ(&entity.agent(), &agent);
    EXPECT_FLOAT_EQ(agent.baseOffset, -0.2f);
    EXPECT_FLOAT_EQ(agent.acceleration, 100);
    EXPECT_FLOAT_EQ(agent.radius, 0.3f);
    EXPECT_FLOAT_EQ(agent.angularSpeed, 400);
    EXPECT_FALSE(agent.autoRepath);
    EXPECT_FALSE(agent.updatePosition);
    EXPECT_FALSE(agent.updateRotation);
    EXPECT_FALSE(agent.updateUpAxis);
    EXPECT_EQ(agent.avoidanceQuality, engine::nav::AvoidanceQuality::Good);
}

TEST(EntityActions, UiPivotLiesAboveTheBoundsCutAtHeightFourOrAtTheTooltipPosition) {
    EntityWorld w;
    // One unit high and centred on its origin, so the scale of the look is its height in the
    // world. It is declared outside the loop because the displays hold only a pointer to it.
    engine::render::Mesh quad{"quad"};
    quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad.Upload(true);
    struct Case {
        float height;  // of the look, standing on the ground
        float top;     // of the measured bounds
    };
    // The pivot is 0.3 above the measured top: a look 2 high gives 2.3, while one 10 high is cut
    // at 4 and gives 4.3.
    for (const Case& c : {Case{2, 2}, Case{10, 4}}) {
        // Each height gets a world of its own, so nothing measured for the first tower carries
        // over to the second.
        EntityWorld stage;
        EntityController& entity = stage.Entity("Tower", SceneId{8});
        engine::core::SceneObject& look = stage.world.table().Create("Look", &entity.Owner());
        // Raised by half its height, the centred quad stands on the ground: at height 10 it spans
        // 0 to 10.
        look.localPosition = {0, c.height / 2, 0};
        look.localScale = {2, c.height, 1};
        look.Add<engine::render::MeshDisplay>().mesh = &quad;
        stage.Attach(entity);
        const engine::math::Vector3 pivot = entity.uiPivot();
        EXPECT_NEAR(pivot.y, c.top + 0.3f, 1e-4f) << c.height;
        EXPECT_NEAR(pivot.x, 0, 1e-4f);
    }

    EntityController& gate = w.Entity("Gate", SceneId{9});
    gate.Owner().localPosition = {10, 0, 0};
    EntityAdvancedSettings& settings = gate.Owner().Add<EntityAdvancedSettings>();
    // Both settings are offsets from the object at x 10: the tooltip comes out at (11, 2, 3) and
    // the door at (10, 0, 2). The tooltip also moves the centre, which an unknown point name falls
    // back to.
    settings.tooltipPosition = {1, 2, 3};
    settings.interactionPoints = {{"door", {0, 0, 2}}};
    w.Attach(gate);
    EXPECT_EQ(gate.uiPivot(), (engine::math::Vector3{11, 2, 3}));
    EXPECT_EQ(gate.GetInteractionPointPosition("door"), (engine::math::Vector3{10, 0, 2}));
    EXPECT_EQ(gate.GetInteractionPointPosition("window"), (engine::math::Vector3{11, 1, 3})) << "no such point: the centre";
}

// A tracker that notes what it is told.
class NotingTracker : public IEntityCameraVisibilityTracker {
public:
    std::vector<std::string> calls;
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
};

TEST(EntityActions, ATrackerAddedWhileTheObjectIsVisibleIsToldAtOnce) {
    EntityWorld w;
    EntityController& entity = w.Entity("Boat", SceneId{4});
    NotingTracker first, second;
    w.Attach(entity);
    entity.AddVisibilityTracker(first);
    entity.OnVisibleChanged(true);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"visible"}));
    // No visibility change follows this call, so the tracker can only have heard of the state from
    // the adding itself.
    entity.AddVisibilityTracker(second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"visible"}));
    // The gate forbids spawning and is added to a live entity. No frame is stepped afterwards, so
    // the trackers must be told within this call.
    entity.AddBehaviour<testing::SpawnGate>([](testing::SpawnGate& gate) { gate.allow = false; });
    EXPECT_EQ(first.calls, (std::vector<std::string>{"visible", "invisible"})) << "deactivating tells every tracker";
    EXPECT_EQ(second.calls, (std::vector<std::string>{"visible", "invisible"}));
}

// A behaviour with a score, to search for.
class Scored : public LogBehaviour {
public:
    int score = 0;
};

TEST(EntityActions, FindEntityReturnsTheBestAndFindEntitiesTheFindableUnspawned) {
    EntityWorld w;
    const int scores[] = {3, 9, 5};
    std::vector<Scored*> found;
    for (int i = 0; i < 3; ++i) {
        EntityController& entity = w.Entity("Crate " + std::to_string(i), SceneId{10 + i});
        entity.Owner().Add<Scored>().score = scores[i];
        w.Attach(entity);
    }
    EntityController& hidden = w.Entity("Hidden crate", SceneId{20});
    // The highest score belongs to the unspawned crate, so FindEntity would return 100 if it took
    // unspawned entities into account.
    hidden.Owner().Add<Scored>().score = 100;
    hidden.Owner().Add<EntityAdvancedSettings>().canBeFoundIfUnspawned = true;
    // Zero visibility in the clouds keeps this crate from spawning; it is set before the attach,
    // which reads it.
    w.clouds.visibility[SceneId{20}] = 0;
    w.Attach(hidden);

    // A positive result means that the first argument is better: 9 against 3 gives 6. The best
    // crate is the second one attached, so neither the first nor the last would pass.
    Scored* best = w.scene->FindEntity<Scored>(nullptr, {}, [](Scored& a, Scored& b) { return a.score - b.score; });
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->score, 9) << "the best spawned one, not the first";
    EXPECT_EQ(w.scene->FindEntity<Scored>()->score, 3) << "without a comparison: the first";
    int count = 0;
    bool sawHidden = false;
    for (Scored* s : w.scene->FindEntities<Scored>()) {
        ++count;
        sawHidden = sawHidden || s->score == 100;
    }
    // Three spawned crates and the hidden one.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(sawHidden) << "findable while unspawned";
}

TEST(EntityActions, TryResolveFindsTheEntityOfTheCurrentScene) {
    EntityWorld w;
    // TryResolve asks the world controller for its current scene, so a scene is loaded through the
    // controller here instead of using the test world's own.
    auto [scene, raw] = w.world.Run(w.world.controller->LoadScene(testing::World::Scene(testing::World::kHomeGuid), nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    engine::core::SceneObject& object = w.world.table().Create("Well", &scene->Owner());
    EntityController& entity = object.Add<EntityController>();
    // Set before the attach, since the entity is looked up by this id afterwards.
    entity.id = SceneId{1};
    scene->AttachEntity(&entity);
    EntityController* resolved = nullptr;
    EXPECT_TRUE(SceneUtils::TryResolve(configs::SceneIdRef(w.world.home, 1), resolved));
    EXPECT_EQ(resolved, &entity);
    // The id is the same and only the scene differs, so a lookup by id alone would wrongly find
    // the well.
    EXPECT_EQ(SceneUtils::TryResolve(configs::SceneIdRef(w.world.lagoon, 1)), nullptr) << "another scene's object";
}

TEST(EntityActions, HelperCharactersAttachWithIdZeroInConfigOrder) {
    EntityWorld w;
    engine::core::SceneObject& templ = w.world.table().Create("Helper template");
    templ.SetActive(false);
    // An id other than None, so the check in the callback proves that the helper's id was reset
    // and not merely left at its default.
    templ.Add<EntityController>().id = SceneId{44};
    // Every request gets the same template, whatever its asset id. The pointer is built with an
    // empty owner, so releasing it never deletes the template, which belongs to the object table.
    AssetLoading::SetLoader([&](const korv::Guid&, std::type_index, bool) {
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &templ));
    });
    auto first = configs::testing::MakeItem<configs::CharacterData>(901, "Ann");
    first->view.assetGuid = korv::Guid::Parse("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9c01");
    auto second = configs::testing::MakeItem<configs::CharacterData>(902, "Bob");
    second->view.assetGuid = korv::Guid::Parse("6b1f0e2a9c4d4e8f8a7b3c2d1e0f9c02");
    // The gap in the middle shows that the index passed on is the position in this list: the
    // second helper gets 2, not 1.
    w.world.home->helpers = {first, nullptr, second};
    std::vector<std::int32_t> setUp;
    WorldServices::Current().setUpHelper = [&](EntityController& helper, std::int32_t index) {
        EXPECT_EQ(helper.id, SceneId::None);
        EXPECT_EQ(helper.scene(), w.scene);
        setUp.push_back(index);
    };
    w.world.Run(w.scene->AftrLoadScene());
    // The loader is static state and its lambda refers to a local of this test, so it must be
    // replaced before the test ends.
    AssetLoading::SetLoader({});
    w.world.home->helpers.clear();
    EXPECT_EQ(setUp, (std::vector<std::int32_t>{0, 2})) << "a helper without a view is passed over";
    EXPECT_EQ(w.scene->entityCount(), 0u) << "helpers are not registered";
}

}  // namespace
}  // namespace tamrows::client
