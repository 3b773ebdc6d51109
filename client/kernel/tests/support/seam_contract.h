/*
 * Drives kernel classes through the seams a rig installs and checks what they do frame by frame. A
 * test sets up work, steps the rig with Frame and compares counts or traces, mostly in steps of
 * 0.25 seconds, which binary floats hold exactly, so the expected frame numbers are exact too.
 * Much of what is touched is reached through static calls (the frame schedule, local storage, the
 * current profile, the device platform), so several tests put back what they set before their
 * locals go away. A test has to be both defined and named in the registration at the end.
 */
#pragma once

// The behaviour the kernel relies on from its engine seams, as one typed test suite that runs over
// any rig: the kernel's fakes (client/kernel/tests/seam_contract_test.cpp) and the engine's
// adapters (client/engine_bridge/tests/seam_contract_test.cpp). A rig is default-constructible
// and installs the seams for its life (clock, main-thread context, folders with the built-in
// resource "Contract/Greeting" holding "hello", global routine host, random value, the frame
// schedule on this thread as main thread, a framework logger that writes into the log seam), and
// offers:
//   void Frame(float seconds)  one frame `seconds` after the last: the posted work, the platform
//                              events given since the last frame, the kernel's frame step, then
//                              the routines
//   void Pause(bool paused), void Quit()  a platform event delivered by the next Frame
// The rig's framework logger writes through the log seam as pre-initialisation's does (a
// LogCollectorLogger over the engine log's writer), and the support log's engine log is installed.
//   void Seed(std::uint64_t)   restarts the global random sequence
//   IPreferences& Preferences()
//   korv::Subscription SubscribeLog(handler)  the log seam's threaded callback
//   std::shared_ptr<IDevicePlatform> DevicePlatform()  the device facts seam

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/kernel/await.h"
#include "client/kernel/delayed_task.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/preferences.h"
#include "client/kernel/routine.h"
#include "client/kernel/tests/support/support_log_records.h"
#include "client/kernel/timer.h"
#include "client/kernel/user_device_info.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {

// GoogleTest builds a new fixture for each test, so each one starts with a newly constructed rig.
// The base class depends on the template parameter, which is why the tests reach the rig as
// `this->rig`.
template <class Rig>
class SeamContractTest : public ::testing::Test {
protected:
    Rig rig;
};

// The type-parameterised form lets the tests be written here without naming a rig; a test source
// that includes this header instantiates the suite with its own rig type.
TYPED_TEST_SUITE_P(SeamContractTest);

TYPED_TEST_P(SeamContractTest, TheClockAdvancesByEachFrame) {
    IEngineClock& clock = Engine::Clock();
    // The steps differ, so a clock with a fixed frame length fails. They are also powers of two,
    // so widening them to double for the unscaled time loses nothing; 0.1f widened would not equal
    // 0.1.
    for (const float step : {0.25f, 0.5f, 0.125f}) {
        const float time = clock.time();
        const double unscaled = clock.unscaledTime();
        const float real = clock.sinceStartup();
        const std::int32_t frames = clock.frameCount();
        // The readings above are taken before the step, so the checks compare differences and do
        // not depend on where the clock starts.
        this->rig.Frame(step);
        EXPECT_FLOAT_EQ(clock.time() - time, step);
        EXPECT_DOUBLE_EQ(clock.unscaledTime() - unscaled, step);
        EXPECT_FLOAT_EQ(clock.sinceStartup() - real, step);
        EXPECT_FLOAT_EQ(clock.frameDuration(), step);
        EXPECT_EQ(clock.frameCount() - frames, 1);
    }
}

// The coroutine keeps a reference to `resumed`, so the caller's flag has to outlive the wait.
inline korv::Task<void> ContractWait(float seconds, bool& resumed) {
    co_await Await::GetAwaiter(seconds);
    resumed = true;
}

TYPED_TEST_P(SeamContractTest, AnAwaitResumesInTheFrameThatReachesIt) {
    struct Case {
        float seconds;
        int frames;
    };
    // With frames of 0.25 seconds, 0.5 is reached in frame 2 and 1.0 in frame 4. A wait of zero
    // does not complete on the spot: it still takes one frame.
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 2}, Case{1.0f, 4}}) {
        bool resumed = false;
        auto task = ContractWait(c.seconds, resumed);
        int frames = 0;
        // The limit of ten frames turns a wait that never resumes into a failed count instead of
        // an endless loop.
        while (!resumed && frames < 10) {
            this->rig.Frame(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds;
    }
}

// The two counters tell a body that ran once from one that was started again by a second await.
inline DelayedTask ContractDelayed(float seconds, int& starts, int& ends) {
    ++starts;
    co_await Await::GetAwaiter(seconds);
    ++ends;
}

// Takes the task by value, so each awaiter holds its own handle while both wait for the same run.
inline korv::Task<void> ContractAwaitDelayed(DelayedTask task, int& completions) {
    co_await task;
    ++completions;
}

// A delayed task is cold until first awaited, then its wait resumes it in the frame that reaches
// it, once for every await; one dropped unstarted never runs.
TYPED_TEST_P(SeamContractTest, ADelayedTaskStartsWhenAwaitedAndEndsInTheFrameThatReachesItsWait) {
    struct Case {
        float seconds;
        int frames;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 2}, Case{1.0f, 4}}) {
        int starts = 0, ends = 0, completions = 0;
        DelayedTask task = ContractDelayed(c.seconds, starts, ends);
        this->rig.Frame(0.25f);
        EXPECT_EQ(starts, 0) << c.seconds << ": a frame does not start it";
        auto first = ContractAwaitDelayed(task, completions);
        // The second await joins the run that the first one began, so `starts` is still 1 after
        // both.
        auto second = ContractAwaitDelayed(task, completions);
        EXPECT_EQ(starts, 1) << c.seconds;
        // Counting begins after the first await because the wait does too: the frame stepped
        // before it does not shorten the 0.5 second case, which still needs two frames.
        int frames = 0;
        while (completions < 2 && frames < 10) {
            this->rig.Frame(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds;
        EXPECT_EQ(ends, 1) << c.seconds;
        EXPECT_EQ(completions, 2) << c.seconds;
    }
    // The inner braces end the task's life before the frame is stepped, so a start that had been
    // queued at creation would show up as a count of 1.
    int starts = 0, ends = 0;
    { DelayedTask dropped = ContractDelayed(0.0f, starts, ends); }
    this->rig.Frame(0.25f);
    EXPECT_EQ(starts, 0);
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so the record counts taken from it are 0 and the checks show the missing lines.
inline std::string ContractReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Start-up over the seams. Each start begins the support log afresh in the data folder, the previous run's file kept; a
// line logged through the framework logger, from any thread, is in it once with its type.
TYPED_TEST_P(SeamContractTest, EachStartsSupportLogHoldsItsLinesOnce) {
    struct Line {
        const char* text;
        char type;
    };
    const std::vector<Line> lines = {{"a plain line", 'I'}, {"a warning", 'W'}, {"an error", 'E'}};
    // Each pass stands for one program start: the second Init turns the first run's file into the
    // previous one. The run's name is put in front of each text so that the two files can be told
    // apart.
    for (const char* run : {"first run", "second run"}) {
        LogCollector::Init();
        EXPECT_TRUE(LogCollector::ListensToEngineLog()) << run;
        // Logging happens on another thread to exercise the threaded path. It is joined at once,
        // so the captured references stay valid and the lines are all logged before the frame.
        std::thread([&] {
            for (const Line& line : lines) {
                const std::string text = std::string(run) + ": " + line.text;
                if (line.type == 'I') korv::Logger::Current().Log(text);
                else if (line.type == 'W') korv::Logger::Current().LogWarning(text);
                else korv::Logger::Current().LogError(text);
            }
        }).join();
        this->rig.Frame(0.25f);
    }
    LogCollector::Shutdown();
    // Compares the directories on disk, not their spelling, so a trailing separator or a relative
    // path makes no difference.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(LogCollector::GetFileName(false)).parent_path(),
                                            Engine::Folders().dataFolder()));
    const std::string current = ContractReadFile(LogCollector::GetFileName(false));
    const std::string previous = ContractReadFile(LogCollector::GetFileName(true));
    for (const Line& line : lines) {
        // The type letter is part of the match, so a warning filed as 'I' counts as 0 and a line
        // written twice as 2. The last check, expecting 0, shows that a new start does not append
        // to the old file.
        EXPECT_EQ(SupportLogRecords(previous, line.type, std::string("first run: ") + line.text), 1u) << previous;
        EXPECT_EQ(SupportLogRecords(current, line.type, std::string("second run: ") + line.text), 1u) << current;
        EXPECT_EQ(SupportLogRecords(current, line.type, std::string("first run: ") + line.text), 0u) << current;
    }
}

// Local storage lives in the data folder: the pause handler saves it and the next start reads it.
TYPED_TEST_P(SeamContractTest, LocalStorageSavedAtAPauseIsWhatTheNextStartReads) {
    // Drops whatever is already in memory, so the load that follows begins from the file.
    LocalStorage::Unload();
    LocalStorage::LoadData();
    // Get returns a reference into the storage, so this assignment changes the value in memory;
    // nothing here asks for a save.
    LocalStorage::Get<std::int32_t>("Contract.Counter") = 7;
    // The pause only takes effect in the next Frame, which is where the save happens.
    this->rig.Pause(true);
    this->rig.Frame(0.25f);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(LocalStorage::Path()).parent_path(),
                                            Engine::Folders().dataFolder()));
    // With the copy in memory gone, the 7 read next can only come from the saved file. No LoadData
    // is called, so Get has to load by itself.
    LocalStorage::Unload();
    EXPECT_EQ(LocalStorage::Get<std::int32_t>("Contract.Counter"), 7);
    LocalStorage::Unload();
}

TYPED_TEST_P(SeamContractTest, WorkPostedOffTheMainThreadRunsThereInOrderInTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            // `i` is captured by value because the work runs after the loop, and the thread, have
            // ended.
            FrameSchedule::ExecuteInMainThread([&, i] {
                order.push_back(i);
                onMain.push_back(std::this_thread::get_id() == main);
            });
        }
    }).join();
    // Still empty although the posting thread has finished, so the work was queued and not run in
    // place. No lock is needed: the thread is joined, and the work then runs on this one.
    EXPECT_TRUE(order.empty());
    this->rig.Frame(0.25f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

// A routine that counts its steps and yields the same value each time.
class ContractRoutine final : public IRoutine {
public:
    explicit ContractRoutine(RoutineYield yield) : yield_(std::move(yield)) {}
    // Never reports an end, so a routine stops stepping only because of what it yields or through
    // StopRoutine.
    bool MoveNext() override {
        ++steps;
        return true;
    }
    RoutineYield Current() const override { return yield_; }
    int steps = 0;

private:
    RoutineYield yield_;
};

TYPED_TEST_P(SeamContractTest, TheRoutineHostStepsAsEachStepYielded) {
    struct Case {
        const char* name;
        RoutineYield yield;
        std::vector<int> stepsAfterEachFrame;
    };
    // StartRoutine takes step 1 itself, and the lists hold the count after each 0.25 second frame.
    // For half a second the wait ends at 0.50, giving 2, and the next one, begun there, ends at
    // 1.00, giving 3; hence 1, 2, 2, 3.
    const std::vector<Case> cases = {
        {"none", std::monostate{}, {2, 3, 4, 5}},
        {"half a second", WaitSeconds{0.5f}, {1, 2, 2, 3}},
        {"forever", WaitSeconds::Forever(), {1, 1, 1, 1}},
    };
    const auto host = Engine::GlobalRoutineHost();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isActiveAndEnabled());
    for (const Case& c : cases) {
        auto routine = std::make_shared<ContractRoutine>(c.yield);
        const RoutineHandle handle = host->StartRoutine(routine);
        EXPECT_EQ(routine->steps, 1) << c.name << ": the first step is taken at once";
        std::vector<int> steps;
        for (std::size_t frame = 0; frame < c.stepsAfterEachFrame.size(); ++frame) {
            this->rig.Frame(0.25f);
            steps.push_back(routine->steps);
        }
        EXPECT_EQ(steps, c.stepsAfterEachFrame) << c.name;
        host->StopRoutine(handle);
        const int stopped = routine->steps;
        // One second is longer than the half-second wait, so that routine would step here if it
        // were still scheduled.
        this->rig.Frame(1.0f);
        EXPECT_EQ(routine->steps, stopped) << c.name << ": a stopped routine is not stepped";
    }
}

TYPED_TEST_P(SeamContractTest, FoldersAndBuiltInResources) {
    IDataFolders& folders = Engine::Folders();
    EXPECT_FALSE(folders.dataFolder().empty());
    EXPECT_FALSE(folders.packagePath().empty());
    EXPECT_FALSE(folders.cacheFolder().empty());
    EXPECT_NE(folders.dataFolder(), folders.cacheFolder());
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
    };
    // A missing resource has to come back as no value, which the optional keeps apart from a
    // resource with no bytes.
    for (const Case& c : {Case{"Contract/Greeting", "hello"}, Case{"Contract/Missing", std::nullopt}}) {
        const auto bytes = folders.LoadResource(c.name);
        EXPECT_EQ(bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt, c.bytes)
            << c.name;
    }
}

TYPED_TEST_P(SeamContractTest, TheRandomValueRepeatsAfterTheSameSeed) {
    // Eight values a draw make it very unlikely that two different seeds agree by chance in the
    // last comparison.
    const auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 8; ++i) values.push_back(Engine::RandomValue());
        return values;
    };
    this->rig.Seed(3);
    const std::vector<float> first = draw();
    this->rig.Seed(3);
    EXPECT_EQ(draw(), first);
    this->rig.Seed(4);
    EXPECT_NE(draw(), first);
    // Both ends are allowed: the value may be exactly 0 or exactly 1.
    for (const float value : first) EXPECT_TRUE(value >= 0 && value <= 1) << value;
}

TYPED_TEST_P(SeamContractTest, PauseResumeAndQuitReachTheScheduleInOrder) {
    std::vector<std::string> trace;
    FrameSchedule& schedule = FrameSchedule::Get();
    schedule.OnPause.Add([&](bool paused) { trace.push_back(paused ? "pause" : "resume"); });
    // Puts a trace entry in place of the real save, which shows where the save falls among the
    // listeners and leaves the storage file alone.
    schedule.localStorageSave = [&] { trace.push_back("save"); };
    schedule.OnApplicationClose.Add([&] { trace.push_back("close"); });
    this->rig.Pause(true);
    this->rig.Frame(0.25f);
    this->rig.Pause(false);
    this->rig.Frame(0.25f);
    // The pause listeners run before the save, so what they change can still be saved. Resuming
    // saves nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "save", "resume"}));
    trace.clear();
    this->rig.Quit();
    this->rig.Frame(0.25f);
    // No pause was sent before this quit, yet the pause and the save are expected first: quitting
    // takes the same saving path and only then closes.
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "save", "close"}));
}

TYPED_TEST_P(SeamContractTest, PreferencesKeepTextsByKey) {
    IPreferences& preferences = this->rig.Preferences();
    // A key that was never set gives no value, unlike the key set to an empty text below, which
    // gives that empty text back.
    EXPECT_EQ(preferences.GetString("contract.key"), std::nullopt);
    preferences.SetString("contract.key", "first");
    preferences.SetString("contract.key", "second");
    preferences.SetString("contract.empty", "");
    EXPECT_EQ(preferences.GetString("contract.key"), "second");
    EXPECT_EQ(preferences.GetString("contract.empty"), "");
}

TYPED_TEST_P(SeamContractTest, TheFrameStepRunsAnEngineTimeEntryOnceItsTimeIsReached) {
    struct Case {
        float afterNow;
        bool runsInTheNextFrame;
    };
    // An entry due exactly at the frame's time, 0.25, counts as reached, while 0.27 is left for
    // the second frame at 0.50. One already a second overdue runs in the next frame.
    for (const Case& c : {Case{-1.0f, true}, Case{0.25f, true}, Case{0.27f, false}}) {
        int runs = 0;
        // The schedule takes an absolute engine time, so the offset is added to the clock as it
        // stands before the frame.
        FrameSchedule::Get().realTimeSchedule.Schedule([&runs] { ++runs; }, Engine::Clock().time() + c.afterNow);
        this->rig.Frame(0.25f);
        EXPECT_EQ(runs, c.runsInTheNextFrame ? 1 : 0) << c.afterNow;
        // Serves both outcomes: the 0.27 entry runs now, and the two that already ran must not run
        // again.
        this->rig.Frame(0.25f);
        EXPECT_EQ(runs, 1) << c.afterNow << ": taken once";
    }
}

// Waits for an absolute game time, where ContractWait waits for a length of engine time.
inline korv::Task<void> ContractAwaitTime(korv::Timestamp time, bool& resumed) {
    co_await Await::GetAwaiter(time);
    resumed = true;
}

// Game time comes from the client profile, whose elapsed seconds the case sets; the rig's frame
// step is what fires a timer and resumes a wait in the frame whose second reaches theirs.
TYPED_TEST_P(SeamContractTest, TheFrameStepFiresGameTimeTimersAndWaitsWhenTheirSecondComes) {
    std::int64_t elapsed = 0;
    korv::ClientProfile::SetElapsedClock([&elapsed] { return elapsed; });
    auto profile = std::make_unique<korv::ClientProfile>();
    // Server time 1000 is tied to elapsed 0, so game time is 1000 plus `elapsed`, and the second
    // 1002 used below comes at elapsed 2.
    profile->SyncWithServerTime(korv::Timestamp(1000), false);
    profile->SetAsGlobal();
    this->rig.Frame(0.25f);
    int fired = 0;
    Timer timer([&fired] { ++fired; });
    timer.Schedule(korv::Timestamp(1002));
    bool resumed = false;
    auto task = ContractAwaitTime(korv::Timestamp(1002), resumed);
    struct Step {
        std::int64_t elapsed;
        int fired;
        bool resumed;
    };
    // Only `elapsed` moves game time; the 0.25 seconds of each frame do not count towards it. The
    // step to 3 checks that the timer does not fire a second time.
    for (const Step& step : {Step{1, 0, false}, Step{2, 1, true}, Step{3, 1, true}}) {
        elapsed = step.elapsed;
        this->rig.Frame(0.25f);
        EXPECT_EQ(fired, step.fired) << "elapsed " << step.elapsed;
        EXPECT_EQ(resumed, step.resumed) << "elapsed " << step.elapsed;
    }
    timer.Unschedule();
    // The current profile and the elapsed clock both lead to locals of this test, so they are
    // cleared before those go out of scope.
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock(nullptr);
}

// Idle frames may put the frame step to sleep; work queued then, and a client profile made current
// then (whose clock the step advances), are still taken by the next frame.
TYPED_TEST_P(SeamContractTest, TheFrameStepTakesWhatArrivesAfterIdleFrames) {
    this->rig.Frame(0.25f);
    this->rig.Frame(0.25f);
    int runs = 0;
    // Queued after two frames with nothing to do, so a sleeping frame step has to be woken by the
    // queueing itself.
    FrameSchedule::Get().ScheduleNextFrame([&runs] { ++runs; });
    this->rig.Frame(0.25f);
    EXPECT_EQ(runs, 1);

    this->rig.Frame(0.25f);
    std::int64_t elapsed = 0;
    korv::ClientProfile::SetElapsedClock([&elapsed] { return elapsed; });
    auto profile = std::make_unique<korv::ClientProfile>();
    profile->SyncWithServerTime(korv::Timestamp(1000), false);
    // Time passes between the sync and the moment the profile becomes current, so its time is
    // behind. One frame must bring it to 1000 + 3 = 1003.
    elapsed = 3;
    profile->SetAsGlobal();
    this->rig.Frame(0.25f);
    EXPECT_EQ(profile->time().value, 1003);
    // Cleared while `profile` and `elapsed` still exist, since both are locals.
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock(nullptr);
}

TYPED_TEST_P(SeamContractTest, EachLogEntryReachesEachListenerOnceWithItsType) {
    struct Seen {
        std::string text;
        LogType type;
        bool operator==(const Seen&) const = default;
    };
    // The callbacks may run on whichever thread logs, so the two lists are guarded by one lock.
    std::mutex lock;
    std::vector<Seen> first, second;
    auto one = this->rig.SubscribeLog([&](const std::string& text, const std::string&, LogType type) {
        const std::lock_guard guard(lock);
        first.push_back({text, type});
    });
    auto two = this->rig.SubscribeLog([&](const std::string& text, const std::string&, LogType type) {
        const std::lock_guard guard(lock);
        second.push_back({text, type});
    });
    // The join comes before the comparisons, so the four entries have been logged by then. An
    // exception is expected to arrive with its what() text, here "thrown".
    std::thread([] {
        korv::Logger::Current().Log("plain");
        korv::Logger::Current().LogWarning("careful");
        korv::Logger::Current().LogError("broken");
        korv::Logger::Current().LogException(std::runtime_error("thrown"));
    }).join();
    const std::vector<Seen> expected = {
        {"plain", LogType::Log}, {"careful", LogType::Warning}, {"broken", LogType::Error}, {"thrown", LogType::Exception}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    one.Reset();
    // No frame is stepped after this, so delivery must be complete when Log returns. The listener
    // that was reset stays at 4 entries and the other goes to 5.
    korv::Logger::Current().Log("after");
    EXPECT_EQ(first.size(), expected.size());
    EXPECT_EQ(second.size(), expected.size() + 1);
}

TYPED_TEST_P(SeamContractTest, TheDeviceRecordCarriesThePlatformsFacts) {
    const std::shared_ptr<IDevicePlatform> platform = this->rig.DevicePlatform();
    const DeviceFacts facts = platform->Facts();
    // The platform is set before the record is asked for, so the record is compared with facts
    // from this same platform.
    UserDeviceInfo::SetPlatform(platform);
    const DeviceInfo& record = UserDeviceInfo::GetDeviceInfo();
    EXPECT_EQ(record.deviceName, facts.deviceName);
    EXPECT_EQ(record.deviceModel, facts.deviceModel);
    EXPECT_EQ(record.operatingSystem, facts.operatingSystem);
    EXPECT_EQ(record.processorType, facts.processorType);
    EXPECT_EQ(record.systemMemorySize, facts.systemMemorySize);
    EXPECT_EQ(record.processorCount, facts.processorCount);
    // The expected store comes from the kernel's own StoreOf, so this checks which facts and build
    // version went into the record, not the rule itself.
    EXPECT_EQ(record.store, UserDeviceInfo::StoreOf(facts, korv::BuildVersion::Chinese));
    // Reachability is compared with what Refresh reports, not with the facts read above.
    EXPECT_EQ(record.networkReachibility, platform->Refresh().networkReachibility);
    // Takes the rig's platform out of the static holder before the test ends.
    UserDeviceInfo::SetPlatform(nullptr);
}

// GoogleTest checks this list against the tests defined above and ends the program with an error
// if one is left out, so a new test's name has to be added here. The registration must come before
// any instantiation of the suite.
REGISTER_TYPED_TEST_SUITE_P(SeamContractTest, TheClockAdvancesByEachFrame, AnAwaitResumesInTheFrameThatReachesIt,
                            ADelayedTaskStartsWhenAwaitedAndEndsInTheFrameThatReachesItsWait,
                            EachStartsSupportLogHoldsItsLinesOnce, LocalStorageSavedAtAPauseIsWhatTheNextStartReads,
                            WorkPostedOffTheMainThreadRunsThereInOrderInTheNextFrame,
                            TheRoutineHostStepsAsEachStepYielded, FoldersAndBuiltInResources,
                            TheRandomValueRepeatsAfterTheSameSeed, PauseResumeAndQuitReachTheScheduleInOrder,
                            PreferencesKeepTextsByKey, TheFrameStepRunsAnEngineTimeEntryOnceItsTimeIsReached,
                            TheFrameStepFiresGameTimeTimersAndWaitsWhenTheirSecondComes,
                            TheFrameStepTakesWhatArrivesAfterIdleFrames,
                            EachLogEntryReachesEachListenerOnceWithItsType,
                            TheDeviceRecordCarriesThePlatformsFacts);

}  // namespace tamrows::client::testing
