/*
 * Drives tutorial steps through the function slots of ExpeditionServices rather than by calling
 * the step library directly. The fixture fills the slots before a test body runs and resets them
 * afterwards, because they are reached through the static Current. Start hands an unstarted
 * tutorial body to the startTutorial slot and runs one frame, so the first step is already showing
 * when the test looks at the layer. From there a test feeds input or frames and reads the outcome
 * from the returned task, the layer and the log.
 */
#include "client/features/tutorials/steps/tutorial_step_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/core/main_screen.h"
#include "engine/host/input_script.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/lstring.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using korv::localization::LString;

// Adds nothing to its base: the wait slots take a typeid, so a distinct type is enough.
class HeldScreen : public UIScreen<> {};
// A main screen at the bottom of the stack.
class HomeScreen : public UIScreen<>, public IMainScreen {
public:
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

// A body that skips at its first step.
DelayedTask Skipping() {
    auto step = TutorialSteps::OpenStep();
    // The step is skipped before it is awaited, so the tutorial ends as Skipped without any input.
    TutorialStepExtensions::SkipTutorial(*step);
    co_await *step;
}

class TutorialStepServicesTest : public ::testing::Test {
protected:
    // The world `t` is a member, so it already exists when the slots are filled.
    TutorialStepServicesTest() { InstallTutorialStepServices(); }
    ~TutorialStepServicesTest() override {
        // Tutorials end first, while the slots are still filled; `t` itself is destroyed only
        // after this body.
        t.EndTutorials();
        ExpeditionServices::Reset();
    }

    ExpeditionServices& Services() { return ExpeditionServices::Current(); }
    // Starts a cold tutorial through the filled slot.
    korv::Task<TutorialResult> Start(DelayedTask tutorial, const char* scenario = nullptr) {
        // Stays null when no scenario is named, so those tests start their tutorials without a
        // scenario.
        std::shared_ptr<configs::TutorialScenarioRef> asset;
        if (scenario != nullptr) {
            asset = std::make_shared<configs::TutorialScenarioRef>();
            asset->assetName = scenario;
        }
        korv::Task<TutorialResult> run = Services().startTutorial(std::move(tutorial), asset);
        // Callers check the layer straight after Start, so the first step has to be up by then.
        t.Frames(1);
        return run;
    }

    TutorialWorld t;
};

TEST_F(TutorialStepServicesTest, StartTutorialRunsTheColdTutorialOnTheLayerAndReportsUnderTheScenario) {
    korv::Task<TutorialResult> run = Start(Skipping(), "Guide");
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), TutorialResult::Skipped);
    // Compares the complete list, so a second abort event would fail the test as well.
    EXPECT_EQ(t.AbortEvents(), (std::vector<std::pair<std::string, float>>{{"Guide", 0}}));
    EXPECT_TRUE(t.w.Logged("Start tutorial: Guide"));
}

TEST_F(TutorialStepServicesTest, TheForcedClickSlotPointsAtItsTargetWithTheTextAndFinishesOnTheClick) {
    // The two slots are nested before anything runs: addText takes the unstarted forced click and
    // gives back one body to start.
    korv::Task<TutorialResult> run =
        Start(Services().addText(Services().forceClickUI(*t.a, TutorialFocusMode::Arrow, 0, false), LString::FromText("Tap here")));
    EXPECT_EQ(t.layer->arrowTarget(), t.a);
    EXPECT_TRUE(t.layer->textActive()) << "the speaker text on the forced click's own step";
    EXPECT_TRUE(t.left->Owner().ActiveSelf()) << "the middle of the screen uses the left-hand box";
    engine::host::testing::InputScript script(t.w.host());
    script.TapOn("Screen/A");
    script.Run();
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), TutorialResult::Finished);
    EXPECT_FALSE(t.layer->textActive());
}

// A target destroyed between the slot's call and the start of its tutorial is no dangling object:
// the forced click ends by its target rule.
TEST_F(TutorialStepServicesTest, AForcedClickWhoseTargetWentBeforeItStartedEndsByItsTargetRule) {
    SceneObject& target = t.Button("Later", {0, 200});
    DelayedTask click = Services().forceClickUI(target, TutorialFocusMode::Arrow, 0, false);
    // DestroyNow comes after the slot has been given the target and before Start, which is the gap
    // under test.
    t.w.table().DestroyNow(&target);
    t.Frames(1);
    korv::Task<TutorialResult> run = Start(click);
    // 70 frames are about 1.2 s at 60 a second, past the one second a target has to appear.
    t.Frames(70);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), TutorialResult::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Tutorial target is inactive (Timeout)"));
}

TEST_F(TutorialStepServicesTest, TheScreenWaitSlotsTimeOutOrWaitOnAndCloseAllScreensGoesHome) {
    // Timed: "Timeout" after 5 s; untimed: still waiting long after.
    korv::Task<TutorialResult> timed = Start(Services().waitForScreen(typeid(HeldScreen)));
    // 310 frames are about 5.2 s, just over the limit.
    t.Frames(310);
    ASSERT_TRUE(timed.IsCompleted());
    EXPECT_EQ(timed.GetResult(), TutorialResult::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Timeout"));

    korv::Task<TutorialResult> untimed = Start(Services().waitForScreenUntimed(typeid(HeldScreen)));
    // 600 frames are 10 s, twice the limit of the timed slot.
    t.Frames(600);
    EXPECT_FALSE(untimed.IsCompleted());
    // The main screen goes underneath, so closeAllScreens has something to stop at later in this
    // test.
    PushScreen<HomeScreen>(t, "Home");
    PushScreen<HeldScreen>(t, "Held");
    t.Frames(2);
    ASSERT_TRUE(untimed.IsCompleted());
    EXPECT_EQ(untimed.GetResult(), TutorialResult::Finished);

    // Only the exact type counts: a wait for the main screen's type is not met by the held screen.
    korv::Task<TutorialResult> other = Start(Services().waitForScreen(typeid(HomeScreen)));
    // HomeScreen is on the stack here, but below HeldScreen, so being somewhere on the stack does
    // not end the wait either.
    t.Frames(30);
    EXPECT_FALSE(other.IsCompleted());
    EXPECT_EQ(t.w.Run(other), TutorialResult::Failed) << "its time-out";

    korv::Task<TutorialResult> home = Start(Services().closeAllScreens());
    t.Frames(60);
    ASSERT_TRUE(home.IsCompleted());
    EXPECT_EQ(home.GetResult(), TutorialResult::Finished);
    // Closing stops at the main screen: it is on top afterwards and the held screen above it has
    // gone.
    EXPECT_NE(t.controller->GetTopScreen<HomeScreen>(), nullptr);
    EXPECT_FALSE(t.controller->HasInStack<HeldScreen>());
}

TEST_F(TutorialStepServicesTest, TheConditionAndPointSlotsFinishOnTheirOwnRules) {
    // The condition holds a reference to this local, so changing it here is what ends the step.
    bool ready = false;
    korv::Task<TutorialResult> run = Start(Services().condition([&] { return ready; }));
    t.Frames(30);
    EXPECT_FALSE(run.IsCompleted());
    ready = true;
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), TutorialResult::Finished);

    run = Start(Services().point(*t.b, 90, 1));
    EXPECT_EQ(t.layer->arrowTarget(), t.b);
    // Nobody touches the screen, so the pointer ends by its own time of one second; 70 frames are
    // about 1.2 s.
    t.Frames(70);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), TutorialResult::Finished);
}

// A mini-game level's own step shows its arrow at the target, its spotlight when asked and its
// text, and ends by its own rule: the click on the target, any tap, or the condition.
TEST_F(TutorialStepServicesTest, AMinigameStepShowsItsArrowSpotlightAndTextAndEndsByItsKind) {
    using Kind = ExpeditionServices::MinigameStep::Kind;
    // One row per way of ending; `focus` is also the expected state of the spotlight.
    struct Case {
        const char* name;
        Kind kind;
        bool focus;
        const char* tapOn;  // none: the condition comes true
    };
    const Case cases[] = {
        {"a forced click with its spotlight", Kind::ForceClickUi, true, "Screen/A"},
        {"any tap", Kind::AnyTap, false, "Screen/B"},
        {"a condition, spotlit", Kind::Condition, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ready = false;
        ExpeditionServices::MinigameStep step;
        step.kind = c.kind;
        step.target = t.a;
        step.arrowAngle = 90;
        step.focus = c.focus;
        // Set for the other kinds too, where `ready` stays false, so only the tap can end those
        // rows.
        step.condition = [&ready] { return ready; };
        step.text = LString::FromText("Collect the coin");
        step.anchor = 4;
        korv::Task<TutorialResult> run = Start(Services().minigameTutorialStep(step));
        t.Frames(2);
        EXPECT_EQ(t.layer->arrowTarget(), t.a);
        EXPECT_TRUE(t.layer->textActive());
        EXPECT_EQ(t.highlight->Owner().ActiveSelf(), c.focus);
        EXPECT_FALSE(run.IsCompleted()) << "it waits for the player";
        if (c.tapOn != nullptr) {
            engine::host::testing::InputScript script(t.w.host());
            // The any-tap row taps B while the arrow points at A, so the place of the tap does not
            // matter.
            script.TapOn(c.tapOn);
            script.Run();
        } else {
            ready = true;
        }
        t.Frames(2);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), TutorialResult::Finished);
        EXPECT_FALSE(t.layer->textActive());
        // Ends whatever is left before `ready` goes out of scope, since the condition refers to
        // it.
        t.EndTutorials();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
