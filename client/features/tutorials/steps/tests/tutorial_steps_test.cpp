/*
 * Tests the step library itself: what a step points at, which input it lets through, what ends it
 * and with which result. OneStep and AwaitTask turn a single library call into a whole tutorial,
 * whose task then tells how the call ended. Time is counted in frames, 60 to a second, and frame
 * counts are chosen to fall on one side or the other of a limit. The log of button events shows
 * what got past a step's filters. One world serves all rows of a table, so a row has to end its
 * tutorial before the next one starts.
 */
#include "client/features/tutorials/steps/tutorial_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/world_tooltip.h"
#include "engine/ui/scroll_view.h"
#include "client/kernel/await.h"
#include "client/kernel/connection.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "engine/host/input_script.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// The class name is part of an expected abort message, "Top screen is not HeldScreen", so renaming
// it changes that text.
class HeldScreen : public UIScreen<> {};
// A second type, needed to have a top screen that is not the one asked for; its name is expected
// in a message too.
class OtherScreen : public UIScreen<> {};
// A screen whose opening waits until Release: pushed, it stands on the stack in state None.
class SlowScreen final : public UIScreen<> {
public:
    // The opening call that was held back is not repeated when the flag changes, so this calls the
    // base version itself.
    void Release() {
        held_ = false;
        UIScreen<>::ActuallyBeginOpeningNewInstance();
    }

protected:
    void ActuallyBeginOpeningNewInstance() override {
        // While held, the call ends here and never reaches the base class, which leaves the state
        // at None.
        if (!held_) UIScreen<>::ActuallyBeginOpeningNewInstance();
    }

private:
    bool held_ = true;
};
// An open world tooltip.
class Tooltip final : public engine::core::Component, public IWorldTooltip {
public:
    std::int64_t openFrame() const override { return 0; }
    // Does nothing, so the test has to take the tooltip off the controller with RemoveTooltip.
    void Close() override {}
    engine::core::SceneObject& tooltipObject() const override { return Owner(); }
};
// A UI object no screen here holds.
class Missing final : public UIObject {};

// A tutorial that awaits the one step `make` builds, handing it out through `out`.
DelayedTask OneStep(std::function<std::shared_ptr<ITutorialStep>()> make, std::shared_ptr<ITutorialStep>& out) {
    // Handed out before the await, so a test can dispose of the step while the tutorial is
    // suspended on it. If `make` throws, `out` keeps its old value and nothing is awaited.
    out = make();
    co_await *out;
}

// A tutorial that awaits a task of the library and records its result.
template <class T>
DelayedTask AwaitTask(std::function<korv::Task<T*>()> make, std::optional<T*>& out) {
    // Written only when the task delivers. An empty optional means still waiting or aborted, a
    // null pointer inside it means the wait gave up, and anything else is the object found.
    out = co_await make();
}

class TutorialStepsTest : public ::testing::Test {
protected:
    TutorialWorld t;
    // The last step that OneStep built. It is not cleared between tutorials, so testing it for
    // null makes sense only before the first step of a test exists.
    std::shared_ptr<ITutorialStep> step;

    // Runs the step `make` builds as a whole tutorial.
    korv::Task<Result> Run(std::function<std::shared_ptr<ITutorialStep>()> make) {
        // OneStep keeps a reference to the member `step`, not to a local, so the reference stays
        // good after Run has returned.
        korv::Task<Result> run = t.Start(OneStep(std::move(make), step));
        // Callers look at the arrow, the spotlight and the filters straight after Run, so the step
        // gets one frame to show itself.
        t.Frames(1);
        return run;
    }
    // The events the buttons recorded of these kinds ("A down", "B click 1"), the kind being what
    // follows the button's name.
    std::vector<std::string> Shown(std::vector<std::string> kinds = {"down", "click", "begin drag", "drag", "drop"}) const {
        std::vector<std::string> shown;
        for (const std::string& line : t.log) {
            // Cuts at the first space, so this fits button names without spaces: "A click 1" gives
            // "click 1". A line with no space is taken whole, because npos + 1 wraps to 0.
            const std::string kind = line.substr(line.find(' ') + 1);
            for (const std::string& wanted : kinds) {
                // Tests for a prefix: "click 1" matches "click", but "begin drag" does not match
                // "drag" and has to be asked for by its own kind.
                if (kind.rfind(wanted, 0) == 0) {
                    shown.push_back(line);
                    // A line is added once, even if more than one wanted kind fits it.
                    break;
                }
            }
        }
        return shown;
    }
    engine::host::testing::InputScript Script() { return engine::host::testing::InputScript(t.w.host()); }
};

// A forced click's target may take one second to appear and ends the tutorial when it goes after
// having been seen; a destroyed target counts as gone.
TEST_F(TutorialStepsTest, MustBeActiveGivesTheTargetOneSecondAndAbortsWhenItGoes) {
    // Rows differ in how the target starts and in what happens to it half a second later.
    struct Case {
        const char* name;
        bool activeAtStart;
        std::function<void(SceneObject&)> after;  // at 0.5 s
        const char* aborted;                      // none: still running at 2 s
    };
    const Case cases[] = {
        {"inactive, active within 1 s", false, [](SceneObject& c) { c.SetActive(true); }, nullptr},
        {"inactive for good", false, [](SceneObject&) {}, "Tutorial target is inactive (Timeout)"},
        {"active, then deactivated", true, [](SceneObject& c) { c.SetActive(false); }, "Tutorial target deactivated"},
        {"active, then destroyed", true, [this](SceneObject& c) { t.w.table().Destroy(&c); }, "Tutorial target deactivated"},
    };
    for (const Case& c : cases) {
        // A new button for each row, since rows leave their target deactivated or destroyed.
        SceneObject& target = t.Button(c.name, {0, 200});
        // Set before the step is built, so the step sees this state first.
        target.SetActive(c.activeAtStart);
        korv::Task<Result> run = Run([&] { return TutorialSteps::ForceClickUI(&target); });
        // These 30 frames are the 0.5 s before `after` runs. The 60 that follow bring the total to
        // about 1.5 s, past the one second in which an inactive target may appear.
        t.Frames(30);
        c.after(target);
        t.Frames(60);
        if (c.aborted == nullptr) {
            EXPECT_FALSE(run.IsCompleted()) << c.name;
        } else {
            ASSERT_TRUE(run.IsCompleted()) << c.name;
            EXPECT_EQ(run.GetResult(), Result::Failed) << c.name;
            EXPECT_TRUE(t.w.Logged(std::string("Tutorial aborted: ") + c.aborted)) << c.name;
        }
        // The first row's tutorial is still running here and would otherwise stand in the way of
        // the next.
        t.EndTutorials();
    }
}

TEST_F(TutorialStepsTest, ForceClickUIPassesOnlyDownAndClickOnTheTargetOrSkipsWhenCancelable) {
    // `allow` decides whether the target's own click action runs, and `cancelable` whether input
    // other than the wanted click skips the tutorial.
    struct Case {
        const char* name;
        bool allow, cancelable;
        std::function<void(engine::host::testing::InputScript&)> input;
        std::optional<Result> result;  // none: still running
        // Lines that must be in the log. Others may be there too, except that an empty list
        // demands that nothing got through.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"a click, allowed", true, false, [](auto& s) { s.TapOn("Screen/A"); }, Result::Finished, {"A down", "A click 1"}},
        // "ForceClickUI with allow false: the click finishes the step and the button's own click
        // action does not run."
        {"a click, not allowed", false, false, [](auto& s) { s.TapOn("Screen/A"); }, Result::Finished, {"A down"}},
        {"a tap elsewhere, not cancelable", true, false, [](auto& s) { s.TapOn("Screen/B"); }, std::nullopt, {}},
        {"a drag on the target, not cancelable", true, false, [](auto& s) { s.Drag({760, 540}, {760, 700}, 10); }, std::nullopt,
         {"A down"}},
        // "ForceClickUI with cancelable true: a touch on any other object skips the whole tutorial
        // and reaches that object; a drag that starts on the target does the same."
        {"a tap elsewhere, cancelable", true, true, [](auto& s) { s.TapOn("Screen/B"); }, Result::Skipped, {"B down", "B click 1"}},
        {"a drag on the target, cancelable", true, true, [](auto& s) { s.Drag({760, 540}, {760, 700}, 10); }, Result::Skipped,
         {"A down", "A drag"}},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and would still hold the events of the previous row.
        t.log.clear();
        korv::Task<Result> run = Run([&] { return TutorialSteps::ForceClickUI(t.a, TutorialFocusMode::Arrow, 0, c.allow, c.cancelable); });
        EXPECT_EQ(t.layer->arrowTarget(), t.a) << c.name;
        auto script = Script();
        c.input(script);
        script.Run();
        t.Frames(2);
        // An empty `result` stands for a tutorial that must still be running after the input.
        if (c.result) {
            ASSERT_TRUE(run.IsCompleted()) << c.name;
            EXPECT_EQ(run.GetResult(), *c.result) << c.name;
        } else {
            EXPECT_FALSE(run.IsCompleted()) << c.name;
        }
        const std::vector<std::string> shown = Shown();
        // This finds missing lines but not extra ones, which is why two stricter checks follow.
        for (const std::string& line : c.shown) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << c.name << ": " << line;
        }
        // Without this, a click that wrongly reached the button would go unnoticed: the row
        // expects "A down", and that line would be there either way.
        if (!c.allow) {
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "A click 1"), 0) << c.name;
        }
        // The loop above has nothing to check for an empty list, so silence is tested on its own.
        if (c.shown.empty()) {
            EXPECT_TRUE(shown.empty()) << c.name << ": " << ::testing::PrintToString(t.log);
        }
        t.EndTutorials();
    }
}

TEST_F(TutorialStepsTest, PointFinishesAtTheFirstTouchAndLetsItThroughOrAfterItsSeconds) {
    // "Point finishes at the first touch anywhere and lets it through."
    korv::Task<Result> run = Run([this] { return TutorialSteps::Point(t.a, 0, 3); });
    EXPECT_EQ(t.layer->arrowTarget(), t.a);
    auto script = Script();
    script.TapOn("Screen/B");
    script.Run();
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    // The arrow points at A, yet the tap on B ends the step and still reaches B as a click.
    EXPECT_EQ(Shown({"click"}), (std::vector<std::string>{"B click 1"}));

    // "Untouched, it finishes normally after seconds."
    run = Run([this] { return TutorialSteps::Point(t.a, 0, 3); });
    // With the frame from Run this makes 171 frames, about 2.85 s; the 15 after it lead to 3.1 s,
    // just past the limit.
    t.Frames(170);
    EXPECT_FALSE(run.IsCompleted()) << "before 3 s";
    t.Frames(15);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

// The second pointer is built only once the first has ended. With 30 s apiece, neither can run out
// during the short scripts, so only a touch can end them.
DelayedTask TwoPointers(TutorialWorld& t) {
    co_await *TutorialSteps::Point(t.a, 0, 30);
    co_await *TutorialSteps::Point(t.b, 0, 30);
}

// Each pointer ends at a touch of its own: the touch whose press ended one pointer is still held
// when the next appears, and neither its click nor its drag ends that one. A later touch does.
TEST_F(TutorialStepsTest, OneTouchEndsOnePointerOfTwoInARow) {
    // Rows differ in what remains of the first touch once its press has ended the first pointer: a
    // quick release, a late one or a drag.
    struct Case {
        const char* name;
        std::function<void(engine::host::testing::InputScript&)> input;
    };
    const Case cases[] = {
        {"a tap", [](auto& s) { s.TapOn("Screen/B"); }},
        {"a tap held a while", [](auto& s) { s.Press(s.CentreOf("Screen/B")).Then(20).Release(s.CentreOf("Screen/B")).Then(); }},
        {"a drag", [](auto& s) { s.Drag({1160, 540}, {1160, 800}, 10).Then(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.log.clear();
        // Started directly, as Run wraps a single step and this body has two.
        const korv::Task<Result> run = t.Start(TwoPointers(t));
        t.Frames(1);
        // Fixes the starting point; without it, a pointer already at B could not be told from one
        // that moved there.
        ASSERT_EQ(t.layer->arrowTarget(), t.a);
        auto script = Script();
        c.input(script);
        script.Run();
        t.Frames(2);
        EXPECT_FALSE(run.IsCompleted()) << "the second pointer stays";
        // The arrow on B proves that the first pointer did end, so the touch was used once and not
        // simply ignored.
        EXPECT_EQ(t.layer->arrowTarget(), t.b);
        EXPECT_FALSE(Shown({"down", "click", "drag"}).empty()) << "the touch got through";
        auto next = Script();
        // Taps A while the arrow points at B, since a pointer ends at a touch anywhere.
        next.TapOn("Screen/A");
        next.Run();
        t.Frames(2);
        ASSERT_TRUE(run.IsCompleted()) << "the next touch ends the second pointer";
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// "AnyTap finishes on the release that ends a drag as well; the released touch is not delivered."
TEST_F(TutorialStepsTest, AnyTapFinishesOnTheReleaseOfATapOrADragAndDeliversNothing) {
    // Both inputs begin on A, so A's events would be in the log if the step let them through.
    const std::function<void(engine::host::testing::InputScript&)> inputs[] = {
        [](auto& s) { s.TapOn("Screen/A"); },
        [](auto& s) { s.Drag({760, 540}, {1160, 540}, 10); },
    };
    for (const auto& input : inputs) {
        t.log.clear();
        korv::Task<Result> run = Run([] { return TutorialSteps::AnyTap(); });
        auto script = Script();
        input(script);
        script.Run();
        t.Frames(2);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        // Shown looks for all its default kinds here, so not even the press may have reached a
        // button.
        EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(t.log);
    }
}

TEST_F(TutorialStepsTest, TheWaitingStepsFinishOnTheirConditionAndBlockOrPassAsTheyShould) {
    bool ready = false;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ITutorialStep>()> make;
        bool passesUi, passesWorldTap;
        // Also says how the row is ended: a positive value is a number of seconds, 0 waits for
        // `ready`, and a negative one means the test disposes of the step.
        float finishesAfter;  // 0: when `ready`
    };
    const Case cases[] = {
        {"Condition", [&] { return TutorialSteps::Condition([&] { return ready; }); }, false, false, 0},
        {"RelaxedWait", [&] { return TutorialSteps::RelaxedWait([&] { return ready; }); }, true, false, 0},
        {"Delay", [] { return TutorialSteps::Delay(1); }, false, false, 1},
        {"OpenStep", [] { return TutorialSteps::OpenStep(); }, true, true, -1},
    };
    for (const Case& c : cases) {
        // The condition rows leave this true, and the next condition would then finish at once.
        ready = false;
        korv::Task<Result> run = Run(c.make);
        EXPECT_EQ(t.Passes(*t.a, InputEvent::Click), c.passesUi) << c.name;
        auto* current = t.layer->currentStep();
        ASSERT_NE(current, nullptr) << c.name;
        // For these steps the flag has to agree with what the filter just did with a click on A.
        EXPECT_EQ(current->IsAllowEverything(), c.passesUi) << c.name;
        // 30 frames are 0.5 s, half of the Delay row's second; the 40 further down carry it to
        // about 1.2 s.
        t.Frames(30);
        EXPECT_FALSE(run.IsCompleted()) << c.name;
        if (c.finishesAfter == 0) ready = true;
        // An open step has no end of its own. Disposing of it counts as a normal end, so this row
        // expects Finished as well.
        if (c.finishesAfter < 0) step->Dispose();
        t.Frames(40);
        ASSERT_TRUE(run.IsCompleted()) << c.name;
        EXPECT_EQ(run.GetResult(), Result::Finished) << c.name;
    }
}

TEST_F(TutorialStepsTest, WaitForScreenFailsAfterFiveSecondsOrGivesNullAfterItsOwnTimeout) {
    std::optional<HeldScreen*> got;
    korv::Task<Result> run = t.Start(AwaitTask<HeldScreen>([] { return TutorialSteps::WaitForScreen<HeldScreen>(); }, got));
    // 290 frames are about 4.8 s, and 20 more make about 5.2 s, so the limit of 5 s lies between
    // the two checks.
    t.Frames(290);
    EXPECT_FALSE(run.IsCompleted()) << "before 5 s";
    t.Frames(20);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Timeout"));

    // Given its own limit, the wait answers null instead of aborting, so the tutorial goes on and
    // finishes. The failed wait above left `got` empty, so it needs no reset here.
    run = t.Start(AwaitTask<HeldScreen>([] { return TutorialSteps::WaitForScreen<HeldScreen>(2.0f); }, got));
    // 110 frames are about 1.8 s and 125 are about 2.1 s, on either side of the 2 s asked for.
    t.Frames(110);
    EXPECT_FALSE(got.has_value());
    t.Frames(15);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, nullptr);
    EXPECT_EQ(t.w.Run(run), Result::Finished);

    HeldScreen& held = PushScreen<HeldScreen>(t, "Held");
    // The previous wait stored a null, which would hide whether this one has answered.
    got.reset();
    run = t.Start(AwaitTask<HeldScreen>([] { return TutorialSteps::WaitForScreen<HeldScreen>(); }, got));
    // No frame runs between Start and this check, so the wait must be met during the start itself.
    EXPECT_EQ(got, std::optional<HeldScreen*>(&held)) << "already on top: at once";
    EXPECT_EQ(t.w.Run(run), Result::Finished);
}

// "A T on top whose object is inactive, or whose state is still None, does not satisfy
// WaitForScreen<T>."
TEST_F(TutorialStepsTest, AScreenOnTopThatIsInactiveOrNotYetOpeningDoesNotCount) {
    HeldScreen& held = PushScreen<HeldScreen>(t, "Held");
    // The screen stays pushed with only its object switched off, so inactivity is the one thing
    // that can disqualify it.
    held.Owner().SetActive(false);
    std::optional<HeldScreen*> got;
    korv::Task<Result> run = t.Start(AwaitTask<HeldScreen>([] { return TutorialSteps::WaitForScreen<HeldScreen>(1.0f); }, got));
    // 70 frames pass the limit of 1 s. The null answer shows that the wait ran out; had the screen
    // counted, `got` would hold its address.
    t.Frames(70);
    EXPECT_EQ(got, std::optional<HeldScreen*>(nullptr)) << "inactive";
    t.EndTutorials();

    SlowScreen& slow = PushScreen<SlowScreen>(t, "Slow");
    // The controller already reports it as the top screen, so only the state None can be holding
    // the wait back.
    ASSERT_EQ(t.controller->GetTopScreen<SlowScreen>(), &slow);
    ASSERT_EQ(slow.state(), UIScreen<>::State::None) << "pushed, not yet opening";
    std::optional<SlowScreen*> slowGot;
    run = t.Start(AwaitTask<SlowScreen>([] { return TutorialSteps::WaitForScreen<SlowScreen>(); }, slowGot));
    t.Frames(30);
    EXPECT_FALSE(slowGot.has_value()) << "state None";
    // Nothing else changes between the two checks, so the opening alone satisfies the wait.
    slow.Release();
    t.Frames(5);
    EXPECT_EQ(slowGot, std::optional<SlowScreen*>(&slow)) << "once it opens";
}

TEST_F(TutorialStepsTest, CloseScreenThrowsWithoutACloseButtonAndElseWaitsForTheScreenToClose) {
    // "CloseScreen on a screen without a close button throws before any step exists."
    HeldScreen& bare = PushScreen<HeldScreen>(t, "Bare");
    // Uses Start without a frame: the failure has to come while the body is being started.
    korv::Task<Result> run = t.Start(OneStep([&] { return TutorialSteps::CloseScreen(bare); }, step));
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: No close button"));
    EXPECT_EQ(step, nullptr) << "no step was built";

    // With a close button, the step finishes once the screen has gone, closed or destroyed.
    SceneObject& close = t.w.table().Create("Close", &bare.Owner());
    close.Add<engine::ui::UiRect>();
    // Placed under the screen's object, this is the button that CloseScreen now finds and points
    // at.
    close.Add<CloseScreenButton>();
    // Closing comes before destroying, as a closed screen can be pushed again for the second pass
    // and a destroyed one cannot.
    for (const bool destroy : {false, true}) {
        run = Run([&] { return TutorialSteps::CloseScreen(bare); });
        EXPECT_EQ(t.layer->arrowTarget(), &close);
        // A passed click does not end this step, unlike a plain forced click; it waits for the
        // screen to go, as the next frames show.
        EXPECT_TRUE(t.Passes(close, InputEvent::Click));
        EXPECT_FALSE(t.Passes(bare.Owner(), InputEvent::Click)) << "forced: the screen's own root stays blocked";
        t.Frames(10);
        EXPECT_FALSE(run.IsCompleted());
        if (destroy) {
            t.w.table().Destroy(&bare.Owner());
        } else {
            bare.Close();
        }
        // Half a second for the screen to finish leaving before the step is expected to notice.
        t.Frames(30);
        ASSERT_TRUE(run.IsCompleted()) << destroy;
        EXPECT_EQ(run.GetResult(), Result::Finished) << destroy;
        if (!destroy) {
            // Puts the same screen back on the stack, so the second pass has an open screen to
            // destroy.
            t.controller->Push(bare, std::function<void(HeldScreen&)>());
            t.Frames(5);
        }
    }
}

TEST_F(TutorialStepsTest, TheScreenChecksNameTheTypesTheyMiss) {
    // Held goes below Other, so the type asked for first is on the stack but not on top.
    PushScreen<HeldScreen>(t, "Held");
    PushScreen<OtherScreen>(t, "Other");
    // AllowScreen under another screen.
    korv::Task<Result> run = t.Start(OneStep([] { return TutorialSteps::AllowScreen<HeldScreen>(); }, step));
    // Complete without any frame: a wrong top screen is an immediate abort, not a wait.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Top screen is not HeldScreen"));

    std::optional<Missing*> got;
    run = t.Start(AwaitTask<Missing>([] { return TutorialSteps::GetUIObjectInTopScreen<Missing>(); }, got));
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: UI Object " + TutorialTypeName<Missing>::Full() + " not found in screen OtherScreen"));
    // Only demands that the full name differs from the short one, which leaves its exact spelling
    // open. The message above is built from the same function and follows any change to it.
    EXPECT_NE(TutorialTypeName<Missing>::Full(), "Missing");
    EXPECT_EQ(TutorialTypeName<Missing>::Short(), "Missing");

    // AllowScreen on its own screen lets everything through until the screen leaves the stack.
    run = Run([] { return TutorialSteps::AllowScreen<OtherScreen>(); });
    EXPECT_TRUE(t.Passes(*t.a, InputEvent::Click));
    t.Frames(10);
    EXPECT_FALSE(run.IsCompleted());
    // Leaving the stack is what ends the step; the clicks it let through did not.
    t.controller->CloseScreen<OtherScreen>();
    t.Frames(30);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

TEST_F(TutorialStepsTest, AnEmptyCutsceneCompletesAtOnceWithoutAStep) {
    const configs::Cutscene empty;
    // Null and a default-made cutscene have to behave alike: nothing to play, hence nothing to
    // wait for.
    for (const configs::Cutscene* cutscene : {static_cast<const configs::Cutscene*>(nullptr), &empty}) {
        korv::Task<Result> run = t.Start(OneStep(
            [&]() -> std::shared_ptr<ITutorialStep> {
                // Called from inside the factory, so it runs as part of a started tutorial, and
                // any step it made would be the layer's current one.
                korv::Task<void> played = TutorialSteps::Cutscene(cutscene);
                EXPECT_TRUE(played.IsCompleted());
                EXPECT_EQ(t.layer->currentStep(), nullptr) << "no step";
                // OneStep has to await something, so it gets an open step, built only after the
                // check that no step exists.
                return TutorialSteps::OpenStep();
            },
            step));
        // Start has already run the body up to its await, so `step` is set without a frame, and
        // disposing of it lets the tutorial finish.
        step->Dispose();
        EXPECT_EQ(t.w.Run(run), Result::Finished);
    }
}

TEST_F(TutorialStepsTest, AbortAndAssertEndTheTutorialWithTheCallersMessage) {
    // Called outside a tutorial on purpose, so the exception itself can be seen instead of a
    // failed result.
    EXPECT_THROW(TutorialSteps::Abort("No entity"), AbortTutorialException);
    EXPECT_NO_THROW(TutorialSteps::Assert(true, "never"));
    try {
        TutorialSteps::Assert(false, "Quest is not active");
        // Reached only if Assert returned in spite of the false condition.
        FAIL();
    } catch (const AbortTutorialException& e) {
        // The exception carries the caller's text alone; the "Tutorial aborted: " seen in the log
        // is not part of it.
        EXPECT_STREQ(e.what(), "Quest is not active");
    }
}

TEST_F(TutorialStepsTest, TheSharedFiltersAreTheTutorialSystemsOwnObjects) {
    // Compares addresses, not behaviour: two filters that merely act alike would fail here.
    EXPECT_EQ(&TutorialSteps::AllowEverythingUIFilter, &TutorialSharedFilters::allowEverythingUI);
    EXPECT_EQ(&TutorialSteps::AllowEverythingWorldFilter, &TutorialSharedFilters::allowEverythingWorld);
    // Null is a valid object for this filter, which accepts it like any other.
    EXPECT_TRUE(TutorialSteps::AllowEverythingUIFilter(nullptr, InputEvent::Drop));
}

TEST_F(TutorialStepsTest, ForceClickUIShowsItsFocusModeAndScrollsItsElementIntoViewOnlyWhenAsked) {
    // The two flags are what each mode should show; the spotlight appears only together with the
    // arrow.
    struct Case {
        const char* name;
        TutorialFocusMode focus;
        bool arrow, spotlight;
    };
    const Case cases[] = {{"None", TutorialFocusMode::None, false, false},
                          {"Arrow", TutorialFocusMode::Arrow, true, false},
                          {"ArrowAndFocus", TutorialFocusMode::ArrowAndFocus, true, true}};
    for (const Case& c : cases) {
        (void)Run([&] { return TutorialSteps::ForceClickUI(t.a, c.focus); });
        EXPECT_EQ(t.layer->arrowTarget() == t.a, c.arrow) << c.name;
        EXPECT_EQ(t.highlight->Owner().ActiveSelf(), c.spotlight) << c.name;
        t.EndTutorials();
    }

    // A tall list whose middle element is out of view at the top position.
    SceneObject& viewport = t.w.table().Create("Viewport", t.screen);
    viewport.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
    SceneObject& contentObject = t.w.table().Create("Content", &viewport);
    auto& content = contentObject.Add<engine::ui::UiRect>();
    // Ten times the viewport's height, so there are 900 units to scroll and most of the content is
    // hidden at any position.
    content.sizeDelta = {100, 1000};
    SceneObject& item = t.w.table().Create("Item", &contentObject);
    item.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
    auto& scroll = viewport.Add<engine::ui::ScrollView>();
    scroll.horizontal = false;
    scroll.content = &content;
    for (const bool scrollToElement : {false, true}) {
        // 1 is the top. Starting both passes there keeps "left alone" (1) clearly apart from
        // "scrolled to the middle" (0.5).
        scroll.SetNormalizedPosition(engine::ui::Axis::Vertical, 1);
        const engine::math::Vector2 before = scroll.normalizedPosition();
        (void)Run([&] { return TutorialSteps::ForceClickUI(&item, TutorialFocusMode::Arrow, 0, true, false, false, scrollToElement); });
        if (scrollToElement) {
            // The item's centre lies 500 below the content's top and the viewport's centre 50
            // below its own, so the content moves by 450 of 900, which is 0.5.
            EXPECT_NEAR(scroll.normalizedPosition().y, 0.5f, 0.01f) << "the element's centre at the viewport's centre";
        } else {
            // An exact comparison, because without the flag the position must not be touched at
            // all.
            EXPECT_EQ(scroll.normalizedPosition(), before);
        }
        t.EndTutorials();
    }
}

TEST_F(TutorialStepsTest, WaitForTooltipFindsTheFirstOpenTooltipOfItsTypeAndSkipsDestroyedOnes) {
    std::optional<Tooltip*> got;
    korv::Task<Result> run = t.Start(AwaitTask<Tooltip>([] { return TutorialSteps::WaitForTooltip<Tooltip>(); }, got));
    t.Frames(30);
    SceneObject& open = t.w.table().Create("Open");
    // Only created, not yet registered: the wait must not be met by a component that merely
    // exists.
    Tooltip& tooltip = open.Add<Tooltip>();
    SceneObject& gone = t.w.table().Create("Gone");
    // Registered and then destroyed without RemoveTooltip, so the wait has to cope with an entry
    // whose object has gone.
    t.w.controller->AddTooltip(gone.Add<Tooltip>());
    t.w.table().DestroyNow(&gone);
    t.Frames(1);
    EXPECT_FALSE(got.has_value()) << "a destroyed tooltip is no open one";
    // From here on the controller knows a live tooltip, and the waiting step picks it up within
    // two frames.
    t.w.controller->AddTooltip(tooltip);
    t.Frames(2);
    EXPECT_EQ(got, std::optional<Tooltip*>(&tooltip));
    EXPECT_EQ(t.w.Run(run), Result::Finished);
    // Leaves no open tooltip behind, so the second wait has nothing to find and must time out.
    t.w.controller->RemoveTooltip(tooltip);

    got.reset();
    run = t.Start(AwaitTask<Tooltip>([] { return TutorialSteps::WaitForTooltip<Tooltip>(); }, got));
    // 310 frames are about 5.2 s; like the wait for a screen, this one aborts after its limit
    // instead of answering null.
    t.Frames(310);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Timeout"));
}

TEST_F(TutorialStepsTest, GetUIObjectInTopScreenWaitsForATopScreenAndFindsItsObject) {
    std::optional<CloseScreenButton*> got;
    korv::Task<Result> run =
        t.Start(AwaitTask<CloseScreenButton>([] { return TutorialSteps::GetUIObjectInTopScreen<CloseScreenButton>(); }, got));
    // Half a second without any screen: its absence is waited out, whereas a top screen lacking
    // the object is an abort.
    t.Frames(30);
    EXPECT_FALSE(got.has_value()) << "no top screen: the wait goes on";
    SceneObject& object = t.w.table().Create("Held");
    object.Add<engine::ui::UiRect>();
    SceneObject& close = t.w.table().Create("Close", &object);
    // The button is in place before the screen is pushed, so the search succeeds as soon as there
    // is a top screen.
    CloseScreenButton& button = close.Add<CloseScreenButton>();
    HeldScreen& held = object.Add<HeldScreen>();
    t.controller->Push(held, std::function<void(HeldScreen&)>());
    t.Frames(5);
    EXPECT_EQ(got, std::optional<CloseScreenButton*>(&button));
    EXPECT_EQ(t.w.Run(run), Result::Finished);
}

// Waits at most one second. `out` stays empty until there is an answer, so "no answer yet" and
// "false" can be told apart.
DelayedTask CloseWait(std::optional<bool>& out) { out = co_await TutorialSteps::WaitForScreenClose<HeldScreen>(1); }

TEST_F(TutorialStepsTest, WaitForScreenCloseBlocksInputWhileTheScreenStaysAndAnswersFalseAfterItsTimeout) {
    HeldScreen& held = PushScreen<HeldScreen>(t, "Held");
    std::optional<bool> answer;
    (void)t.Start(CloseWait(answer));
    EXPECT_FALSE(t.Passes(*t.a, InputEvent::Click)) << "its step blocks everything";
    // 70 frames pass the limit of one second while the screen stays open. Running out is an
    // ordinary answer here and does not abort the tutorial.
    t.Frames(70);
    EXPECT_EQ(answer, std::optional<bool>(false));
    t.EndTutorials();

    // The old answer is removed, so the true below can only come from the second wait.
    answer.reset();
    (void)t.Start(CloseWait(answer));
    // The same screen, still open from the first half, is closed while the new wait is on.
    held.Close();
    t.Frames(30);
    EXPECT_EQ(answer, std::optional<bool>(true));
}

DelayedTask AwaitShown(korv::Task<void>& shown) {
    // Stored before the await, so the test can watch the inner task separately from the tutorial
    // around it.
    shown = TutorialSteps::ShowAutoScreens();
    co_await shown;
}

TEST_F(TutorialStepsTest, ShowAutoScreensShowsEachQueuedPopupUnderAnOpenStepUntilNoneIsLeft) {
    // Two popups that the test closes by hand, by completing their sources.
    std::vector<korv::TaskCompletionSource<void>> popups(2);
    std::size_t asked = 0;
    AutoScreens::RegisterPermanentAutoScreen([&]() -> korv::Task<void> {
        // With both used up, an empty task says that no popup is left. It also keeps the index
        // inside the list, since the queue asks once more after the last popup.
        if (asked >= popups.size()) return {};
        return popups[asked++].GetTask();
    });
    korv::Task<void> shown;
    korv::Task<Result> run = t.Start(AwaitShown(shown));
    t.Frames(2);
    // Only one popup is asked for, though two are waiting: the second has to wait until the first
    // is closed.
    EXPECT_EQ(asked, 1u);
    ASSERT_NE(t.layer->currentStep(), nullptr);
    EXPECT_TRUE(t.layer->currentStep()->IsAllowEverything()) << "the player uses the popup freely";
    popups[0].SetResult();
    t.Frames(2);
    // Closing the first popup leads straight to the second, while the task as a whole goes on.
    EXPECT_EQ(asked, 2u);
    EXPECT_FALSE(shown.IsCompleted());
    popups[1].SetResult();
    EXPECT_EQ(t.w.Run(run), Result::Finished);
    EXPECT_TRUE(shown.IsCompleted());
    // The registered function refers to locals of this test and would outlive them in the static
    // registry.
    AutoScreens::ResetAll();
}

// The client connection's queue: a request waiting in it or one blocking it holds the step.
TEST_F(TutorialStepsTest, WaitForAllServerRequestsHoldsWhileARequestWaitsInTheQueueOrBlocksIt) {
    korv::Task<std::shared_ptr<Connection>> started = Connection::Start(std::make_shared<RecordingTransport>());
    // Start completes at once with this transport, so the connection can be used without running
    // frames.
    ASSERT_TRUE(started.IsCompleted());
    const std::shared_ptr<Connection> connection = started.GetResult();
    ASSERT_EQ(Connection::Instance(), connection);
    // One request serves both passes, as only the place where it is kept matters.
    const auto request = std::make_shared<Status::SendEvent>();
    // First a request waits in the queue, then one blocks it; either alone must hold the step.
    for (const bool blocking : {false, true}) {
        if (blocking) {
            connection->requestBlockingQueue = request;
        } else {
            connection->requestsQueue.push_back(request);
        }
        korv::Task<Result> run = Run([] { return TutorialSteps::WaitForAllServerRequests(); });
        EXPECT_FALSE(t.Passes(*t.a, InputEvent::Click)) << "all input blocked meanwhile";
        t.Frames(30);
        EXPECT_FALSE(run.IsCompleted()) << blocking;
        // Clears both places whichever was used, so the step finds nothing pending and the next
        // pass starts empty.
        connection->requestBlockingQueue.reset();
        connection->requestsQueue.clear();
        t.Frames(2);
        ASSERT_TRUE(run.IsCompleted()) << blocking;
        EXPECT_EQ(run.GetResult(), Result::Finished) << blocking;
    }
    // The instance is static, so it is taken down here and not left for later tests.
    Connection::ResetInstance();
}

}  // namespace
}  // namespace tamrows::client::testing
