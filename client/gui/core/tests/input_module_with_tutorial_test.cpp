/*
 * Feeds scripted touches and mouse input to InputModuleWithTutorial and compares the events that
 * reach objects on a canvas, in order. Recorders on those objects write to one shared log, which
 * is cleared between cases, and Events() returns it without the hover lines. The tests vary what
 * comes between pointer and handler: the screen lock, the event filter, a second finger, a long
 * tap, a cancelled drag, or an object that destroys itself in its own click. Others look at side
 * effects of a press or click, such as the tap reaction and the click sound, and the last one
 * checks where the tutorial text box is placed, without any input.
 */
#include "client/gui/core/input_module_with_tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/startup/initialization.h"
#include "client/gui/core/tutorial_text.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/tests/support/pointer_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::host::testing::InputScript;
using engine::math::Vector2;
using engine::ui::testing::Recorder;
using Log = std::vector<std::string>;

// Screen positions of the centres of A and B, 200 to either side of the middle at {960, 540}.
const Vector2 kA{760, 540}, kB{1160, 540};

// Lets through only the events on one object; counts the taps it is told of.
class OnlyFilter : public IEventSystemFilter {
public:
    std::string allowed;
    int taps = 0;
    // The kind of event is ignored: the target's name alone decides, and a null target is refused.
    bool Filter(SceneObject* target, InputEvent) override { return target != nullptr && target->name == allowed; }
    void AnyTap() override { ++taps; }
};

class LongTapRecorder : public engine::core::Component, public ILongTapHandler {
public:
    // Takes the same log as the recorders, so the place of the long tap among the other events is
    // checked as well.
    explicit LongTapRecorder(Log& log) : log_(log) {}
    void OnPointerLongTap(engine::ui::PointerData&) override { log_.push_back(Owner().name + " long tap"); }

private:
    Log& log_;
};

// A screen world whose overlay canvas "Canvas" holds "A" (x −200 from the middle) and "B"
// (x +200), 100 × 100 each with a recorder, under an event system with the tutorial module.
class InputModuleTest : public ::testing::Test {
protected:
    ScreenWorld world;
    engine::host::Host& host = world.gui.host();
    Log log;
    SceneObject& canvas = host.Table().Create("Canvas");
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    InputModuleWithTutorial* module = nullptr;

    void SetUp() override {
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        canvas.Add<engine::ui::GraphicHitTester>();
        a = &Add("A", {-200, 0});
        b = &Add("B", {200, 0});
        SceneObject& events = host.Table().Create("Events");
        events.Add<engine::ui::PointerEvents>();
        module = &events.Add<InputModuleWithTutorial>();
        world.controller->inputModule = module;
        host.Step();
    }
    // The handler is static and would outlast this test's world, so it is cleared here.
    void TearDown() override { InputModuleWithTutorial::GlobalInputEventHandler = nullptr; }
    SceneObject& Add(const std::string& name, Vector2 at) {
        SceneObject& object = host.Table().Create(name, &canvas);
        auto& rect = object.Add<engine::ui::UiRect>();
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = at;
        // The graphic gives the hit tester something to find; without it no pointer event would
        // reach the recorder.
        object.Add<engine::ui::UiGraphic>();
        object.Add<Recorder>(log);
        return object;
    }
    // Drops the lines ending in " enter" or " exit", so the expected lists need not follow the
    // pointer's hovering. The full log stays available for checks that do care about it.
    Log Events() const {
        Log out;
        for (const std::string& line : log) {
            if (!line.ends_with(" enter") && !line.ends_with(" exit")) out.push_back(line);
        }
        return out;
    }
};

TEST_F(InputModuleTest, ScreenLockAndFilterKeepEventsFromHandlers) {
    struct Case {
        const char* name;
        bool lock;
        const char* allowed;  // the filter's one object ("" no filter)
        Log expected;
    };
    // Each case drags from A to B and then taps B. With only A let through, the drag runs its
    // whole course on A, but the drop on B is withheld, and of the tap on B just the potential
    // drag remains.
    const Case cases[] = {
        {"no lock, no filter", false, "",
         {"A down", "A potential drag", "A begin drag", "A drag", "A drag", "A up", "B drop", "A end drag", "B down",
          "B potential drag", "B up", "B click 1"}},
        // Only pointer-up and the unfiltered potential-drag step still go out.
        {"locked", true, "", {"A potential drag", "B potential drag"}},
        {"locked with a filter letting A through", true, "A", {"A potential drag", "B potential drag"}},
        {"a filter letting A through", false, "A",
         {"A down", "A potential drag", "A begin drag", "A drag", "A drag", "A up", "A end drag", "B potential drag"}},
    };
    for (const Case& c : cases) {
        log.clear();
        OnlyFilter filter;
        filter.allowed = c.allowed;
        module->SetFilter(*c.allowed != '\0' ? &filter : nullptr);
        // Held while the script runs; null in the unlocked cases, which therefore skip the Dispose
        // below.
        auto lock = c.lock ? ScreenController::LockScreen() : nullptr;
        InputScript script(host);
        script.Drag(kA, kB, 3).Then().TapOn("Canvas/B");
        script.Run();
        host.Step();
        if (lock) lock->Dispose();
        EXPECT_EQ(Events(), c.expected) << c.name;
        if (*c.allowed != '\0') {
            // The drag and the tap count once each, even under the lock and even though the tap
            // lands on B, which the filter refuses.
            EXPECT_EQ(filter.taps, 2) << c.name;
        }
        // The filter is local to this iteration, so the module must drop its pointer before the
        // filter is destroyed.
        module->SetFilter(nullptr);
    }
}

TEST_F(InputModuleTest, PointerUpReachesTheLockedHandler) {
    auto lock = ScreenController::LockScreen();
    InputScript locked(host);
    locked.Press(kA).Then();
    locked.Run();
    EXPECT_EQ(module->activePointer()->pressedObject.Get(), nullptr);  // nothing takes a locked press
    InputScript up(host);
    up.Release(kA).Then();
    up.Run();
    // A press taken before the lock still gets its pointer-up under it, but no click.
    lock->Dispose();
    log.clear();
    InputScript press(host);
    press.Press(kB).Then();
    press.Run();
    // The finger is still down on B here, so the lock falls between a press that was delivered and
    // its release.
    lock = ScreenController::LockScreen();
    InputScript release(host);
    release.Release(kB).Then();
    release.Run();
    lock->Dispose();
    EXPECT_EQ(Events(), (Log{"B down", "B potential drag", "B up"}));
}

TEST_F(InputModuleTest, SecondFingerEndsTheFirstDragAndItsReleaseGivesNoClick) {
    InputScript script(host);
    script.Press(kA).Then().Move(kA + Vector2{40, 0}).Then();
    // Selects the touch that the following steps belong to. Finger 0 stays down on A while finger
    // 1 presses B, so the two touches overlap.
    script.finger = 1;
    script.Press(kB).Then();
    script.finger = 0;
    script.Release(kA).Then();
    script.finger = 1;
    script.Release(kB).Then();
    script.Run();
    // A's drag ends when the second finger lands, not when the first one lifts: its end drag
    // follows B's down directly. The later release of the first finger then gives A neither an up
    // nor a click.
    EXPECT_EQ(Events(), (Log{"A down", "A potential drag", "A begin drag", "A drag", "B down", "A end drag",
                             "B potential drag", "B up", "B click 1"}));
}

TEST_F(InputModuleTest, LongTapFiresOnceAndTakesTheClick) {
    // Only A can take a long tap, so B serves as the comparison below.
    a->Add<LongTapRecorder>(log);
    struct Case {
        const char* path;
        int holdFrames;  // at 60 frames a second
        Log expected;
    };
    // At 60 frames a second, 40 frames are about 0.67 seconds and 20 about 0.33, so the long-tap
    // delay lies between them. On A the longer hold replaces the click with the long tap; B,
    // without a handler for it, is clicked however long it is held.
    const Case cases[] = {
        {"Canvas/A", 40, {"A down", "A potential drag", "A long tap", "A up"}},
        {"Canvas/A", 20, {"A down", "A potential drag", "A up", "A click 1"}},
        {"Canvas/B", 40, {"B down", "B potential drag", "B up", "B click 1"}},
    };
    for (const Case& c : cases) {
        log.clear();
        InputScript script(host);
        const Vector2 at = script.CentreOf(c.path);
        script.Press(at).Then(c.holdFrames).Release(at).Then();
        script.Run();
        EXPECT_EQ(Events(), c.expected) << c.path << " held " << c.holdFrames;
    }
}

TEST_F(InputModuleTest, TapReactionSkipsNonInteractableButtons) {
    SceneObject& container = host.Table().Create("Reaction", &canvas);
    SceneObject& widget = host.Table().Create("Widget", &container);
    widget.Add<engine::ui::UiRect>();
    module->tapReactionContainer = &container;
    module->tapReactionWidget = &widget.Add<engine::ui::UiGraphic>();
    // Keeps the reaction's graphic out of hit testing, so it cannot take the touches meant for the
    // button.
    module->tapReactionWidget->hitTarget = false;
    // Starts inactive, so finding it active after a press shows that the press started the
    // reaction.
    container.SetActive(false);
    auto& button = b->Add<engine::ui::Button>();
    for (const bool interactable : {true, false}) {
        button.interactable = interactable;
        log.clear();
        InputScript script(host);
        script.Press(kB).Then();
        script.Run();
        EXPECT_EQ(container.ActiveSelf(), interactable) << interactable;
        EXPECT_EQ(module->tapReactionRunning(), interactable);
        InputScript release(host);
        // Waits 30 frames after the release, long enough for the reaction to end and its container
        // to be hidden again.
        release.Release(kB).Then(30);
        release.Run();
        // Its events still reach its handlers.
        EXPECT_EQ(Events(), (Log{"B down", "B potential drag", "B up", "B click 1"}));
        EXPECT_FALSE(container.ActiveSelf());
    }
}

TEST_F(InputModuleTest, RemovedScreenEndsTheDragOfItsObject) {
    InputScript script(host);
    script.Press(kA).Then().Move(kA + Vector2{40, 0}).Then();
    script.Run();
    module->CancelAllDrags(*b);  // not below B: nothing
    EXPECT_EQ(Events(), (Log{"A down", "A potential drag", "A begin drag", "A drag"}));
    // The canvas is above A in the hierarchy, so this call ends A's drag although the finger is
    // still down.
    module->CancelAllDrags(canvas);
    InputScript release(host);
    release.Release(kA + Vector2{40, 0}).Then();
    release.Run();
    // An ordinary release sends the up before the end drag. Here the end drag comes first, because
    // the cancelling sent it, and the release adds only the up, with no click.
    EXPECT_EQ(Events(), (Log{"A down", "A potential drag", "A begin drag", "A drag", "A end drag", "A up"}));
}

TEST_F(InputModuleTest, WheelScrollsWithoutAFilterAndThroughOneOnlyAsADrag) {
    InputScript script(host);
    script.mouse = true;
    script.Move(kA).Then().Wheel(2).Then();
    script.Run();
    OnlyFilter filter;
    // The module keeps a pointer to the filter, so changing the allowed name afterwards takes
    // effect without setting the filter again.
    module->SetFilter(&filter);
    filter.allowed = "B";
    InputScript blocked(host);
    blocked.mouse = true;
    blocked.Wheel(1).Then();
    blocked.Run();
    // The pointer has not moved since the first script, so it is still over A and only the
    // filter's answer differs from the blocked turn.
    filter.allowed = "A";
    InputScript passed(host);
    passed.mouse = true;
    passed.Wheel(1).Then();
    passed.Run();
    module->SetFilter(nullptr);
    // Three turns leave two lines: the unfiltered turn of 2 is logged as 0.20, the turn of 1 is
    // lost while only B is allowed, and the same turn arrives as 0.10 once A is.
    EXPECT_EQ(Events(), (Log{"A wheel 0.20", "A wheel 0.10"}));
    EXPECT_EQ(module->focusedObject(), a);
}

TEST_F(InputModuleTest, AThrowingHandlerIsLoggedAndTheOtherEventsStillGoOut) {
    // The recorder logs an event before it calls this, so "A down" is in the list even though the
    // handler throws.
    a->Get<Recorder>()->onEvent = [](const std::string& event) {
        if (event == "down") throw std::runtime_error("down failed");
    };
    InputScript script(host);
    script.TapOn("Canvas/A");
    script.Run();
    host.Step();
    // The failed down still counts as a press, since the up and the click follow as usual.
    EXPECT_EQ(Events(), (Log{"A down", "A potential drag", "A up", "A click 1"}));
    EXPECT_TRUE(world.gui.engine.world.Logged("receiver on Canvas/A: down failed"));
}

TEST_F(InputModuleTest, ButtonClicksPlayTheClickSoundOnceTheClientIsInitialised) {
    int sounds = 0;
    // The callback refers to the local counter, so the services are reset at the end of the test,
    // before the counter goes out of scope.
    GuiServices::Current().playUiSound = [&](UiSound sound) {
        if (sound == UiSound::ButtonClick) ++sounds;
    };
    // The state is global, so it is put back after each script and no later case or test sees a
    // changed one.
    const InitializationState before = Initialization::state;
    const struct {
        const char* name;
        std::function<void(SceneObject&)> add;
        InitializationState state;
        int sounds;
    } cases[] = {
        {"a button", [](SceneObject& o) { o.Add<engine::ui::Button>(); }, InitializationState::Normal, 1},
        {"a touch-reaction button", [](SceneObject& o) { o.Add<Tab>(); }, InitializationState::Normal, 1},
        {"a button before initialisation", [](SceneObject& o) { o.Add<engine::ui::Button>(); },
         InitializationState::Initialization, 0},
        {"a plain click receiver", [](SceneObject&) {}, InitializationState::Normal, 0},
    };
    for (const auto& c : cases) {
        SceneObject& target = Add("C", {0, 200});
        c.add(target);
        Initialization::state = c.state;
        sounds = 0;
        log.clear();
        InputScript script(host);
        script.TapOn("Canvas/C");
        script.Run();
        Initialization::state = before;
        EXPECT_EQ(sounds, c.sounds) << c.name;
        EXPECT_EQ(Events().back(), "C click 1") << c.name;  // the click goes out either way
        // Removed at once, because the next case creates another C at the same place and finds it
        // by the same path.
        host.Table().DestroyNow(&target);
    }
    GuiServices::Reset();
}

TEST_F(InputModuleTest, AComponentDestroyedByItsOwnClickGetsNothingMore) {
    for (const bool now : {false, true}) {
        SceneObject& target = Add("C", {0, 200});
        // A second receiver on the object comes after the one that destroys it.
        target.Add<Recorder>(log, "/after");
        target.Get<Recorder>()->onEvent = [&, now](const std::string& event) {
            if (event != "click 1") return;
            // The two ways differ in timing: one removes the object in the middle of handing out
            // the click, the other leaves it in place until the frame ends. In both, the second
            // receiver, next in line for the same click, must be passed over.
            if (now) {
                host.Table().DestroyNow(&target);
            } else {
                host.Table().Destroy(&target);
            }
        };
        log.clear();
        InputScript script(host);
        const Vector2 at = script.CentreOf("Canvas/C");
        script.Press(at).Then().Release(at).Then().Press(at).Then().Release(at).Then();
        script.Run();
        host.Step();
        // Only the first click; no second receiver, hover exit or end drag after it, and the
        // second tap finds nothing there.
        EXPECT_EQ(Events(), (Log{"C down", "C/after down", "C potential drag", "C/after potential drag", "C up",
                                 "C/after up", "C click 1"}))
            << (now ? "destroyed at once" : "destroyed at the frame's end");
        // Looks at the full log, because Events() would hide a hover exit sent after the click.
        EXPECT_EQ(log.back(), "C click 1")
            << (now ? "destroyed at once" : "destroyed at the frame's end");
    }
}

TEST_F(InputModuleTest, TutorialTextPlacesItsBoxAtTheAnchorPoint) {
    SceneObject& box = host.Table().Create("Box", &canvas);
    TutorialText& tutorial = box.Add<TutorialText>();
    SceneObject& target = host.Table().Create("Target", &box);
    tutorial.movingTarget = &target.Add<engine::ui::UiRect>();
    SceneObject& headObject = host.Table().Create("Head", &target);
    headObject.Add<engine::ui::UiRect>();
    tutorial.head = &headObject.Add<engine::ui::TextureImage>();
    // The positions fit a grid of nine points counted row by row from the top left. Position 5 is
    // column 5 % 3 = 2 and row 5 / 3 = 1, which gives x = 2 / 2 = 1 and y = 1 - 1 / 2 = 0.5.
    const struct {
        int position;
        Vector2 pivot;
    } cases[] = {{0, {0, 1}}, {4, {0.5f, 0.5f}}, {8, {1, 0}}, {5, {1, 0.5f}}};
    for (const auto& c : cases) {
        // Starts away from the anchor point, so the zero offset expected below can only come from
        // SetData.
        tutorial.movingTarget->anchoredPosition = {30, 40};
        // The last argument is true for position 8 alone, the one case in which the head is
        // expected to be hidden.
        tutorial.SetData(nullptr, "Hello", c.position, c.position == 8);
        const engine::ui::UiRect& rect = *tutorial.movingTarget;
        EXPECT_EQ(rect.pivot, c.pivot) << c.position;
        EXPECT_EQ(rect.anchorMin, c.pivot) << c.position;
        EXPECT_EQ(rect.anchorMax, c.pivot) << c.position;
        EXPECT_EQ(rect.anchoredPosition, Vector2{}) << c.position;
        EXPECT_EQ(headObject.ActiveSelf(), c.position != 8) << c.position;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
