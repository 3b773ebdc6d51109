/*
 * Steps FrameSchedule frame by frame on a clock the tests move by hand and compares the trace its
 * callbacks leave. Callbacks made by Record push their name into one shared vector, so an
 * expectation checks both what ran and in which order. The kinds of work in kLoneWork go through
 * two fixtures, one that calls the step directly and one that skips it while a gate sleeps. Other
 * tests change the schedule from inside a running step, throw from callbacks, quit, or enter from
 * another thread.
 */
#include "client/kernel/frame_schedule.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/kernel/global_scripts.h"
#include "client/kernel/main_thread_queue.h"
#include "shared/runtime/client_profile.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};

class FrameScheduleTest : public testing::KernelTest {
protected:
    // Each call builds a new closure that owns its name. A test that has to refer to the same
    // callback again keeps the Action in a variable, since another Record closure is not taken as
    // equal.
    Action Record(std::string name) {
        return [this, name] { trace.push_back(name); };
    }
    std::vector<std::string> trace;
};

TEST_F(FrameScheduleTest, OneStepRunsEachKindInItsOrder) {
    UseClientProfile(1000);
    Frame();  // takes the first second
    auto& s = schedule();
    s.realTimeSchedule.Schedule(Record("engine 0.5"), 0.5f);
    s.realTimeSchedule.Schedule(Record("engine first"), 0.2f);
    s.realTimeSchedule.Schedule(Record("engine second"), 0.2f);
    s.realTimeSchedule.Schedule(Record("engine later"), 100.0f);
    s.gameTimeSchedule.Schedule(Record("game"), korv::Timestamp(1001));
    s.gameTimeSchedule.Schedule(Record("game later"), korv::Timestamp(1002));
    s.AddTimestampChange(Record("second"));
    s.OnUpdate.Add(Record("update"));
    s.SetTweenHook(Record("tweens"));
    s.ScheduleNextFrame(Record("queued"));
    // Second 1001 makes the first game entry due and leaves the one for 1002; one engine second
    // passes 0.2 and 0.5 but not 100. The two entries at 0.2 run in reverse order of registration,
    // so "engine second" precedes "engine first".
    SetGameTime(1001);
    Frame(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"queued", "engine second", "engine first", "engine 0.5", "game", "second",
                                               "update", "tweens"}));
    trace.clear();
    Frame(1.0f);  // same game second: no listener, nothing due
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "tweens"}));
}

// Without a current profile neither the game entry nor the per-second listener runs, and both are
// kept. The first frame at 1000 then runs the entry for 5, long overdue, and counts as a new
// second for the listener.
TEST_F(FrameScheduleTest, GameTimeWaitsForAClientProfile) {
    auto& s = schedule();
    s.gameTimeSchedule.Schedule(Record("game"), korv::Timestamp(5));
    s.AddTimestampChange(Record("second"));
    Frame();
    Frame();
    EXPECT_TRUE(trace.empty());
    UseClientProfile(1000);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"game", "second"}));
}

// A frame with only one kind of work runs that work: the step passes over a frame only when
// it has none of them.
struct LoneWork {
    const char* name;
    // The work needs a current client profile (the per-second listeners, game time).
    bool clientProfile;
    // A plain function pointer, so the lambdas in the table must not capture; what they need comes
    // in as arguments.
    void (*setUp)(FrameSchedule& s, Action record);
    friend void PrintTo(const LoneWork& work, std::ostream* out) { *out << work.name; }
};

class FrameScheduleLoneWorkTest : public FrameScheduleTest, public ::testing::WithParamInterface<LoneWork> {};

TEST_P(FrameScheduleLoneWorkTest, RunsInTheNextFrame) {
    Frame();  // an idle frame first
    if (GetParam().clientProfile) UseClientProfile(1000);
    // The case's name is also the traced text, so the whole trace must equal that one name. The
    // frame of 1.0 s below carries the engine entry at 0.5 past its time.
    GetParam().setUp(schedule(), Record(GetParam().name));
    Frame(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{GetParam().name}));
}

// Each kind of work on its own.
const LoneWork kLoneWork[] = {
    {"queued", false, [](FrameSchedule& s, Action a) { s.ScheduleNextFrame(a); }},
    {"unique", false, [](FrameSchedule& s, Action a) { s.ScheduleNextFrameUnique(a); }},
    {"engine", false, [](FrameSchedule& s, Action a) { s.realTimeSchedule.Schedule(a, 0.5f); }},
    {"update", false, [](FrameSchedule& s, Action a) { s.OnUpdate.Add(a); }},
    {"tweens", false, [](FrameSchedule& s, Action a) { s.SetTweenHook(a); }},
    {"second", true, [](FrameSchedule& s, Action a) { s.AddTimestampChange(a); }},
    {"game", true, [](FrameSchedule& s, Action a) { s.gameTimeSchedule.Schedule(a, korv::Timestamp(1000)); }},
};

// GoogleTest builds the test name from this, so the names in the table must be unique and free of
// spaces and punctuation.
std::string LoneWorkName(const ::testing::TestParamInfo<LoneWork>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(EachKind, FrameScheduleLoneWorkTest, ::testing::ValuesIn(kLoneWork), LoneWorkName);

// A gate that records whether the host would call the frame step.
struct FakeFrameStepGate final : IFrameStepGate {
    void Wake() override { awake = true; }
    void Sleep() override { awake = false; }
    bool awake = true;
};

// The scheduler behind a gate, as a host runs it: HostFrame calls the step only while it is awake.
class FrameScheduleSleepingStepTest : public FrameScheduleTest {
protected:
    void SetUp() override {
        FrameScheduleTest::SetUp();
        Engine::SetFrameStepGate(gate);
    }
    void HostFrame(float seconds = 1.0f / 60) {
        if (gate->awake) {
            Frame(seconds);
        } else {
            // Time goes on while the step is skipped, so work added later meets a clock that has
            // moved.
            clock->now += seconds;
        }
    }
    std::shared_ptr<FakeFrameStepGate> gate = std::make_shared<FakeFrameStepGate>();
};

class FrameScheduleSleepingLoneWorkTest : public FrameScheduleSleepingStepTest,
                                          public ::testing::WithParamInterface<LoneWork> {};

TEST_P(FrameScheduleSleepingLoneWorkTest, WorkAddedWhileItSleepsRunsInTheNextFrame) {
    HostFrame();
    ASSERT_FALSE(gate->awake) << "an idle step sleeps";
    HostFrame();
    if (GetParam().clientProfile) UseClientProfile(1000);
    GetParam().setUp(schedule(), Record(GetParam().name));
    // Checked before the next host frame, because a sleeping host makes no call in which the
    // scheduler could notice new work by itself.
    EXPECT_TRUE(gate->awake);
    HostFrame(1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{GetParam().name}));
}

INSTANTIATE_TEST_SUITE_P(EachKind, FrameScheduleSleepingLoneWorkTest, ::testing::ValuesIn(kLoneWork), LoneWorkName);

TEST_F(FrameScheduleSleepingStepTest, AProfileMadeCurrentOnTheMainThreadWakesIt) {
    schedule().gameTimeSchedule.Schedule(Record("game"), korv::Timestamp(5));
    HostFrame();
    ASSERT_FALSE(gate->awake) << "game time waits for a profile, so the step sleeps";

    // Another thread's current profile is its own: the main thread's step stays asleep.
    korv::ClientProfile other;
    std::thread([&other] {
        other.SetAsGlobal();
        korv::Profile::SetCurrent(nullptr);
    }).join();
    EXPECT_FALSE(gate->awake);

    UseClientProfile(1000);
    EXPECT_TRUE(gate->awake);
    HostFrame();
    EXPECT_EQ(trace, std::vector<std::string>{"game"});
    // The profile's clock advances each frame, so the step stays awake while it is current.
    SetGameTime(1004);
    HostFrame();
    EXPECT_TRUE(gate->awake);
    EXPECT_EQ(GameTime(), 1004);
    // Without a current profile there is no game clock left to follow, so the next frame finds
    // nothing to do and lets the gate sleep.
    korv::Profile::SetCurrent(nullptr);
    HostFrame();
    EXPECT_FALSE(gate->awake);
}

TEST_F(FrameScheduleSleepingStepTest, AnIdleTweenHookIsSkippedAndLetsTheStepSleep) {
    auto& s = schedule();
    const Action tweens = Record("tweens");
    s.SetTweenHook(tweens);
    HostFrame();
    ASSERT_EQ(trace, std::vector<std::string>{"tweens"}) << "a hook just set is busy";
    // The hook stays set while idle: the two frames below add nothing to the trace, yet a later
    // busy report is enough to have it called again without another SetTweenHook.
    s.SetTweenHookIdle(tweens, true);
    HostFrame();
    HostFrame();
    EXPECT_FALSE(gate->awake);
    EXPECT_EQ(trace, std::vector<std::string>{"tweens"});
    // Only the hook that is set can be reported busy; another callback's report changes nothing.
    s.SetTweenHookIdle(Record("other"), false);
    EXPECT_FALSE(gate->awake);
    s.SetTweenHookIdle(tweens, false);
    EXPECT_TRUE(gate->awake);
    HostFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"tweens", "tweens"}));
    // An idle hook is not called while other work runs, and setting it again makes it busy.
    s.SetTweenHookIdle(tweens, true);
    s.ScheduleNextFrame(Record("queued"));
    HostFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"tweens", "tweens", "queued"}));
    s.SetTweenHook(tweens);
    HostFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"tweens", "tweens", "queued", "tweens"}));
}

TEST_F(FrameScheduleSleepingStepTest, ANewSchedulerWakesAStepAnEarlierOneLeftAsleep) {
    HostFrame();
    ASSERT_FALSE(gate->awake);
    // The gate is still asleep from the scheduler destroyed here. If the new one took it for awake
    // and left out the Wake call, its queued work would wait for a step the host does not run.
    GlobalScripts::Destroy();
    schedule().ScheduleNextFrame(Record("queued"));
    EXPECT_TRUE(gate->awake);
    HostFrame();
    EXPECT_EQ(trace, std::vector<std::string>{"queued"});
}

TEST_F(FrameScheduleTest, AnActionQueuingItselfRunsInTheNextFrame) {
    int runs = 0;
    // Declared before it is assigned because the lambda queues this very variable. The slot it
    // adds belongs to the next step; if the running step took it up, the first Frame would never
    // end.
    Action self;
    self = [&] {
        ++runs;
        schedule().ScheduleNextFrame(self);
    };
    schedule().ScheduleNextFrame(self);
    Frame();
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 2);
}

// Bound methods and callables that own their state, queued in turns past several growths of the
// frame list, one of them queuing more while the step runs (the list grows under the step): each
// runs once, in queue order, what was queued meanwhile in the next step, and a callable's state
// lives until its slot is dropped.
TEST_F(FrameScheduleTest, MixedEntriesKeepTheirOrderAndStateAcrossGrowth) {
    struct Named {
        std::vector<std::string>* trace;
        std::string name;
        void Run() { trace->push_back(name); }
    };
    std::vector<Named> bound;
    // Action::Of is given a pointer to an element, so the vector must not reallocate. The even
    // numbers below 40 add 20 elements, which the reserved room holds.
    bound.reserve(40);
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (int i = 0; i < 40; ++i) {
        const std::string name = std::to_string(i);
        first.push_back(name);
        if (i % 2 == 0) {
            bound.push_back({&trace, name});
            schedule().ScheduleNextFrame(Action::Of<&Named::Run>(&bound.back()));
        } else if (i == 7) {
            // Entry 7 adds twenty slots while it is itself running. It reads state again for each
            // new name, so its closure must stay whole when the list moves to larger storage.
            schedule().ScheduleNextFrame([this, name, state = std::make_shared<std::string>("late ")] {
                trace.push_back(name);
                for (int k = 0; k < 20; ++k) schedule().ScheduleNextFrame(Record(*state + std::to_string(k)));
            });
        } else {
            schedule().ScheduleNextFrame([this, state = std::make_shared<std::string>(name)] { trace.push_back(*state); });
        }
    }
    for (int k = 0; k < 20; ++k) second.push_back("late " + std::to_string(k));
    Frame();
    EXPECT_EQ(trace, first);
    trace.clear();
    Frame();
    EXPECT_EQ(trace, second);
    EXPECT_TRUE(schedule().currentFrameActions().empty());
}

// Slots are compared by object and method: the second Hit on b is refused by the unique call,
// while Other on b is taken, which makes four slots. Slot 0 is then emptied, so a is hit once,
// through slot 1.
TEST_F(FrameScheduleTest, CallbacksOfOneMethodOnOneObjectAreEqual) {
    Counter a, b;
    auto& s = schedule();
    s.ScheduleNextFrame(Action::Of<&Counter::Hit>(&a));
    s.ScheduleNextFrame(Action::Of<&Counter::Hit>(&a));
    s.ScheduleNextFrame(Action::Of<&Counter::Hit>(&b));
    s.ScheduleNextFrameUnique(Action::Of<&Counter::Hit>(&b));
    s.ScheduleNextFrameUnique(Action::Of<&Counter::Other>(&b));
    // Only the first of the two slots of a is emptied; the list keeps its length.
    s.UnscheduleNextFrame(Action::Of<&Counter::Hit>(&a));
    EXPECT_EQ(s.currentFrameActions().size(), 4u);
    EXPECT_FALSE(s.currentFrameActions()[0]);
    Frame();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);
    EXPECT_TRUE(s.currentFrameActions().empty());

    s.realTimeSchedule.Schedule(Action::Of<&Counter::Hit>(&a), 100.0f);
    s.realTimeSchedule.Schedule(Action::Of<&Counter::Hit>(&a), 200.0f);
    // One of the two equal entries is removed, here the one at 200, and 100 remains.
    s.realTimeSchedule.Unschedule(Action::Of<&Counter::Hit>(&a));
    EXPECT_EQ(s.realTimeSchedule.times(), std::vector<float>{100.0f});
}

TEST_F(FrameScheduleTest, UniqueQueuesARunningActionAgainForTheNextStep) {
    Counter counter;
    const Action hit = Action::Of<&Counter::Hit>(&counter);
    // When this runs, hit still waits in the next slot of the same step. The unique check does not
    // count that slot, so hits goes to 1 and then 2; if it did, the second run would be lost.
    schedule().ScheduleNextFrame([&] { schedule().ScheduleNextFrameUnique(hit); });
    schedule().ScheduleNextFrame(hit);
    Frame();
    EXPECT_EQ(counter.hits, 1);
    Frame();
    EXPECT_EQ(counter.hits, 2);
}

TEST_F(FrameScheduleTest, AThrowingEntryIsLoggedAndTheStepGoesOn) {
    schedule().ScheduleNextFrame([] { throw std::runtime_error("entry failed"); });
    schedule().ScheduleNextFrame(Record("after"));
    // Queued entries are guarded one by one, so "after" runs behind a failed one. OnUpdate ends at
    // its first failure, which keeps "second update" out of the trace.
    schedule().OnUpdate.Add([] { throw std::runtime_error("update failed"); });
    schedule().OnUpdate.Add(Record("second update"));
    schedule().SetTweenHook([] { throw std::runtime_error("tween failed"); });
    Frame();
    EXPECT_EQ(trace, std::vector<std::string>{"after"});
    EXPECT_TRUE(logger->Contains("entry failed"));
    EXPECT_TRUE(logger->Contains("update failed"));
    EXPECT_TRUE(schedule().currentFrameActions().empty());
}

TEST_F(FrameScheduleTest, AnActionMayUnscheduleItselfWhileItRuns) {
    int runs = 0;
    Action self;
    self = [&] {
        ++runs;
        // The step must hold the closure for the length of the call: with its slot emptied and
        // self cleared, the lambda would otherwise be destroyed while its body runs.
        schedule().UnscheduleNextFrame(self);
        self = Action{};  // the only other owner lets go too
    };
    schedule().ScheduleNextFrame(self);
    Frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameScheduleTest, AClearInsideAStepLetsTheStepFinish) {
    auto& s = schedule();
    s.OnApplicationClose.Add(Record("close"));
    s.AddTimestampChange(Record("second"));
    s.realTimeSchedule.Schedule(Record("engine"), 50.0f);
    s.gameTimeSchedule.Schedule(Record("game"), korv::Timestamp::Never);
    // What is scheduled after the clear but within the same step is dropped too, even the engine
    // entry at 0.0. Slots that were already part of the running step still run.
    s.ScheduleNextFrame([&] {
        s.ClearAllSchedules();
        s.ScheduleNextFrame(Record("scheduled after the clear"));
        s.realTimeSchedule.Schedule(Record("engine after the clear"), 0.0f);
    });
    s.ScheduleNextFrame(Record("rest of the step"));
    s.OnUpdate.Add(Record("update"));
    s.SetTweenHook(Record("tweens"));
    Frame();
    // OnUpdate lost its subscribers to the clear; the tween hook still ran.
    EXPECT_EQ(trace, (std::vector<std::string>{"rest of the step", "tweens"}));
    EXPECT_TRUE(s.currentFrameActions().empty());
    EXPECT_EQ(s.realTimeSchedule.size(), 0u);
    EXPECT_EQ(s.gameTimeSchedule.size(), 0u);
    trace.clear();
    UseClientProfile(1000);
    Frame();
    // The per-second listener was cleared, so the frame with a profile adds just the tweens. The
    // tween hook and the OnApplicationClose subscriber outlive ClearAllSchedules.
    s.OnApplicationQuit();
    EXPECT_EQ(trace, (std::vector<std::string>{"tweens", "close"}));
}

TEST_F(FrameScheduleTest, QuitPausesSavesThenCloses) {
    auto& s = schedule();
    s.OnPause.Add([&](bool paused) { trace.push_back(paused ? "pause true" : "pause false"); });
    // Unlike in OnUpdate, a failing subscriber here does not stop those after it, and quitting
    // goes on to the save and the close.
    s.OnPause.Add([](bool) { throw std::runtime_error("pause subscriber failed"); });
    s.OnPause.Add([&](bool) { trace.push_back("pause after failure"); });
    s.localStorageSave = Record("save");
    s.OnApplicationClose.Add(Record("close"));
    clock->realtime = 12.5f;
    s.OnApplicationQuit();
    EXPECT_EQ(trace, (std::vector<std::string>{"pause true", "pause after failure", "save", "close"}));
    EXPECT_EQ(s.lastPause(), 12.5f);
    EXPECT_TRUE(logger->Contains("pause subscriber failed"));
    trace.clear();
    s.FakePause(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"pause false", "pause after failure"}));
}

TEST_F(FrameScheduleTest, MainThreadEntries) {
    auto queue = std::make_shared<MainThreadQueue>();
    Engine::SetMainThreadContext(queue);
    GlobalScripts::Destroy();
    int runs = 0;
    FrameSchedule::ExecuteInMainThread(Action{});
    FrameSchedule::ExecuteInMainThread([&] { ++runs; });
    EXPECT_EQ(runs, 1);  // at once on the main thread

    // A non-null marker that is not dereferenced, so the null found after the join must have come
    // from Instance.
    FrameSchedule* seenOffThread = reinterpret_cast<FrameSchedule*>(1);
    std::thread([&] {
        seenOffThread = FrameSchedule::Instance();
        FrameSchedule::ExecuteInMainThread([&] { ++runs; });
        // The argument travels as std::any holding an int, and any_cast needs that exact type. The
        // count stays at 1 until the drain, which brings it to 1 + 1 + 10 = 12.
        FrameSchedule::ExecuteInMainThread([&](std::any data) { runs += std::any_cast<int>(data); }, 10);
    }).join();
    EXPECT_EQ(seenOffThread, nullptr);  // never created off the main thread
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue->Drain(), 2u);
    EXPECT_EQ(runs, 12);
}

}  // namespace
}  // namespace tamrows::client
