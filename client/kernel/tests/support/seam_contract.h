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
//   void Seed(std::uint64_t)   restarts the global random sequence
//   IPreferences& Preferences()
//   korv::Subscription SubscribeLog(handler)  the log seam's threaded callback
//   std::shared_ptr<IDevicePlatform> DevicePlatform()  the device facts seam

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/kernel/await.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/preferences.h"
#include "client/kernel/routine.h"
#include "client/kernel/timer.h"
#include "client/kernel/user_device_info.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {

template <class Rig>
class SeamContractTest : public ::testing::Test {
protected:
    Rig rig;
};

TYPED_TEST_SUITE_P(SeamContractTest);

TYPED_TEST_P(SeamContractTest, TheClockAdvancesByEachFrame) {
    IEngineClock& clock = Engine::Clock();
    for (const float step : {0.25f, 0.5f, 0.125f}) {
        const float time = clock.time();
        const double unscaled = clock.unscaledTime();
        const float real = clock.sinceStartup();
        const std::int32_t frames = clock.frameCount();
        this->rig.Frame(step);
        EXPECT_FLOAT_EQ(clock.time() - time, step);
        EXPECT_DOUBLE_EQ(clock.unscaledTime() - unscaled, step);
        EXPECT_FLOAT_EQ(clock.sinceStartup() - real, step);
        EXPECT_FLOAT_EQ(clock.frameDuration(), step);
        EXPECT_EQ(clock.frameCount() - frames, 1);
    }
}

inline korv::Task<void> ContractWait(float seconds, bool& resumed) {
    co_await Await::GetAwaiter(seconds);
    resumed = true;
}

TYPED_TEST_P(SeamContractTest, AnAwaitResumesInTheFrameThatReachesIt) {
    struct Case {
        float seconds;
        int frames;
    };
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 2}, Case{1.0f, 4}}) {
        bool resumed = false;
        auto task = ContractWait(c.seconds, resumed);
        int frames = 0;
        while (!resumed && frames < 10) {
            this->rig.Frame(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds;
    }
}

TYPED_TEST_P(SeamContractTest, WorkPostedOffTheMainThreadRunsThereInOrderInTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            FrameSchedule::ExecuteInMainThread([&, i] {
                order.push_back(i);
                onMain.push_back(std::this_thread::get_id() == main);
            });
        }
    }).join();
    EXPECT_TRUE(order.empty());
    this->rig.Frame(0.25f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

// A routine that counts its steps and yields the same value each time.
class ContractRoutine final : public IRoutine {
public:
    explicit ContractRoutine(RoutineYield yield) : yield_(std::move(yield)) {}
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
    for (const Case& c : {Case{"Contract/Greeting", "hello"}, Case{"Contract/Missing", std::nullopt}}) {
        const auto bytes = folders.LoadResource(c.name);
        EXPECT_EQ(bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt, c.bytes)
            << c.name;
    }
}

TYPED_TEST_P(SeamContractTest, TheRandomValueRepeatsAfterTheSameSeed) {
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
    for (const float value : first) EXPECT_TRUE(value >= 0 && value <= 1) << value;
}

TYPED_TEST_P(SeamContractTest, PauseResumeAndQuitReachTheScheduleInOrder) {
    std::vector<std::string> trace;
    FrameSchedule& schedule = FrameSchedule::Get();
    schedule.OnPause.Add([&](bool paused) { trace.push_back(paused ? "pause" : "resume"); });
    schedule.localStorageSave = [&] { trace.push_back("save"); };
    schedule.OnApplicationClose.Add([&] { trace.push_back("close"); });
    this->rig.Pause(true);
    this->rig.Frame(0.25f);
    this->rig.Pause(false);
    this->rig.Frame(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "save", "resume"}));
    trace.clear();
    this->rig.Quit();
    this->rig.Frame(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "save", "close"}));
}

TYPED_TEST_P(SeamContractTest, PreferencesKeepTextsByKey) {
    IPreferences& preferences = this->rig.Preferences();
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
    for (const Case& c : {Case{-1.0f, true}, Case{0.25f, true}, Case{0.27f, false}}) {
        int runs = 0;
        FrameSchedule::Get().realTimeSchedule.Schedule([&runs] { ++runs; }, Engine::Clock().time() + c.afterNow);
        this->rig.Frame(0.25f);
        EXPECT_EQ(runs, c.runsInTheNextFrame ? 1 : 0) << c.afterNow;
        this->rig.Frame(0.25f);
        EXPECT_EQ(runs, 1) << c.afterNow << ": taken once";
    }
}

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
    for (const Step& step : {Step{1, 0, false}, Step{2, 1, true}, Step{3, 1, true}}) {
        elapsed = step.elapsed;
        this->rig.Frame(0.25f);
        EXPECT_EQ(fired, step.fired) << "elapsed " << step.elapsed;
        EXPECT_EQ(resumed, step.resumed) << "elapsed " << step.elapsed;
    }
    timer.Unschedule();
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock(nullptr);
}

// Idle frames may put the frame step to sleep; work queued then, and a client profile made current
// then (whose clock the step advances), are still taken by the next frame.
TYPED_TEST_P(SeamContractTest, TheFrameStepTakesWhatArrivesAfterIdleFrames) {
    this->rig.Frame(0.25f);
    this->rig.Frame(0.25f);
    int runs = 0;
    FrameSchedule::Get().ScheduleNextFrame([&runs] { ++runs; });
    this->rig.Frame(0.25f);
    EXPECT_EQ(runs, 1);

    this->rig.Frame(0.25f);
    std::int64_t elapsed = 0;
    korv::ClientProfile::SetElapsedClock([&elapsed] { return elapsed; });
    auto profile = std::make_unique<korv::ClientProfile>();
    profile->SyncWithServerTime(korv::Timestamp(1000), false);
    elapsed = 3;
    profile->SetAsGlobal();
    this->rig.Frame(0.25f);
    EXPECT_EQ(profile->time().value, 1003);
    korv::Profile::SetCurrent(nullptr);
    korv::ClientProfile::SetElapsedClock(nullptr);
}

TYPED_TEST_P(SeamContractTest, EachLogEntryReachesEachListenerOnceWithItsType) {
    struct Seen {
        std::string text;
        LogType type;
        bool operator==(const Seen&) const = default;
    };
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
    korv::Logger::Current().Log("after");
    EXPECT_EQ(first.size(), expected.size());
    EXPECT_EQ(second.size(), expected.size() + 1);
}

TYPED_TEST_P(SeamContractTest, TheDeviceRecordCarriesThePlatformsFacts) {
    const std::shared_ptr<IDevicePlatform> platform = this->rig.DevicePlatform();
    const DeviceFacts facts = platform->Facts();
    UserDeviceInfo::SetPlatform(platform);
    const DeviceInfo& record = UserDeviceInfo::GetDeviceInfo();
    EXPECT_EQ(record.deviceName, facts.deviceName);
    EXPECT_EQ(record.deviceModel, facts.deviceModel);
    EXPECT_EQ(record.operatingSystem, facts.operatingSystem);
    EXPECT_EQ(record.processorType, facts.processorType);
    EXPECT_EQ(record.systemMemorySize, facts.systemMemorySize);
    EXPECT_EQ(record.processorCount, facts.processorCount);
    EXPECT_EQ(record.store, UserDeviceInfo::StoreOf(facts, korv::BuildVersion::Chinese));
    EXPECT_EQ(record.networkReachibility, platform->Refresh().networkReachibility);
    UserDeviceInfo::SetPlatform(nullptr);
}

REGISTER_TYPED_TEST_SUITE_P(SeamContractTest, TheClockAdvancesByEachFrame, AnAwaitResumesInTheFrameThatReachesIt,
                            WorkPostedOffTheMainThreadRunsThereInOrderInTheNextFrame,
                            TheRoutineHostStepsAsEachStepYielded, FoldersAndBuiltInResources,
                            TheRandomValueRepeatsAfterTheSameSeed, PauseResumeAndQuitReachTheScheduleInOrder,
                            PreferencesKeepTextsByKey, TheFrameStepRunsAnEngineTimeEntryOnceItsTimeIsReached,
                            TheFrameStepFiresGameTimeTimersAndWaitsWhenTheirSecondComes,
                            TheFrameStepTakesWhatArrivesAfterIdleFrames,
                            EachLogEntryReachesEachListenerOnceWithItsType,
                            TheDeviceRecordCarriesThePlatformsFacts);

}  // namespace tamrows::client::testing
