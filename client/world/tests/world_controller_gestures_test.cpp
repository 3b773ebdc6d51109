/*
 * Drives WorldController through pointer events and checks who ends up with a press: the tapped
 * object, the camera, the avatar or a screen above the world. TapWorld supplies a loaded lagoon, a
 * forced raycast hit and a pointer; a test calls OnPointerDown, lets time pass with Hold, and ends
 * with a release or a drag. The elapsed frames matter as much as the calls, since the length of
 * the press picks the kind of tap. Further tests cover the tooltip list kept by the controller and
 * the check whether UI lies over a point of the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/engine_seams.h"
#include "client/world/game_scene.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "client/world/tests/support/tap_handlers.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using testing::RecordingTapHandler;
using testing::RecordingTooltip;
using testing::World;

// A world with the lagoon loaded and a tap handler every press hits.
class TapWorld : public World {
public:
    // The scene has to be loaded first, because the handler is created beneath its owner and the
    // forced raycast result is set on it. A test that wants a miss sets that result back to null.
    TapWorld() {
        Run(controller->LoadScene(*lagoon, nullptr, ""));
        GameScene* scene = controller->currentScene();
        engine::core::SceneObject& object = table().Create("Shell", &scene->Owner());
        handler = &object.Add<RecordingTapHandler>();
        scene->forcedRaycastTapResult = handler;
        pointer.eligibleForClick = true;
        pointer.position = {960, 540};
    }
    // Frames of 1/60 s for `seconds`.
    void Hold(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    RecordingTapHandler* handler = nullptr;
    engine::ui::PointerData pointer;
};

// The limit between a tap and a long tap lies somewhere above 0.2 s and at most at 0.7 s; the
// cases stay clear of it, so they don't pin its exact value.
TEST(WorldControllerGestures, APressGivesATapALongTapOrNothingByItsLengthAndDrag) {
    enum class Ending { Release, Drag };
    struct Case {
        const char* what;
        float heldSeconds;
        Ending ending;
        std::vector<std::string> calls;
        bool cameraHoldsThePointer;
    };
    const Case cases[] = {
        {"an early release taps", 0.2f, Ending::Release, {"Shell tap"}, false},
        {"a long press long-taps once and the release does nothing", 0.7f, Ending::Release, {"Shell long tap"}, false},
        {"a drag gives neither and the camera takes the pointer", 0.2f, Ending::Drag, {}, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so the recorded calls start out empty and no gesture carries
        // over.
        TapWorld world;
        world.controller->OnPointerDown(world.pointer);
        ASSERT_TRUE(world.controller->GestureActive()) << c.what;
        world.Hold(c.heldSeconds);
        if (c.ending == Ending::Drag) {
            world.controller->OnBeginDrag(world.pointer);
            // Together with the 0.2 s before the drag the pointer is down for 0.8 s, longer than
            // the 0.7 s that gives a long tap in the case above. An empty call list therefore
            // shows that the drag cancelled it.
            world.Hold(0.6f);
        } else {
            world.controller->OnPointerUp(world.pointer);
        }
        world.Frames(1);
        EXPECT_EQ(*world.handler->calls, c.calls) << c.what;
        // The two conditions are joined because the camera has the pointer just when it moves and
        // the gesture is still running; a released press must fail at least one of them.
        EXPECT_EQ(world.controller->cameraMoving() && world.controller->GestureActive(), c.cameraHoldsThePointer) << c.what;
        // The drag case has not been released yet, so its gesture is ended here.
        if (c.ending == Ending::Drag) {
            world.controller->OnPointerUp(world.pointer);
            EXPECT_FALSE(world.controller->GestureActive()) << c.what;
        }
    }
}

// The time limit also holds for a target that is not spawned: 42 frames give neither a long tap
// nor a tap on release, while 6 frames give the inactive tap.
TEST(WorldControllerGestures, AnUnspawnedTargetIsTappedInactive) {
    TapWorld world;
    world.handler->isSpawned = false;
    world.controller->OnPointerDown(world.pointer);
    world.Hold(0.7f);
    world.controller->OnPointerUp(world.pointer);
    EXPECT_EQ(*world.handler->calls, (std::vector<std::string>{})) << "no long tap on an unspawned target, and a late release";
    world.controller->OnPointerDown(world.pointer);
    world.Hold(0.1f);
    world.controller->OnPointerUp(world.pointer);
    EXPECT_EQ(*world.handler->calls, (std::vector<std::string>{"Shell inactive"}));
}

// The avatar as a gesture control.
class AvatarControl final : public IGestureControl {
public:
    // Counts the presses handed over, which tells a press that was refused from one that was
    // taken.
    int starts = 0;
    void StartGestureControl(engine::ui::PointerData*) override { ++starts; }
    bool UpdateGestureControl(engine::ui::PointerData*, float) override { return true; }
    void StopGestureControl(engine::ui::PointerData*, float) override {}
    bool stopOnDrag() const override { return true; }
};

TEST(WorldControllerGestures, AMissOrATutorialDecidesWhetherTheAvatarTakesThePointer) {
    TapWorld world;
    world.controller->currentScene()->forcedRaycastTapResult = nullptr;
    auto avatar = std::make_shared<AvatarControl>();
    // Captured by reference in the hook below, so changing it between the presses changes the
    // answer the controller gets.
    bool tutorial = true;
    WorldServices::Current().avatarExists = [] { return true; };
    WorldServices::Current().avatarGestureControl = [&] { return avatar; };
    WorldServices::Current().tutorialActive = [&] { return tutorial; };
    world.controller->OnPointerDown(world.pointer);
    EXPECT_EQ(avatar->starts, 0) << "not while a tutorial runs";
    tutorial = false;
    world.controller->OnPointerDown(world.pointer);
    EXPECT_EQ(avatar->starts, 1);
    EXPECT_EQ(world.controller->currentGestureControl(), avatar);
}

// A screen that, like most, forbids world interactions.
class BlockingScreen : public UIScreen<> {};

// The forced raycast hit stays in place here, so the press would reach the handler if the screen
// did not forbid it. That separates this case from the one where the press misses.
TEST(WorldControllerGestures, UnderAScreenForbiddingWorldInteractionsTheAvatarTakesThePress) {
    TapWorld world;
    // The provider's registrations are static and outlive a test, so they are cleared before the
    // setup and again at the end.
    GUIProvider::Reset();
    world.table().Create("Screen controller").Add<ScreenController>();
    const engine::core::SceneHandle screenScene = world.table().CreateScene();
    const engine::core::SceneHandle previous = world.table().RootScene();
    // New objects land in the root scene. It is switched while the screen is created, so that the
    // screen belongs to its own scene, and then put back for whatever is created later.
    world.table().SetRootScene(screenScene);
    world.table().Create("Blocking").Add<BlockingScreen>();
    world.table().SetRootScene(previous);
    GUIProvider::HandleLoadedScene<BlockingScreen>(screenScene);
    GUIProvider::RecordUsage(screenScene, typeid(BlockingScreen));
    (void)UIScreen<>::ShowRaw<BlockingScreen>();
    // ShowRaw was started and its task dropped, so the test waits until the screen is current; a
    // press before that could still go to the world.
    world.engine.FramesUntil([] { return ScreenController::Current<BlockingScreen>() != nullptr; }, "screen on top");

    auto avatar = std::make_shared<AvatarControl>();
    WorldServices::Current().avatarExists = [] { return true; };
    WorldServices::Current().avatarGestureControl = [&] { return avatar; };
    world.controller->OnPointerDown(world.pointer);
    EXPECT_EQ(world.controller->currentGestureControl(), avatar);
    // Six frames are short enough for a tap, so the empty call list is due to the screen and not
    // to the length of the press.
    world.Hold(0.1f);
    world.controller->OnPointerUp(world.pointer);
    EXPECT_TRUE(world.handler->calls->empty()) << "the world object under the screen is not tapped";
    GUIProvider::Reset();
}

TEST(WorldControllerGestures, LiftingOneOfTwoFingersKeepsTheCameraOnTheOther) {
    TapWorld world;
    engine::ui::PointerData second;
    second.pointerId = 1;
    engine::ui::PointerData* touching[2] = {&world.pointer, &second};
    // Replaces the lookup of touching pointers with the array above. The array must be updated
    // before OnPointerUp, since the controller asks there which fingers are left.
    world.controller->touchingPointers = [&](engine::core::SceneObject*, engine::ui::PointerData*& first, engine::ui::PointerData*& other) {
        first = touching[0];
        other = touching[1];
    };
    world.controller->OnPointerDown(world.pointer);
    world.controller->OnBeginDrag(world.pointer);
    ASSERT_TRUE(world.controller->cameraMoving());
    // The first finger goes: the other one carries the gesture on.
    touching[0] = &second;
    touching[1] = nullptr;
    world.controller->OnPointerUp(world.pointer);
    EXPECT_TRUE(world.controller->GestureActive());
    EXPECT_EQ(world.controller->gesturePointer(), &second);
    // With both slots null no finger remains to take over, so this release ends the gesture.
    touching[0] = nullptr;
    world.controller->OnPointerUp(second);
    EXPECT_FALSE(world.controller->GestureActive());
}

TEST(WorldControllerGestures, ClosingTooltipsSparesThoseOpenedThisFrame) {
    TapWorld world;
    const std::int64_t frame = Engine::Clock().frameCount();
    std::vector<RecordingTooltip*> tooltips;
    // Opening frames around the current one: with frame 100 they would be 99, 100 and 95, and just
    // the tooltip of frame 100 survives the first CloseTooltips.
    for (std::int64_t opened : {frame - 1, frame, frame - 5}) {
        RecordingTooltip& tooltip = world.table().Create("Tooltip").Add<RecordingTooltip>();
        tooltip.frame = opened;
        // Closing takes the tooltip off the controller's list through this callback, so the list
        // can shrink while CloseTooltips is at work.
        tooltip.onClose = [&](RecordingTooltip& closing) { world.controller->RemoveTooltip(closing); };
        world.controller->AddTooltip(tooltip);
        tooltips.push_back(&tooltip);
    }
    world.controller->CloseTooltips();
    EXPECT_TRUE(tooltips[0]->closed);
    EXPECT_FALSE(tooltips[1]->closed);
    EXPECT_TRUE(tooltips[2]->closed);
    EXPECT_EQ(world.controller->allTooltips(), (std::vector<IWorldTooltip*>{tooltips[1]}));
    // A press on the world closes it later.
    world.Frames(1);
    world.controller->OnPointerDown(world.pointer);
    world.controller->OnBeginDrag(world.pointer);
    EXPECT_TRUE(tooltips[1]->closed);
    EXPECT_TRUE(world.controller->allTooltips().empty());
}

// A second kind of tooltip, to tell kinds apart.
class OtherTooltip : public RecordingTooltip {};

// A tooltip counts when it is on the controller's list, is of the asked type or derived from it,
// and sits at any depth below the container of the behaviour's entity. The steps below break one
// of these conditions at a time.
TEST(WorldControllerGestures, HasTooltipFindsAnOpenTooltipOfTheKindUnderTheEntitysContainer) {
    testing::EntityWorld w;
    WorldController& controller = *w.world.controller;
    EntityController& entity = w.Entity("Mill", SceneId{3});
    const auto& behaviour = entity.Owner().Add<testing::LogBehaviour>();
    EntityController& neighbour = w.Entity("Well", SceneId{4});
    w.Attach(entity);
    w.Attach(neighbour);
    EXPECT_FALSE(controller.HasTooltip<RecordingTooltip>(behaviour)) << "no container yet";
    EXPECT_EQ(entity.ui().GetContainerIfExists(), nullptr) << "asking makes no container";

    auto open = [&](engine::core::SceneObject* parent, bool other) -> RecordingTooltip& {
        engine::core::SceneObject& object = w.world.table().Create("Tooltip", parent);
        RecordingTooltip& tooltip = other ? object.Add<OtherTooltip>() : object.Add<RecordingTooltip>();
        controller.AddTooltip(tooltip);
        return tooltip;
    };
    // GetContainer creates the container, unlike GetContainerIfExists used above, so from here on
    // a false answer has another cause than a missing container.
    WorldUIRoot* ownContainer = entity.ui().GetContainer(false);
    WorldUIRoot* otherContainer = neighbour.ui().GetContainer(false);
    ASSERT_NE(ownContainer, nullptr);
    ASSERT_NE(otherContainer, nullptr);
    engine::core::SceneObject& container = ownContainer->Owner();
    engine::core::SceneObject& elsewhere = otherContainer->Owner();
    open(&elsewhere, false);
    EXPECT_FALSE(controller.HasTooltip<RecordingTooltip>(behaviour)) << "another entity's tooltip";
    RecordingTooltip& other = open(&container, true);
    EXPECT_TRUE(controller.HasTooltip<OtherTooltip>(behaviour));
    EXPECT_TRUE(controller.HasTooltip<RecordingTooltip>(behaviour)) << "a derived kind is a T";
    // The tooltip's object stays under the container, so the answer turns false because of the
    // list alone.
    controller.RemoveTooltip(other);
    EXPECT_FALSE(controller.HasTooltip<OtherTooltip>(behaviour)) << "a removed tooltip";

    engine::core::SceneObject& holder = w.world.table().Create("Holder", &container);
    RecordingTooltip& nested = open(&holder, false);
    EXPECT_TRUE(controller.HasTooltip<RecordingTooltip>(behaviour)) << "any depth below the container";
    EXPECT_FALSE(controller.HasTooltip<OtherTooltip>(behaviour)) << "a tooltip of another kind";
    // Destroyed without a call to RemoveTooltip; the frame lets the destruction finish. The check
    // that the container still exists keeps its absence from explaining the false answer.
    w.world.table().Destroy(&nested.Owner());
    w.world.Frames(1);
    ASSERT_NE(entity.ui().GetContainerIfExists(), nullptr);
    EXPECT_FALSE(controller.HasTooltip<RecordingTooltip>(behaviour)) << "a destroyed tooltip";
}

}  // namespace
}  // namespace tamrows::client


namespace tamrows::client {
namespace {

TEST(WorldControllerGestures, TheWorldIsBlockedOnlyWhereAScreenPanelLies) {
    testing::World world;
    engine::core::SceneObject& canvas = world.table().Create("Canvas");
    canvas.Add<engine::ui::UiRect>();
    canvas.Add<engine::ui::Canvas>();
    canvas.Add<engine::ui::GraphicHitTester>();
    engine::core::SceneObject& panel = world.table().Create("Panel", &canvas);
    auto& rect = panel.Add<engine::ui::UiRect>();
    rect.sizeDelta = {100, 100};
    // With the anchor at (960, 540) the panel's centre is (760, 540) and it covers x from 710 to
    // 810 and y from 490 to 590. The first point checked is that centre; the second lies far
    // outside, where there is no graphic to block the world.
    rect.anchoredPosition = {-200, 0};
    panel.Add<engine::ui::UiGraphic>();
    world.table().Create("Events").Add<engine::ui::PointerEvents>();
    world.Frames(2);
    EXPECT_TRUE(world.controller->IsWorldBlockedByUI({760, 540}));
    EXPECT_FALSE(world.controller->IsWorldBlockedByUI({1500, 200}));
}

}  // namespace
}  // namespace tamrows::client
