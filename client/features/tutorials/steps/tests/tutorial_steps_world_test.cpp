/*
 * Checks the tutorial steps that lead a player to things in the world: forced taps and clicks,
 * pointing, clearing obstacles and gateways, and a scripted camera move. The usual path is to
 * place entities in a StepsWorld, hand a tutorial body to its Start, advance frames by hand, send
 * input, and then read the returned task together with the layer's arrow, the blinking and the log
 * of taps. The clearing tests that expect no step call the library's task directly and run no
 * frames. Where a step moves the camera, the frames must run before ScreenOf is used to aim a
 * press. The world is declared before the task that runs in it, so the task is destroyed first.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/features/expeditions/map_objects/expedition_gateway_behaviour.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/steps/tutorial_world_step_services.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_controller.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using engine::math::Vector2;

// Tests that look for a camera move accept an x within 40 of this one, that is 920 to 1000.
constexpr Vector2 kCentre{960, 540};
// At x 1400 this lies far outside that tolerance, so an entity placed here passes the centring
// check only if the camera has really moved.
constexpr Vector2 kAside{1400, 700};

// A tutorial of the one step `make` builds.
DelayedTask StepOf(std::function<std::shared_ptr<ITutorialStep>()> make) {
    // The local shared_ptr sits in the coroutine frame and keeps the step alive while the next
    // line waits on it by reference.
    std::shared_ptr<ITutorialStep> step = make();
    co_await *step;
}

// A tutorial of the one task.
DelayedTask TaskOf(std::function<korv::Task<void>()> make) { co_await make(); }

// Runs frames until the camera has settled on its scripted move.
void Settle(StepsWorld& w) { w.Frames(120); }

// Runs each kind of input against a fresh forced tap. Input off the target is either swallowed,
// leaving the tutorial running, or, with skipping on, ends it as Skipped. Only a short tap on the
// target ends it as Finished.
TEST(TutorialWorldSteps, AForcedWorldTapLetsOnlyTheTargetsTapThroughAndNeverPans) {
    enum class Action { LongTapTarget, TapTarget, TapOther, DragWorld };
    struct Case {
        const char* name;
        bool skipping;
        Action action;
        // The exact log of taps that reached entities; an empty list means that none got through.
        std::vector<std::string> taps;
        bool ends;
        // Read only when ends is true; the rows that go on carry Finished merely to fill the
        // field.
        Result result;
    };
    const std::vector<Case> cases = {
        {"a long tap on the target is blocked", false, Action::LongTapTarget, {}, false, Result::Finished},
        {"a tap on the target passes and finishes the step", false, Action::TapTarget, {"Target tap"}, true, Result::Finished},
        {"a tap elsewhere is blocked", false, Action::TapOther, {}, false, Result::Finished},
        {"with skipping, a tap elsewhere skips the tutorial and reaches the other object", true, Action::TapOther, {"Other tap"}, true,
         Result::Skipped},
        {"a drag on the world surface is blocked", false, Action::DragWorld, {}, false, Result::Finished},
        {"with skipping, a drag on the world surface skips the tutorial", true, Action::DragWorld, {}, true, Result::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepsWorld w;
        EntityController& target = w.Tappable("Target", 3, kCentre);
        EntityController& other = w.Tappable("Other", 4, kAside);
        const bool skipping = c.skipping;
        // The step is built from inside the tutorial body, so the lambda holds the target by
        // reference. The world that owns the target is declared earlier and outlives the run.
        const korv::Task<Result> run =
            w.Start(StepOf([&target, skipping] { return TutorialSteps::ForceTapWorld(target, true, 0, 2, skipping); }));
        Settle(w);
        // The checks below read the state of a standing step, so a tutorial that ended early has
        // to stop the row here.
        ASSERT_NE(w.layer->currentStep(), nullptr);
        EXPECT_EQ(w.layer->arrowTarget(), &target.Owner());
        EXPECT_TRUE(w.Blinking(target));
        EXPECT_FALSE(w.layer->allowCameraControl()) << "the camera never pans under the step";
        switch (c.action) {
            // Same point as the plain tap; only the 40 in place of 2 makes this press the long
            // one.
            case Action::LongTapTarget: w.Press(w.ScreenOf(target), 40); break;
            case Action::TapTarget: w.Press(w.ScreenOf(target), 2); break;
            case Action::TapOther: w.Press(w.ScreenOf(other), 2); break;
            case Action::DragWorld:
                // This row presses nothing: asking whether the events pass is the only input the
                // step gets. In the skipping row those questions alone must therefore end the
                // tutorial.
                EXPECT_EQ(w.Passes(WorldController::Instance()->Owner(), InputEvent::Drag), c.skipping);
                // The skipping row accepts either answer, because the drag asked about first may
                // already have ended the step.
                EXPECT_TRUE(w.Passes(WorldController::Instance()->Owner(), InputEvent::Down) || c.skipping)
                    << "a touch on the world surface passes";
                break;
        }
        // The frames also give a wrongly accepted input time to end the run in the rows that
        // expect it to go on.
        w.Frames(3);
        EXPECT_EQ(*w.taps, c.taps);
        // A fatal check, since the result below may be read only from a completed task.
        ASSERT_EQ(run.IsCompleted(), c.ends);
        if (c.ends) {
            EXPECT_EQ(run.GetResult(), c.result);
            EXPECT_FALSE(w.Blinking(target)) << "the blinking ends with the step";
        }
    }
}

// Follows the arrow through three states of one step: on the entity, on the root of its world UI
// once that holds a tooltip, and gone after the root empties. The run must stay open throughout,
// as the arrow's state does not end the step.
TEST(TutorialWorldSteps, TheArrowMovesToATooltipOpenedLaterAndAnEmptyTooltipRootHidesItForTheStep) {
    StepsWorld w;
    EntityController& target = w.Tappable("Target", 3, kCentre);
    // With false as the second argument, the tap on the target goes through but leaves the step
    // standing, which gives the tooltip time to open and close.
    const korv::Task<Result> run = w.Start(StepOf([&target] { return TutorialSteps::ForceTapWorld(target, false); }));
    Settle(w);
    EXPECT_EQ(w.layer->arrowTarget(), &target.Owner()) << "no tooltip yet: the arrow is on the entity";

    // The tap opens the entity's world UI with a tooltip in it; the tap passes without finishing.
    w.Press(w.ScreenOf(target), 2);
    EXPECT_EQ(*w.taps, std::vector<std::string>{"Target tap"});
    // Fetched after the tap because the tap is what opens the UI; the tooltip below needs this
    // root as its parent.
    WorldUIRoot* root = target.ui().GetContainer(false);
    ASSERT_NE(root, nullptr);
    // A bare child object is enough to count as a tooltip. The arrow is expected on the root, not
    // on this child.
    engine::core::SceneObject& tooltip = w.entities.world.table().Create("Tooltip", &root->Owner());
    w.Frames(2);
    EXPECT_EQ(w.layer->arrowTarget(), &root->Owner()) << "the arrow moved to the tooltip";
    EXPECT_FALSE(run.IsCompleted());

    // The tooltip closes: its root stands empty, and the arrow goes for the rest of the step.
    w.entities.world.table().DestroyNow(&tooltip);
    w.Frames(2);
    EXPECT_EQ(w.layer->arrowTarget(), nullptr);
    (void)w.entities.world.table().Create("Tooltip again", &root->Owner());
    // The root has a child again, just as when the arrow moved there. A step that looked only at
    // the present children would show the arrow once more, so a null target proves that the hiding
    // is remembered.
    w.Frames(2);
    EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "the arrow does not come back in this step";
    EXPECT_FALSE(run.IsCompleted());
}

// Ends the same forced click in four ways and counts how far its continuation got, with the
// blinking off after each of them.
TEST(TutorialWorldSteps, AForcedEntityClickStopsBlinkingHoweverItEndsAndCallsAfterOnlyOnTheTap) {
    enum class End { Tap, Skip, Abort, TapNoAfterTask };
    struct Case {
        const char* name;
        End end;
        Result result;
        // Counts the callback and the body of its task separately: a tap with a task gives 1 + 1 =
        // 2, a tap without one gives 1, and a skip or abort gives 0.
        int afters;
    };
    const std::vector<Case> cases = {
        {"tapped: after runs on the entity and its task is awaited", End::Tap, Result::Finished, 2},
        {"after giving no task: done right after the tap", End::TapNoAfterTask, Result::Finished, 1},
        {"skipped mid-way", End::Skip, Result::Skipped, 0},
        {"aborted mid-way", End::Abort, Result::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepsWorld w;
        EntityController& bush = w.Tappable("Bush", 3, kAside);
        int afters = 0;
        const bool withTask = c.end == End::Tap;
        // The counter comes in as a parameter and not as a capture, so the coroutine does not
        // depend on the lambda object staying alive. The counter itself must outlive the run,
        // hence its place above it.
        auto afterTask = [](int& count) -> DelayedTask {
            ++count;
            co_return;
        };
        TutorialSteps::AfterClick after = [&afters, withTask, afterTask](EntityController& tapped) -> std::optional<DelayedTask> {
            EXPECT_EQ(tapped.Owner().name, "Bush");
            ++afters;
            // An empty optional tells the step that there is nothing more to wait for, so the
            // count stays at 1.
            if (!withTask) return std::nullopt;
            return afterTask(afters);
        };
        const korv::Task<Result> run = w.Start(TutorialSteps::ForceClickEntity(&bush, after));
        Settle(w);
        EXPECT_TRUE(w.Blinking(bush));
        EXPECT_EQ(w.layer->arrowTarget(), &bush.Owner());
        // Taken after the camera has settled; a position read earlier would no longer be where the
        // bush is drawn when the press lands.
        const Vector2 onScreen = w.ScreenOf(bush);
        EXPECT_NEAR(onScreen.x, kCentre.x, 40) << "the camera centred the bush";
        switch (c.end) {
            case End::Tap:
            case End::TapNoAfterTask: w.Press(onScreen, 2); break;
            case End::Skip: w.layer->Skip(); break;
            // Finishing the step with this exception turns into the result Failed; it is not
            // rethrown to the reader of the result.
            case End::Abort: w.layer->currentStep()->Finish(std::make_exception_ptr(AbortTutorialException("Stop"))); break;
        }
        w.Frames(5);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_FALSE(w.Blinking(bush));
        EXPECT_EQ(afters, c.afters);
    }
}

// A target that is null, absent from an empty list or destroyed during the step must end the
// tutorial as Failed. As that result is the same for each row, the logged message tells the causes
// apart.
TEST(TutorialWorldSteps, AMissingOrVanishingTargetAbortsTheTutorial) {
    struct Case {
        const char* name;
        // Receives the placed entity, though only the row that destroys it makes use of it.
        std::function<DelayedTask(EntityController&)> body;
        bool destroy;
        const char* message;
    };
    // ForceClickAnyEntity gives a step and not a whole tutorial, so its row goes through StepOf;
    // the other calls are startable as they are.
    const std::vector<Case> cases = {
        {"ForceClickEntity without entity", [](EntityController&) { return TutorialSteps::ForceClickEntity(nullptr); }, false,
         "No entity"},
        {"PointOnEntity without entity", [](EntityController&) { return TutorialSteps::PointOnEntity(nullptr); }, false, "No entity"},
        {"ForceClickWorld without target", [](EntityController&) { return TutorialSteps::ForceClickWorld(nullptr); }, false,
         "No target"},
        {"ForceClickAnyEntity over an empty list",
         [](EntityController&) { return StepOf([] { return TutorialSteps::ForceClickAnyEntity({}); }); }, false, "No entity"},
        {"the entity destroyed under its forced click",
         [](EntityController& entity) { return TutorialSteps::ForceClickEntity(&entity); }, true, "Tutorial target deactivated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepsWorld w;
        EntityController& entity = w.Tappable("Bush", 3, kAside);
        const korv::Task<Result> run = w.Start(c.body(entity));
        w.Frames(5);
        if (c.destroy) {
            // Shows that the step was still waiting on a live target, so the failure that follows
            // comes from the destruction.
            ASSERT_FALSE(run.IsCompleted());
            // The entity reference is dead from here on and must not be used again in this row.
            w.entities.world.table().DestroyNow(&entity.Owner());
            w.Frames(3);
        }
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Failed);
        EXPECT_TRUE(w.entities.world.Logged(std::string("Tutorial aborted: ") + c.message));
    }
}

// The arrow can stand at only one entity, yet a tap on another listed one has to finish the step
// too.
TEST(TutorialWorldSteps, ForceClickAnyEntityTakesATapOnAnyListedEntity) {
    StepsWorld w;
    EntityController& first = w.Tappable("First", 3, kCentre);
    EntityController& second = w.Tappable("Second", 4, kAside);
    // As tappable as the others but left out of the list, so only the step can be what holds its
    // tap back.
    EntityController& stranger = w.Tappable("Stranger", 5, {500, 300});
    // The order counts: the arrow goes to the front entry.
    std::vector<EntityBehaviour*> list = {first.GetBehaviour<EntityBehaviour>(), second.GetBehaviour<EntityBehaviour>()};
    const korv::Task<Result> run = w.Start(StepOf([list] { return TutorialSteps::ForceClickAnyEntity(list); }));
    w.Frames(2);
    EXPECT_EQ(w.layer->arrowTarget(), &first.Owner()) << "the arrow stands at the first";
    w.Press(w.ScreenOf(stranger), 2);
    EXPECT_FALSE(run.IsCompleted());
    w.Press(w.ScreenOf(second), 2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    // The exact match also proves that the earlier tap on the stranger never reached it.
    EXPECT_EQ(*w.taps, std::vector<std::string>{"Second tap"});
}

// A clearing step whose target is not there has nothing to wait for, so it must succeed at once
// and not hold up the tutorial. One world serves all rows because none of them leaves a step
// behind.
TEST(TutorialWorldSteps, ClearingStepsWithoutAStandingTargetCompleteAtOnce) {
    StepsWorld w;
    // Id 5 resolves to an entity that is kept from spawning and carries no gateway, so it serves
    // both the obstacle and the gateway rows. Nothing is placed under id 77.
    SpawnGate& hidden = w.Place<SpawnGate>("Hidden", 5, nullptr, w.AlongRay(kAside, 100), [](SpawnGate& gate) { gate.allow = false; });
    ASSERT_FALSE(hidden.controller()->spawned());
    const std::shared_ptr<configs::SceneData> lagoon = w.entities.world.lagoon;
    struct Case {
        const char* name;
        std::function<korv::Task<void>()> task;
    };
    const std::vector<Case> cases = {
        {"an obstacle that does not resolve", [&] { return TutorialSteps::ForceClearObstacle(configs::SceneIdRef(lagoon, 77)); }},
        {"an obstacle not spawned", [&] { return TutorialSteps::ForceClearObstacle(configs::SceneIdRef(lagoon, 5)); }},
        {"two steps on an obstacle that does not resolve",
         [&] { return TutorialSteps::ForceClearObstacleTwoSteps(configs::SceneIdRef(lagoon, 77)); }},
        {"a gateway that does not resolve", [&] { return TutorialSteps::ForceClearGateway(configs::SceneIdRef(lagoon, 77)); }},
        {"a gateway entity without a gateway", [&] { return TutorialSteps::ForceClearGateway(configs::SceneIdRef(lagoon, 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const korv::Task<void> task = c.task();
        // No frame has run since the call, so the task must have reached its end without
        // suspending.
        EXPECT_TRUE(task.IsCompleted()) << "no frame needed";
        EXPECT_EQ(w.layer->currentStep(), nullptr) << "no step was built";
    }
}

// Covers the other way to finish at once: here the gateway does stand in the world, and only its
// cleared state can end the task.
TEST(TutorialWorldSteps, AGatewayAlreadyClearedCompletesAtOnce) {
    StepsWorld w;
    // Recorded before the gate is placed, so that the gate comes up already cleared.
    w.record->cleared.Set(SceneId{6}, true);
    auto config = configs::testing::MakeItem<configs::MapGateData>(30006, "Gate");
    // With an opened view the cleared gate still stands, so its cleared state decides.
    ExpeditionGatewayBehaviour& gate =
        w.Place<ExpeditionGatewayBehaviour>("Gate", 6, config, w.AlongRay(kCentre, 100), [&w](ExpeditionGatewayBehaviour& added) {
            // The state named here has to match the view added on the next line, as that view is
            // what keeps the cleared gate standing.
            added.openedViewState = "Open";
            (void)w.entities.View(*added.controller(), "Open");
        });
    ASSERT_TRUE(gate.cleared());
    // Without this check the task could complete merely because the gate was not spawned, and the
    // test would prove nothing about the cleared state.
    ASSERT_TRUE(gate.controller()->spawned()) << "it stands: the cleared state decides";
    const korv::Task<void> task = TutorialSteps::ForceClearGateway(configs::SceneIdRef(w.entities.world.lagoon, 6));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(w.layer->currentStep(), nullptr) << "no step was built";
}

// Drains the energy while the step is waiting, to show that it is watched during the step and not
// just at its start.
TEST(TutorialWorldSteps, NoEnergyOfTheScenesKindAbortsTheObstacleClearInTheNextFrame) {
    StepsWorld w;
    ObstacleBehaviour& rock = w.Obstacle("Rock", 4, 1, {}, w.AlongRay(kCentre, 100));
    // Id 4 is the one the rock was placed under, so the reference resolves to it.
    const configs::SceneIdRef reference(w.entities.world.lagoon, 4);
    // Some energy has to be there before the start, or the tutorial could abort before the player
    // is led to the rock.
    w.SetEnergy(3);
    const korv::Task<Result> run = w.Start(TaskOf([reference] { return TutorialSteps::ForceClearObstacle(reference); }));
    w.Frames(10);
    ASSERT_FALSE(run.IsCompleted()) << "with energy left the player is led on";
    EXPECT_EQ(w.layer->arrowTarget(), &rock.Owner());
    w.SetEnergy(0);
    w.Frames(1);
    ASSERT_NE(w.layer->currentStep(), nullptr);
    // The end comes in two stages: after one frame the failed step is still the current one, and
    // the tutorial itself is expected to be over within two more.
    EXPECT_TRUE(w.layer->currentStep()->IsCompleted()) << "the step fails in the next frame";
    w.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(w.entities.world.Logged("Tutorial aborted: No energy"));
}

// This tutorial is a camera move without a step, so the layer has to block input on its own until
// the move ends.
TEST(TutorialWorldSteps, TheGhostPathTutorialEndsWithTheCameraMoveAndLetsNoInputThroughMeanwhile) {
    StepsWorld w;
    // Far enough from the centre, 840 in x, that the camera is still on its way after two frames.
    EntityController& hidden = w.Tappable("Hidden", 3, {1800, 1000});
    const korv::Task<Result> run = w.Start(TutorialSteps::GhostPathTutorial(hidden, {}, {}));
    w.Frames(2);
    ASSERT_FALSE(run.IsCompleted()) << "the camera travels";
    EXPECT_EQ(w.layer->currentStep(), nullptr) << "no step: between steps nothing passes";
    EXPECT_FALSE(w.Passes(WorldController::Instance()->Owner(), InputEvent::Down));
    Settle(w);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    const Vector2 onScreen = w.ScreenOf(hidden);
    EXPECT_NEAR(onScreen.x, kCentre.x, 40) << "the camera arrived over the entity";
}

// Calls the steps through the service slots, as the hints do, to check that the installed
// functions behave like the library's own.
TEST(TutorialWorldSteps, TheHintsWorldStepSlotsRunTheLibrarysSteps) {
    StepsWorld w;
    // Has to come before the slots are called, as it is what fills them.
    InstallTutorialWorldStepServices();
    ExpeditionServices& services = ExpeditionServices::Current();
    EntityController& bush = w.Tappable("Bush", 3, kCentre);
    EntityController& other = w.Tappable("Other", 4, kAside);

    // The hints' forced click lets a tap elsewhere skip the hint, and runs no continuation then.
    int afters = 0;
    const korv::Task<Result> click = w.Start(services.forceClickEntity(bush, [&afters](EntityController&) -> DelayedTask {
        ++afters;
        co_return;
    }));
    Settle(w);
    EXPECT_TRUE(w.Blinking(bush));
    w.Press(w.ScreenOf(other), 2);
    w.Frames(3);
    // The first tutorial must be over before the next one starts, since both run on the same
    // layer.
    ASSERT_TRUE(click.IsCompleted());
    EXPECT_EQ(click.GetResult(), Result::Skipped);
    EXPECT_EQ(afters, 0);

    // The pointing ends at the first touch anywhere.
    const korv::Task<Result> point = w.Start(services.pointOnEntity(bush));
    Settle(w);
    EXPECT_EQ(w.layer->arrowTarget(), &bush.Owner());
    // No press is sent: this question is itself the touch. It has to be let through and must also
    // end the pointing, although it falls on the HUD and not on the bush.
    EXPECT_TRUE(w.Passes(*w.hud->container, InputEvent::Down));
    w.Frames(3);
    ASSERT_TRUE(point.IsCompleted());
    EXPECT_EQ(point.GetResult(), Result::Finished);
    EXPECT_FALSE(w.Blinking(bush));
}

}  // namespace
}  // namespace tamrows::client::testing
