/*
 * Runs whole tutorials through the tutorial system and checks their results, the input they let
 * through, their timing and what they leave behind. A test passes a coroutine body to a start
 * call; the body opens a step and waits on it, and the step ends by the test's hand, a condition,
 * a time-out or a skip. Finishing a step only marks it complete, and the body goes on in a later
 * frame, so the frames run between two lines are part of what is tested. One tutorial can run at a
 * time, so tests that loop over cases must end each one before starting the next.
 */
#include "client/features/tutorials/tutorial_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/main_screen.h"
#include "client/kernel/await.h"
#include "client/kernel/frame_schedule.h"
#include "client/world/world_services.h"
#include "engine/host/input_script.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/profile/icon.h"
#include "shared/profile/tutorials.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// A body that starts a second step while the first one waits, and awaits the second.
DelayedTask OverlapBody() {
    // `first` is still held and unfinished when the second step starts, which is what makes the
    // system abort the tutorial.
    auto first = TutorialSystemStep::Start();
    auto second = TutorialSystemStep::Start();
    co_await *second;
}

// A body that waits `seconds` of engine time with no step current (between two steps).
DelayedTask WaitingBody(float seconds) { co_await Await::GetAwaiter(seconds); }

// A body that awaits one step configured by `setup`, then waits with no step.
DelayedTask StepThenWait(std::shared_ptr<TutorialSystemStep>& out, std::function<void(ITutorialStep&)> setup, float seconds) {
    // The setup runs before the wait, so it may finish the step itself, and the body then moves on
    // to the wait without a step. The local keeps the step object alive during that wait, so it is
    // completion, not release, that ends its turn as the current step.
    auto step = TutorialSystemStep::Start();
    if (setup) setup(*step);
    out = step;
    co_await *step;
    co_await Await::GetAwaiter(seconds);
}

class TutorialSystemTest : public ::testing::Test {
protected:
    TutorialWorld t;
    std::shared_ptr<TutorialSystemStep> step;
    // The world controller's object stands for the world surface as a target of input events.
    SceneObject& World() { return t.w.controller->Owner(); }
};

TEST_F(TutorialSystemTest, StartsRunOneTutorialAtATimeAndReportSkipsAndFailuresUnderTheScenario) {
    struct Case {
        const char* name;
        std::function<DelayedTask()> body;
        const char* scenario;
        Result result;
        // The expected abort reports, each a scenario name with a code: 0 for a skip, 1 for an
        // abort and 2 for another error. A finished tutorial reports nothing, nor does one started
        // without a scenario.
        std::vector<std::pair<std::string, float>> sent;
    };
    // Bodies are built by functions because a coroutine runs once and each case needs a fresh one.
    // The run counter is static since the body keeps a reference to it after the lambda has
    // returned.
    const Case cases[] = {
        {"an empty body", [] { static int runs; return CountingBody(runs); }, "X", Result::Finished, {}},
        {"a skip", [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::SkipTutorial(s); }); }, "X",
         Result::Skipped, {{"X", 0}}},
        {"an abort", [] { return ThrowingBody(std::make_exception_ptr(AbortTutorialException("No entity"))); }, "X", Result::Failed,
         {{"X", 1}}},
        {"an error", [] { return ThrowingBody(std::make_exception_ptr(std::runtime_error("broken"))); }, "X", Result::Failed, {{"X", 2}}},
        {"a skip without a scenario", [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::SkipTutorial(s); }); },
         nullptr, Result::Skipped, {}},
        {"an error without a scenario", [] { return ThrowingBody(std::make_exception_ptr(std::runtime_error("broken"))); }, nullptr,
         Result::Failed, {}},
    };
    for (const Case& c : cases) {
        t.w.sender->sent.clear();
        korv::Task<Result> run = t.Start(c.body(), c.scenario);
        EXPECT_EQ(t.w.Run(run), c.result) << c.name;
        EXPECT_EQ(t.AbortEvents(), c.sent) << c.name;
        EXPECT_FALSE(t.layer->active()) << c.name;
        EXPECT_EQ(t.module->filter(), nullptr) << c.name << ": idle, the layer filters nothing";
    }
    // The log is not cleared between cases, so these lines show that some case wrote each message,
    // not which one.
    EXPECT_TRUE(t.w.Logged("Start tutorial: X"));
    EXPECT_TRUE(t.w.Logged("Entering tutorial"));
    EXPECT_TRUE(t.w.Logged("Exiting tutorial"));
    EXPECT_TRUE(t.w.Logged("Tutorial skipped"));
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: No entity"));
}

TEST_F(TutorialSystemTest, ASecondStartIsRefusedAndNeverRunsItsBody) {
    korv::Task<Result> first = t.Start(WaitingBody(5));
    int runs = 0;
    korv::Task<Result> second = t.Start(CountingBody(runs));
    // No frame has run since the second start: the refusal is already in the returned task, and
    // the body was not entered, as the counter shows.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), Result::Failed);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(t.w.Logged("Skipping tutorial because another tutorial is active"));
    EXPECT_TRUE(t.layer->active()) << "the first goes on";
    EXPECT_TRUE(GuiServices::Current().tutorialRunning());
    EXPECT_TRUE(WorldServices::Current().tutorialActive());
    EXPECT_FALSE(WorldServices::Current().tutorialAllowsCameraControl()) << "a tutorial starts with the camera taken";
    EXPECT_EQ(t.w.Run(first, 400), Result::Finished);
}

// The special form answers only after Tutorials.EncounterTutorial's answer, whatever the result.
TEST_F(TutorialSystemTest, TheSpecialFormRecordsTheEncounterWhateverTheResult) {
    // One body for each way to end: finished, skipped and failed.
    const std::function<DelayedTask()> bodies[] = {
        [] { static int runs; return CountingBody(runs); },
        [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::SkipTutorial(s); }); },
        [] { return ThrowingBody(std::make_exception_ptr(std::runtime_error("broken"))); },
    };
    for (const auto& body : bodies) {
        t.w.sender->sent.clear();
        korv::Task<Result> run = TutorialSystem::StartTutorial(body(), SpecialTutorialType::GameFeelLeaderboard);
        t.Frames(3);
        // By now the body is over and the encounter request is the one thing outstanding. The run
        // must stay open until the answer arrives and one more frame has passed.
        ASSERT_EQ(t.w.sender->pending.size(), 1u);
        const auto* encounter = dynamic_cast<const Tutorials::EncounterTutorial*>(t.w.sender->pending.front().get());
        ASSERT_NE(encounter, nullptr);
        EXPECT_EQ(encounter->tutorialType, SpecialTutorialType::GameFeelLeaderboard);
        EXPECT_FALSE(run.IsCompleted()) << "waits for the answer";
        t.w.AnswerRequests();
        t.Frames(1);
        EXPECT_TRUE(run.IsCompleted());
    }
}

// Step set-ups against the events on A, B, the world surface and the skip button.
TEST_F(TutorialSystemTest, TheLayerFilterDecidesEveryEventByTheCurrentStep) {
    using E = InputEvent;
    // One flag for each event the test tries: Down and Click on A, Click on B, Down and Drag on
    // the world surface, and Click on the skip button.
    struct Verdicts {
        bool aDown, aClick, bClick, worldDown, worldDrag, skip;
    };
    struct Case {
        const char* name;
        std::function<DelayedTask()> body;
        // Whether a screen lock is held while the events are tried. It overrides the step's own
        // filters and refuses even the skip button.
        bool lock;
        Verdicts expected;
    };
    // The argument of AllowWorld decides about drags: false lets a press on the world through but
    // no drag, true lets both through. AllowCameraControl gives the same verdicts as
    // AllowWorld(true).
    const Case cases[] = {
        // "Between two steps of a running tutorial every press, click and drag is blocked, on
        // buttons and on the world surface alike (the skip button is hidden then)."
        {"between two steps", [this] { return StepThenWait(step, [](ITutorialStep& s) { s.Finish(nullptr); }, 1); }, false,
         {false, false, false, false, false, true}},
        {"a step without filters", [this] { return StepBody(step, {}); }, false, {false, false, false, false, false, true}},
        // "A step with AllowUIObject(button, Click) passes Click events on that button and refuses
        // its Down events and every event on other objects."
        {"AllowUIObject(A, Click)",
         [this] { return StepBody(step, [this](ITutorialStep& s) { TutorialStepExtensions::AllowUIObject(s, t.a, E::Click); }); }, false,
         {false, true, false, false, false, true}},
        {"AllowUIChildren(screen, All)",
         [this] { return StepBody(step, [this](ITutorialStep& s) { TutorialStepExtensions::AllowUIChildren(s, t.screen, E::All); }); },
         false, {true, true, true, false, false, true}},
        {"AllowWorld(false)", [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::AllowWorld(s, false); }); },
         false, {false, false, false, true, false, true}},
        {"AllowWorld(true)", [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::AllowWorld(s, true); }); },
         false, {false, false, false, true, true, true}},
        {"AllowCameraControl()", [this] { return StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::AllowCameraControl(s); }); },
         false, {false, false, false, true, true, true}},
        // A completed step passes everything until the next frame processes it.
        {"a completed step", [this] { return StepThenWait(step, {}, 1); }, false, {true, true, true, true, true, true}},
        {"a screen lock", [this] { return StepBody(step, [this](ITutorialStep& s) { TutorialStepExtensions::AllowUIObject(s, t.a, E::All); }); },
         true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        korv::Task<Result> run = t.Start(c.body());
        // Gives a step that was finished in its setup time to be processed, so that the body has
        // reached its wait without a step.
        t.Frames(2);
        ASSERT_TRUE(t.layer->active()) << c.name;
        // Finishing here, with no frame before the verdicts are read, holds the test in the short
        // span where the step is complete but not yet processed. The case is picked by its label,
        // so renaming the label would drop this call.
        if (std::string(c.name) == "a completed step") step->Finish(nullptr);
        // The lock lasts as long as this pointer is held. In the other cases it is null and the
        // reset below does nothing.
        auto lock = c.lock ? ScreenController::LockScreen() : nullptr;
        const Verdicts got{t.Passes(*t.a, E::Down), t.Passes(*t.a, E::Click), t.Passes(*t.b, E::Click), t.Passes(World(), E::Down),
                           t.Passes(World(), E::Drag), t.Passes(*t.skip, E::Click)};
        EXPECT_EQ(got.aDown, c.expected.aDown) << c.name;
        EXPECT_EQ(got.aClick, c.expected.aClick) << c.name;
        EXPECT_EQ(got.bClick, c.expected.bClick) << c.name;
        EXPECT_EQ(got.worldDown, c.expected.worldDown) << c.name;
        EXPECT_EQ(got.worldDrag, c.expected.worldDrag) << c.name;
        EXPECT_EQ(got.skip, c.expected.skip) << c.name;
        // The filter alone would pass a click on the skip button here; it cannot be pressed
        // because the button is inactive.
        if (std::string(c.name) == "between two steps") {
            EXPECT_FALSE(t.skip->ActiveInHierarchy()) << c.name;
        }
        lock.reset();
        // Without this the next case's start would be refused, as this tutorial is still waiting.
        t.EndTutorials();
    }
}

TEST_F(TutorialSystemTest, ScriptedTapsReachOnlyWhatTheStepAllows) {
    (void)t.Start(StepBody(step, [this](ITutorialStep& s) { TutorialStepExtensions::AllowUIObject(s, t.a, InputEvent::DownAndClick); }));
    t.Frames(1);
    engine::host::testing::InputScript script(t.w.host());
    script.TapOn("Screen/A").Then().TapOn("Screen/B");
    script.Run();
    std::vector<std::string> shown;
    // The log can hold other lines too, so only presses and clicks are kept for the comparison.
    for (const std::string& line : t.log) {
        if (line.find("click") != std::string::npos || line.find("down") != std::string::npos) shown.push_back(line);
    }
    // The tap on A arrives as a press and a click, both allowed by DownAndClick. The tap on B
    // leaves no trace.
    EXPECT_EQ(shown, (std::vector<std::string>{"A down", "A click 1"}));
}

TEST_F(TutorialSystemTest, AnEventTheFirstFilterPassesIsNotShownToTheSecond) {
    // Each filter counts how often it is asked, which makes the order and the early stop visible.
    int askedA = 0, askedB = 0;
    (void)t.Start(StepBody(step, [&](ITutorialStep& s) {
        s.AddUiFilter([&](SceneObject* target, InputEvent) {
            ++askedA;
            return target == t.a;
        });
        s.AddUiFilter([&](SceneObject* target, InputEvent) {
            ++askedB;
            return target == t.b;
        });
    }));
    t.Frames(1);
    EXPECT_TRUE(t.Passes(*t.a, InputEvent::Click));
    EXPECT_EQ(askedB, 0);
    EXPECT_TRUE(t.Passes(*t.b, InputEvent::Click));
    EXPECT_FALSE(t.Passes(World(), InputEvent::Click));
    // Three events were tried and the first filter saw them all. The second saw two, the clicks on
    // B and on the world, because A's click had already passed.
    EXPECT_EQ(askedA, 3);
    EXPECT_EQ(askedB, 2);
}

// A tap handler of the world surface, for the world verdicts.
class Target final : public engine::core::Component, public IDefaultTapHandler {
public:
    // The answers in this class are plain constants: the test needs just an object whose address a
    // world filter can compare.
    std::shared_ptr<IGestureControl> GetOverrideTapGestureControl(engine::math::Vector2) override { return nullptr; }
    void TapInactive(engine::ui::PointerData*) override {}
    void Tap(engine::ui::PointerData*) override {}
    void LongTap(engine::ui::PointerData*) override {}
    std::int32_t tapPriority() const override { return 0; }
    engine::core::SceneObject& tapObject() const override { return Owner(); }
    bool spawned() const override { return true; }
};

TEST_F(TutorialSystemTest, WorldTapsPassOnlyTheStepsWorldFiltersAndTheCameraFollowsTheStep) {
    Target& target = t.w.table().Create("Tree").Add<Target>();
    WorldServices& world = WorldServices::Current();
    EXPECT_TRUE(world.tutorialLetsThrough(WorldEventType::Tap, target)) << "no tutorial";
    (void)t.Start(StepBody(step, [](ITutorialStep& s) { TutorialStepExtensions::AllowCameraControl(s); }));
    t.Frames(1);
    // Camera control and taps on world objects are separate permissions: the step lets the camera
    // move, yet without a world filter it refuses both kinds of tap.
    EXPECT_FALSE(world.tutorialLetsThrough(WorldEventType::Tap, target)) << "no world filter";
    EXPECT_FALSE(world.tutorialLetsThrough(WorldEventType::LongTap, target)) << "no world filter";
    EXPECT_TRUE(t.layer->allowCameraControl());
    EXPECT_TRUE(world.tutorialAllowsCameraControl());
    // Added to a step that is already waiting, and in force at once: no frame runs before the next
    // checks.
    step->AddWorldFilter([&](WorldEventType type, IDefaultTapHandler& tapped) { return type == WorldEventType::Tap && &tapped == &target; });
    EXPECT_TRUE(world.tutorialLetsThrough(WorldEventType::Tap, target));
    EXPECT_FALSE(world.tutorialLetsThrough(WorldEventType::LongTap, target));
    // The camera permission is withdrawn by the completion itself, before any frame, while the
    // tutorial as a whole still counts as active.
    step->Finish(nullptr);
    EXPECT_FALSE(t.layer->allowCameraControl()) << "falls back when the step ends";
    EXPECT_TRUE(world.tutorialActive());
}

// `frame` is taken by reference so that the body notes the number of the frame in which it
// resumes, not the one in which it was started.
DelayedTask CountedStep(std::shared_ptr<TutorialSystemStep>& out, std::function<bool()> condition, int& resumedAt, const int& frame) {
    auto step = TutorialSystemStep::Start();
    step->AddFinishCondition(std::move(condition));
    out = step;
    co_await *step;
    resumedAt = frame;
}

TEST_F(TutorialSystemTest, AConditionTrueInFrameNCompletesInNAndTheBodyResumesInNPlusOne) {
    int frame = 0, completedAt = -1, resumedAt = -1;
    (void)t.Start(CountedStep(step, [&] { return frame >= 3; }, resumedAt, frame));
    TutorialArrow* pointer = nullptr;
    step->AddArrow(t.a, pointer);
    // The loop counts in the outer `frame`, which the condition and the body both read. The
    // condition is false in frames 1 and 2 and true in 3, where the step completes; the body
    // resumes and writes its number in 4.
    for (frame = 1; frame <= 6; ++frame) {
        t.Frames(1);
        if (completedAt < 0 && step->IsCompleted()) completedAt = frame;
    }
    EXPECT_EQ(completedAt, 3);
    EXPECT_EQ(resumedAt, 4);
    EXPECT_FALSE(t.arrow->Owner().ActiveSelf()) << "the arrow goes with the step";
}

TEST_F(TutorialSystemTest, TimeoutsAbortOrGoOnAndAnOverlappingStepAborts) {
    struct Case {
        const char* name;
        std::function<DelayedTask()> body;
        Result result;
        const char* logged;
    };
    const Case cases[] = {
        {"Timeout(3, true)", [this] { return StepBody(step, [](ITutorialStep& s) { s.Timeout(3, true); }); }, Result::Failed,
         "Tutorial aborted: Tutorial step timeout"},
        {"Timeout(3, false)", [this] { return StepBody(step, [](ITutorialStep& s) { s.Timeout(3, false); }); }, Result::Finished,
         "Exiting tutorial"},
        {"a second step while one waits", [] { return OverlapBody(); }, Result::Failed,
         "Tutorial aborted: Another tutorial step is currently active"},
    };
    for (const Case& c : cases) {
        korv::Task<Result> run = t.Start(c.body());
        t.Frames(170);
        // The overlapping step fails without waiting, so it is exempt. The two time-out cases must
        // still be running after 170 frames, just short of their 3 seconds.
        EXPECT_FALSE(run.IsCompleted() && std::string(c.name) != "a second step while one waits") << c.name << ": not before 3 s";
        EXPECT_EQ(t.w.Run(run, 60), c.result) << c.name;
        EXPECT_TRUE(t.w.Logged(c.logged)) << c.name;
    }
}

TEST_F(TutorialSystemTest, AFiringTimeoutOfAStepGoneChangesNothing) {
    (void)t.Start(StepBody(step, [](ITutorialStep& s) { s.Timeout(1, true); }));
    t.Frames(1);
    step->Finish(nullptr);
    t.Frames(2);
    // With the fixture's pointer released, nothing may keep the finished step alive, and that
    // includes its pending time-out.
    std::weak_ptr<TutorialSystemStep> gone = step;
    step.reset();
    EXPECT_TRUE(gone.expired());
    // Runs past the one-second time-out, which now fires for a step that no longer exists and must
    // not abort the tutorial.
    t.Frames(90);
    EXPECT_FALSE(t.w.Logged("Tutorial step timeout"));
}

// Adds nothing to its base; it is a type of its own so that lookups by screen type find this
// screen and no other.
class HeldScreen : public UIScreen<> {};

DelayedTask WaitForClose(std::shared_ptr<TutorialSystemStep>& out, std::optional<bool>& answer) {
    auto step = TutorialSystemStep::Start();
    out = step;
    // The 2 is the time-out in seconds. True means that the screen is not open, false that the
    // time ran out first. The step is finished after the answer so that the body can end.
    answer = co_await step->WaitForScreenClose<HeldScreen>(2);
    step->Finish(nullptr);
    co_await *step;
}

TEST_F(TutorialSystemTest, WaitForScreenCloseAnswersAtOnceWithoutTheScreenAndFalseAfterItsTimeout) {
    std::optional<bool> answer;
    (void)t.Start(WaitForClose(step, answer));
    // The answer is there without a single frame, so the wait does not suspend for long enough to
    // be noticed when no such screen is open.
    EXPECT_EQ(answer, std::optional<bool>(true)) << "no such screen";
    t.EndTutorials();

    SceneObject& object = t.w.table().Create("Held screen");
    object.Add<engine::ui::UiRect>();
    HeldScreen& held = object.Add<HeldScreen>();
    t.controller->Push(held, std::function<void(HeldScreen&)>());
    // The push takes some frames; the check below makes sure that the screen is on top before the
    // wait begins.
    t.Frames(5);
    ASSERT_EQ(t.controller->GetTopScreen<HeldScreen>(), &held);
    // Clears the true from the first half, which would otherwise count as an early answer.
    answer.reset();
    (void)t.Start(WaitForClose(step, answer));
    // 110 frames stop short of the two seconds and the next 15 carry the wait past them.
    t.Frames(110);
    EXPECT_FALSE(answer.has_value()) << "still on top before 2 s";
    t.Frames(15);
    EXPECT_EQ(answer, std::optional<bool>(false)) << "the time-out passed first";
}

TEST_F(TutorialSystemTest, TheSkipButtonShowsAfterOneStepsWaitUnlessSuppressed) {
    struct Case {
        const char* name;
        bool cheats;
        bool suppress;
        float shownAfter;  // 0: never
    };
    const Case cases[] = {{"a normal build", false, false, 20}, {"a cheat build", true, false, 1}, {"suppressed", false, true, 0}};
    for (const Case& c : cases) {
        // This flag is static and shared by the whole test program. It is set before the start, so
        // that the tutorial runs under it, and put back after the loop so that later tests get the
        // normal waiting time.
        korv::BuildVersion::Cheats = c.cheats;
        (void)t.Start(StepBody(step, {}));
        if (c.suppress) t.layer->SuppressSkipForThisTutorial(true);
        // Stops half a second before the button is due: 19.5 s or 195 frames in a normal build,
        // 0.5 s or 5 frames with cheats. The suppressed case runs 30 s, well past the normal 20.
        // The ten frames that follow add one second and so cross the due time.
        const float before = c.shownAfter > 0 ? c.shownAfter - 0.5f : 30;
        t.Frames(static_cast<int>(before * 10), 0.1f);
        EXPECT_FALSE(t.skip->ActiveSelf()) << c.name << " before";
        t.Frames(10, 0.1f);
        EXPECT_EQ(t.skip->ActiveSelf(), c.shownAfter > 0) << c.name << " after";
        step->Finish(nullptr);
        t.Frames(1);
        EXPECT_FALSE(t.skip->ActiveSelf()) << c.name << ": hidden at deactivation";
        t.EndTutorials();
    }
    korv::BuildVersion::Cheats = false;
}

TEST_F(TutorialSystemTest, TwoArrowsInOneStepUseTheOwnArrowAndOneCopyTheCopyGoesWithTheStep) {
    TutorialArrow* first = nullptr;
    TutorialArrow* second = nullptr;
    (void)t.Start(StepBody(step, [&](ITutorialStep& s) { s.AddArrow(t.a, first).AddArrow(t.b, second); }));
    // The first request takes the layer's own arrow. That one is then in use, so the second
    // request gets a copy, which the layer keeps in its extra objects.
    t.Frames(2);
    EXPECT_EQ(first, t.arrow);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, t.arrow);
    ASSERT_EQ(t.layer->extraObjects().size(), 1u);
    // This reference does not keep the object alive and yields null once it is destroyed, so it
    // can be checked after the step has gone.
    const engine::core::ObjectRef<SceneObject> copy = t.layer->extraObjects().front();
    // The layer reports the target of its own arrow, not that of the copy.
    EXPECT_EQ(t.layer->arrowTarget(), t.a);
    step->Finish(nullptr);
    t.Frames(2);
    EXPECT_EQ(copy.Get(), nullptr) << "destroyed";
    EXPECT_FALSE(t.arrow->Owner().ActiveSelf()) << "hidden";
    EXPECT_EQ(t.layer->arrowTarget(), nullptr);
}

TEST_F(TutorialSystemTest, TextsAtTheRightAnchorsUseTheRightBoxAndThomasSpeaksForNobody) {
    auto thomas = configs::testing::MakeItem<configs::CharacterData>(0x71, "Thomas");
    thomas->icon = std::make_shared<Icon>(korv::Guid::Parse("0123456789abcdef0123456789abcdef"));
    auto global = configs::testing::MakeItem<configs::GlobalConfigs>(0x70, "Global");
    global->thomas = thomas;
    // The world's own two entries are passed along with the new ones, so that the reloaded set
    // still holds them.
    t.w.configs->Reload({t.w.home, t.w.lagoon, thomas, global});
    std::vector<std::string> asked;
    // Records each icon asked for and returns no texture, as the test cares about the name and not
    // the picture.
    GuiServices::Current().icon = [&](const std::string& name) -> const engine::render::Texture* {
        asked.push_back(name);
        return nullptr;
    };
    (void)t.Start(StepBody(step, {}));
    t.Frames(1);
    // Anchors run row by row in threes, so the remainder by 3 is the column; 2, 5 and 8 are the
    // right-hand ones.
    for (const int anchor : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        TutorialText* box = t.layer->CreateText(nullptr, "Hello", anchor, false);
        // A text may land in the layer's own right box or in a copy of it. The copy is a different
        // object, so it is recognised by its owner's name.
        EXPECT_EQ(box == t.right || (box != t.left && box->Owner().name == "Text right"), anchor % 3 == 2) << anchor;
    }
    // No speaker was given for any of the nine texts, and each of them asks for an icon once; the
    // first request is for Thomas's.
    EXPECT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked.front(), thomas->icon->guid());
    EXPECT_TRUE(t.layer->textActive());
}

TEST_F(TutorialSystemTest, ALayerDestroyedUnderARunningTutorialEndsItsBody) {
    korv::Task<Result> run = t.Start(StepBody(step, {}));
    t.Frames(1);
    // The frames after this call let the system notice the loss and end the body as an abort; the
    // exit test below covers the case where no such frame comes.
    t.layer->Owner().Table().Destroy(&t.layer->Owner());
    t.Frames(3);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Tutorial layer destroyed"));
    EXPECT_EQ(t.module->filter(), nullptr);
    EXPECT_EQ(TutorialSystem::Instance(), nullptr);
}

// A body holding `held` while it waits for one step, or for `seconds` with no step current.
DelayedTask HoldingBody(std::shared_ptr<TutorialSystemStep>& out, std::shared_ptr<int> held, bool withStep) {
    // `held` is a parameter taken by value, so it lives in the coroutine's own state and is
    // released when that state is destroyed, whether or not the body ran to its end.
    if (withStep) {
        auto current = TutorialSystemStep::Start();
        out = current;
        co_await *current;
    } else {
        co_await Await::GetAwaiter(30.0f);
    }
    ++*held;
}

// When the layer goes and no frame follows (the run ends), the waiting tutorial's flow is
// destroyed with the dropped frame action: nothing it holds stays behind, on a step or between
// steps.
class TutorialSystemExitTest : public TutorialSystemTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialSystemExitTest, ALayerDestroyedWithNoFrameAfterItFreesTheWaitingTutorial) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    // Moving the pointer in leaves the waiting body as its one owner, so the weak pointer tells
    // exactly whether the body still exists.
    korv::Task<Result> run = t.Start(HoldingBody(step, std::move(held), GetParam()));
    t.Frames(1);
    ASSERT_FALSE(watch.expired());
    // Destroys the layer within the call, unlike the deferred Destroy, so no frame comes between
    // the loss and the clean-up below.
    t.layer->Owner().Table().DestroyNow(&t.layer->Owner());
    // The test's own hold on the step must go too, since it could keep alive what the step holds.
    // Clearing the schedules then drops the frame action through which the body would have gone
    // on.
    step.reset();
    FrameSchedule::Get().ClearAllSchedules();
    EXPECT_TRUE(watch.expired());
    t.Frames(2);
    EXPECT_FALSE(run.IsCompleted()) << "a destroyed flow never resumes";
}

// True waits on a step and false on a plain timer, so both places where a body can be suspended
// are covered.
INSTANTIATE_TEST_SUITE_P(Waits, TutorialSystemExitTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnAStep" : "BetweenSteps"; });

// A main screen, over which the popup queue may show popups.
class OpenScreen : public UIScreen<>, public IMainScreen {
public:
    // The popup queue asks its sources only over a main screen that permits it, so this has to be
    // true for the test to see any requests.
    bool safeToPushAutoScreen() const override { return true; }
    engine::core::SceneObject* bannerContainer() override { return nullptr; }
};

// A popup source that counts the queue's asks and has nothing to show.
class CountingPopup final : public IShowLaterScreen {
public:
    int asks = 0;
    korv::Task<void> ShowScreen() override {
        ++asks;
        return {};
    }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Tutorial); }
};

// The unreachable co_return makes this a coroutine, so the exception is stored in the returned
// task. Without it the throw would leave the call itself and test a different path.
korv::Task<void> FailingFinish() {
    throw std::runtime_error("finish failed");
    co_return;
}

// The queue opened nothing while the tutorial ran; it is asked again when the tutorial ends, also
// when the finish callback fails (nothing else would ask it).
TEST_F(TutorialSystemTest, ThePopupQueueIsAskedAgainAfterATutorialAlsoWhenTheFinishCallbackFails) {
    SceneObject& object = t.w.table().Create("Open screen");
    object.Add<engine::ui::UiRect>();
    t.controller->Push(object.Add<OpenScreen>(), std::function<void(OpenScreen&)>());
    t.Frames(5);
    const auto popup = std::make_shared<CountingPopup>();
    AutoScreens::RegisterTempAutoScreen(popup);
    t.Frames(2);
    ASSERT_GT(popup->asks, 0) << "the queue asks its sources over this screen";
    for (const bool fails : {false, true}) {
        korv::Task<Result> run = TutorialSystem::StartTutorial(
            StepBody(step, {}), [fails](Result) { return fails ? FailingFinish() : korv::Task<void>::Completed(); });
        t.Frames(3);
        // Reset while the tutorial is running, so that the count covers what happens from the
        // finish on; exactly one new request is expected.
        popup->asks = 0;
        step->Finish(nullptr);
        t.Frames(3);
        ASSERT_TRUE(run.IsCompleted()) << fails;
        EXPECT_EQ(popup->asks, 1) << fails;
        if (fails) {
            // The body itself finished, but the callback's exception becomes the outcome of the
            // run and surfaces when the result is read.
            EXPECT_THROW(run.GetResult(), std::runtime_error);
        } else {
            EXPECT_EQ(run.GetResult(), Result::Finished);
        }
    }
    // Registration goes through static functions and not through the fixture, so the source has to
    // be removed by hand.
    AutoScreens::UnregisterTempAutoScreen(popup);
}

TEST_F(TutorialSystemTest, PressingTheSkipButtonSkipsTheTutorial) {
    // With cheats on the skip button appears after one second rather than twenty, and the 70
    // frames are enough for that. The flag is put back before the assertion, which could leave the
    // test early.
    korv::BuildVersion::Cheats = true;
    korv::Task<Result> run = t.Start(StepBody(step, {}), "X");
    t.Frames(70);
    korv::BuildVersion::Cheats = false;
    ASSERT_TRUE(t.skip->ActiveInHierarchy());
    engine::host::testing::InputScript script(t.w.host());
    script.TapOn("Tutorial/Skip");
    script.Run();
    EXPECT_EQ(t.w.Run(run, 10), Result::Skipped);
    // The press takes the same route as a skip from inside a step: one report under the scenario
    // with code 0.
    EXPECT_EQ(t.AbortEvents(), (std::vector<std::pair<std::string, float>>{{"X", 0}}));
}

TEST_F(TutorialSystemTest, OnlyTheSharedFilterItselfAllowsEverything) {
    struct Case {
        const char* name;
        std::function<void(ITutorialStep&)> setup;
        bool everything;
    };
    // What counts is the identity of the filter and that it stands alone. A lambda that also
    // returns true for everything does not qualify, nor does the shared filter once another is
    // added beside it.
    const Case cases[] = {
        {"the shared filter", [](ITutorialStep& s) { s.AddUiFilter(TutorialSharedFilters::allowEverythingUI); }, true},
        {"a filter that passes all the same", [](ITutorialStep& s) { s.AddUiFilter([](SceneObject*, InputEvent) { return true; }); },
         false},
        {"the shared filter and another",
         [](ITutorialStep& s) { s.AddUiFilter(TutorialSharedFilters::allowEverythingUI).AddUiFilter(TutorialStepExtensions::CameraControlFilter()); },
         false},
        {"no filter", {}, false},
    };
    for (const Case& c : cases) {
        (void)t.Start(StepBody(step, c.setup));
        t.Frames(1);
        EXPECT_EQ(step->IsAllowEverything(), c.everything) << c.name;
        t.EndTutorials();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
