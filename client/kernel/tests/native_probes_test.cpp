/*
 * Drives the memory and thermal probe, the ANR watchdog and the exit info provider against
 * scripted native classes instead of a device. Each scripted member answers from a function, and
 * every call through the scripts lands in one shared list, so a test can check both the results
 * and which native calls were made in what order. The probes keep static state, which the fixture
 * resets around each test. Time comes from the fixture's clock and persisted values from in-memory
 * preferences, so a restart can be played within one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

#include "client/kernel/anr_supervisor.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/native_calls.h"
#include "client/kernel/native_exit_record_source.h"
#include "client/kernel/native_memory_temperature.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client {
namespace {

// One scripted native call: "Class.method" or "object.method", with its arguments' kinds.
struct CallRecord {
    std::string target;
    NativeArguments arguments;
};

using Script = std::function<NativeValue(const NativeArguments&)>;

// A scripted native object or class: each member answers from its script; unknown members throw,
// as a missing native method does.
class ScriptedNative final : public INativeClass, public INativeObject {
public:
    // The call list is held by reference and shared by the classes and objects of one
    // ScriptedCalls, which has to outlive them.
    ScriptedNative(std::string name, std::vector<CallRecord>& calls) : name_(std::move(name)), calls_(calls) {}
    NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) override { return Run(method, arguments); }
    NativeValue GetStatic(std::string_view field) override { return Run(field, {}); }
    NativeValue Call(std::string_view method, const NativeArguments& arguments) override { return Run(method, arguments); }
    void On(std::string member, Script script) { scripts_[std::move(member)] = std::move(script); }
    // The value is copied when the script is set. A test whose answer changes between calls uses
    // On with a captured variable instead.
    void Answer(std::string member, NativeValue value) {
        On(std::move(member), [value](const NativeArguments&) { return value; });
    }

private:
    NativeValue Run(std::string_view member, const NativeArguments& arguments) {
        // Recorded before the lookup, so calls to unknown members and calls whose script throws
        // appear in the list too.
        calls_.push_back({name_ + "." + std::string(member), arguments});
        auto found = scripts_.find(std::string(member));
        if (found == scripts_.end()) throw std::runtime_error("NoSuchMethodError " + std::string(member));
        return found->second(arguments);
    }
    std::string name_;
    std::vector<CallRecord>& calls_;
    std::map<std::string, Script> scripts_;
};

class ScriptedCalls final : public INativeCalls {
public:
    // An unregistered name gives null, which is how the tests play a class that the device does
    // not have.
    std::shared_ptr<INativeClass> FindClass(std::string_view name) override {
        auto found = classes.find(std::string(name));
        return found == classes.end() ? nullptr : found->second;
    }
    // Adding a name again replaces the earlier class, scripts included; the calls already recorded
    // stay.
    std::shared_ptr<ScriptedNative> Add(std::string_view name) {
        auto added = std::make_shared<ScriptedNative>(std::string(name), calls);
        classes[std::string(name)] = added;
        return added;
    }
    // An object is not registered under its name. Code under test reaches it just when another
    // script returns it, as an instance on the device would be.
    std::shared_ptr<ScriptedNative> Object(std::string name) { return std::make_shared<ScriptedNative>(std::move(name), calls); }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& call : calls) targets.push_back(call.target);
        return targets;
    }
    std::map<std::string, std::shared_ptr<ScriptedNative>> classes;
    std::vector<CallRecord> calls;
};

class NativeProbesTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // Set after the base fixture's own set-up, and before the resets, so the probes begin this
        // test without results from another one.
        Engine::SetFolders(folders);
        Engine::SetNativeCalls(native);
        NativeMemoryTemperature::Reset();
        ANRSupervisor::Reset();
    }
    void TearDown() override {
        NativeMemoryTemperature::Reset();
        ANRSupervisor::Reset();
        AppExitInfoProvider::SetPlatform(nullptr, nullptr);
        KernelTest::TearDown();
    }
    // Counts matching log entries whatever their level; each comparison adds 0 or 1.
    int ErrorsContaining(std::string_view text) const {
        int count = 0;
        for (const auto& entry : logger->Entries()) count += entry.text.find(text) != std::string::npos;
        return count;
    }
    // The platform's exit records at an API level, through the activity manager's list.
    void ScriptExitRecords(std::int64_t apiLevel, std::vector<PlatformExitRecord> records) {
        // The answers form the chain the record source has to walk: the player's current activity,
        // its application context, the system service, the list of exit reasons, then size and get
        // for the single records. A step missing here would throw as an unknown member.
        native->Add(NativeClassNames::BuildVersion)->Answer("SDK_INT", apiLevel);
        native->Add(NativeClassNames::System)->Answer("currentTimeMillis", std::int64_t{10'000});
        auto list = native->Object("list");
        list->Answer("size", static_cast<std::int64_t>(records.size()));
        // The records are captured by value because the script runs long after this function has
        // returned. An index past the end throws from at() instead of reading beyond the list.
        list->On("get", [this, records](const NativeArguments& arguments) -> NativeValue {
            const auto& record = records.at(static_cast<std::size_t>(std::get<std::int64_t>(arguments.at(0))));
            auto info = native->Object("info");
            info->Answer("getReason", std::int64_t{record.reason});
            info->Answer("getStatus", std::int64_t{record.status});
            info->Answer("getPss", record.pss);
            info->Answer("getRss", record.rss);
            info->Answer("getTimestamp", record.timestamp);
            return std::shared_ptr<INativeObject>(info);
        });
        auto manager = native->Object("manager");
        manager->Answer("getHistoricalProcessExitReasons", std::shared_ptr<INativeObject>(list));
        auto context = native->Object("context");
        context->Answer("getSystemService", std::shared_ptr<INativeObject>(manager));
        auto activity = native->Object("activity");
        activity->Answer("getApplicationContext", std::shared_ptr<INativeObject>(context));
        native->Add(NativeClassNames::Player)->Answer("currentActivity", std::shared_ptr<INativeObject>(activity));
    }
    // Plays a new process: the record source is new, but the preferences object is the same, so
    // what an earlier start stored is still there.
    void StartProcess() { AppExitInfoProvider::SetPlatform(std::make_shared<NativeExitRecordSource>(), preferences); }

    std::shared_ptr<testing::TempFolders> folders = std::make_shared<testing::TempFolders>();
    std::shared_ptr<ScriptedCalls> native = std::make_shared<ScriptedCalls>();
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
};

TEST_F(NativeProbesTest, ThermalAnswersOutsideTheStatusCodesReadAsUnknown) {
    auto probe = native->Add(NativeClassNames::MemoryInfo);
    probe->Answer("getMemory", std::int64_t{123'456'789});
    std::int64_t answer = 0;
    // Captures answer by reference, so the loop can change what the probe returns without a new
    // script.
    probe->On("getThermalState", [&](const NativeArguments&) { return NativeValue{answer}; });
    // 0 to 5 pass through; the neighbours on both sides, 6 and -1, and far values such as 42
    // become 999.
    const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 999}, {-1, 999}, {999, 999}, {42, 999}};
    // Inside this loop native is the scripted answer and hides the fixture's member of the same
    // name.
    for (const auto& [native, reported] : cases) {
        answer = native;
        EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), reported) << native;
    }
    EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), 123'456'789);
    EXPECT_EQ(NativeMemoryTemperature::CachedMemory(), 123'456'789);
}

TEST_F(NativeProbesTest, WithoutTheProbeClassMemoryIsMinusOneAndTheThermalStateUnknown) {
    // The first pass has native calls but no probe class, the second has no native calls at all;
    // both must give the same answers.
    for (const bool installed : {true, false}) {
        if (!installed) Engine::SetNativeCalls(nullptr);
        NativeMemoryTemperature::Reset();
        EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), -1);
        EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), 999);
    }
}

TEST_F(NativeProbesTest, AThrowingProbeIsLoggedOnceAndThenCountsAsMissing) {
    auto probe = native->Add(NativeClassNames::MemoryInfo);
    probe->On("getMemory", [](const NativeArguments&) -> NativeValue { throw std::runtime_error("bridge gone"); });
    // This 2 must not be seen: one failing member makes the whole probe count as missing, so the
    // thermal state below reads 999.
    probe->Answer("getThermalState", std::int64_t{2});
    EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), -1);
    EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), -1);
    EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), 999);
    EXPECT_EQ(ErrorsContaining("[NativeMemoryTemperature] Native call getMemory failed: bridge gone"), 1);
    EXPECT_EQ(native->calls.size(), 1u);  // the first-use read; nothing after it failed
}

TEST_F(NativeProbesTest, TheCachedMemoryAndTheHeadroomAskTheProbeOnlyWhenTheirAgeRunsOut) {
    auto probe = native->Add(NativeClassNames::MemoryInfo);
    std::int64_t memory = 100;
    double headroom = 0.25;
    probe->On("getMemory", [&](const NativeArguments&) { return NativeValue{memory}; });
    probe->On("getThermalHeadroom", [&](const NativeArguments& arguments) {
        EXPECT_EQ(arguments, (NativeArguments{std::int64_t{1}}));  // a forecast of one second
        return NativeValue{headroom};
    });
    // (real seconds since start-up, memory the probe would answer, expected cached figure)
    struct Step { float realtime; std::int64_t memory; std::int64_t cached; };
    // The first read stores 100. At 5 and also at exactly 10 seconds the stored figure still
    // stands; at 10.5 it is too old and 400 is read. At 12 that figure is 1.5 seconds old, so 500
    // is not seen yet.
    const Step memorySteps[] = {{0, 100, 100}, {5, 200, 100}, {10, 300, 100}, {10.5f, 400, 400}, {12, 500, 400}};
    for (const Step& step : memorySteps) {
        clock->realtime = step.realtime;
        memory = step.memory;
        EXPECT_EQ(NativeMemoryTemperature::GetCachedWithLifetime(korv::Duration::Seconds(10)), step.cached) << step.realtime;
    }
    // No age is below a negative lifetime, so this asks the probe at once and gets the 500 of the
    // last step.
    EXPECT_EQ(NativeMemoryTemperature::GetCachedWithLifetime(korv::Duration::Seconds(-1)), 500);

    // (real seconds, probe's answer, expected answer): sooner than a second after the last
    // request the last answer stands; a request on time is asked again.
    struct Headroom { float realtime; double answer; float expected; };
    // The limit falls the other way than for memory: an age of exactly one second, at 21, asks
    // again. The age counts from the request that reached the probe at 20; counted from the call
    // at 20.99, the answer at 21 would still be 0.25.
    const Headroom headroomSteps[] = {{20, 0.25, 0.25f}, {20.5f, 0.5, 0.25f}, {20.99f, 0.75, 0.25f}, {21, 0.75, 0.75f}, {21.2f, 0.9, 0.75f}};
    for (const Headroom& step : headroomSteps) {
        clock->realtime = step.realtime;
        headroom = step.answer;
        EXPECT_FLOAT_EQ(NativeMemoryTemperature::GetThermalHeadroom(), step.expected) << step.realtime;
    }
    int headroomCalls = 0;
    for (const auto& call : native->calls) headroomCalls += call.target == "AndroidMemoryInfo.getThermalHeadroom";
    // The probe is reached at 20 and at 21; the other three steps are served from the stored
    // answer.
    EXPECT_EQ(headroomCalls, 2);

    Engine::SetNativeCalls(nullptr);
    NativeMemoryTemperature::Reset();
    // Well past the one-second limit, so the -1 cannot be mistaken for a stored answer that is
    // still valid.
    clock->realtime = 40;
    EXPECT_FLOAT_EQ(NativeMemoryTemperature::GetThermalHeadroom(), -1.0f);
    EXPECT_EQ(NativeMemoryTemperature::GetCachedWithLifetime(korv::Duration::Zero), -1);
}

TEST_F(NativeProbesTest, TheWatchdogsTestOperationsCallTheirStaticsAfterStartingIt) {
    auto supervisor = native->Add(NativeClassNames::AnrSupervisor);
    // These members return nothing, which the scripts express as monostate.
    for (const char* member : {"create", "start", "stop", "generateANROnMainThreadTEST", "restartApp", "closeApp"}) {
        supervisor->Answer(member, std::monostate{});
    }
    ANRSupervisor::Stop();  // never started: nothing to stop
    EXPECT_TRUE(native->calls.empty());
    // The first test operation has to create and start the watchdog before its own call; the two
    // after it find it running, so create and start appear once in the list.
    ANRSupervisor::DebugGenerateAnr();
    ANRSupervisor::DebugRestartAndroid();
    ANRSupervisor::DebugKillProcessAndroid();
    ANRSupervisor::Stop();
    EXPECT_EQ(native->Targets(), (std::vector<std::string>{"ANRSupervisor.create", "ANRSupervisor.start",
                                                           "ANRSupervisor.generateANROnMainThreadTEST",
                                                           "ANRSupervisor.restartApp", "ANRSupervisor.closeApp",
                                                           "ANRSupervisor.stop"}));
}

TEST_F(NativeProbesTest, TheFirstAdReportCreatesAndStartsTheWatchdogOnce) {
    auto supervisor = native->Add(NativeClassNames::AnrSupervisor);
    supervisor->Answer("create", std::monostate{});
    supervisor->Answer("start", std::monostate{});
    ANRSupervisor::OnAdStarted();
    ANRSupervisor::OnAdFinished();
    ANRSupervisor::OnAdStarted();
    // Neither the end of the ad nor the second ad adds a native call.
    ASSERT_EQ(native->Targets(), (std::vector<std::string>{"ANRSupervisor.create", "ANRSupervisor.start"}));
    const NativeArguments& create = native->calls[0].arguments;
    ASSERT_EQ(create.size(), 2u);
    EXPECT_NE(std::get<std::shared_ptr<INativeCallback>>(create[0]), nullptr);
    EXPECT_EQ(std::get<bool>(create[1]), true);
}

TEST_F(NativeProbesTest, TheWatchdogCallbackOnItsOwnThreadLeavesTheMarkForTheNextStart) {
    std::shared_ptr<INativeCallback> proxy;
    auto supervisor = native->Add(NativeClassNames::AnrSupervisor);
    supervisor->On("create", [&](const NativeArguments& arguments) {
        // Keeps the callback that the code under test hands to the native side, so the test can
        // later call it as the watchdog would.
        proxy = std::get<std::shared_ptr<INativeCallback>>(arguments.at(0));
        return NativeValue{};
    });
    supervisor->Answer("start", std::monostate{});
    int events = 0;
    // The record list is empty, so a runtime ANR in the history below can come from nothing but
    // the mark file.
    ScriptExitRecords(30, {});
    StartProcess();
    // An event counts when both the flag and the stack text arrive as they were passed to Invoke.
    AppExitInfoProvider::SetAnrTelemetry([&](bool gmsBlocked, const std::string& stack) { events += gmsBlocked && stack == "main@1"; },
                                         [] {});
    ANRSupervisor::OnAdStarted();
    ASSERT_NE(proxy, nullptr);
    std::thread watchdog([&] { proxy->Invoke("onAnrDetected", {true, std::string("main@1")}); });
    // Joined before the counter is read, so the plain int is not read while the watchdog thread
    // may still write it.
    watchdog.join();
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(std::filesystem::exists(AppExitInfoProvider::PersistentAnrMarkFile()));

    for (int start = 0; start < 2; ++start) {  // the next start counts it once; the one after finds no mark
        StartProcess();
        AppExitInfoProvider::GetInfo();
        // After both starts the history holds a count of 1. If the first start left the mark in
        // place, the second would count the same ANR again and give 2.
        EXPECT_EQ(AppExitInfoProvider::GetHistory(),
                  (std::vector<std::pair<AppExitReason, std::int32_t>>{{AppExitReason::RuntimeAnr, 1}}));
        EXPECT_FALSE(std::filesystem::exists(AppExitInfoProvider::PersistentAnrMarkFile()));
    }
}

TEST_F(NativeProbesTest, ExitRecordsAreReadThroughTheActivityManagerFromApiLevel30) {
    // The two levels sit on either side of the limit, with the same records scripted for both.
    for (const std::int64_t apiLevel : {30, 29}) {
        native->classes.clear();
        // The first pass leaves 9500 as the last processed timestamp, which must not carry over
        // into the second.
        preferences->values.clear();
        ScriptExitRecords(apiLevel, {{4, 11, 100, 200, 9'000}, {6, 0, 300, 400, 9'500}});
        StartProcess();
        AppExitInfoProvider::GetInfo();
        EXPECT_TRUE(AppExitInfoProvider::Initialized());
        if (apiLevel == 30) {
            ASSERT_EQ(AppExitInfoProvider::NewExitInfos().size(), 2u);
            EXPECT_EQ(AppExitInfoProvider::NewExitInfos()[0].Reason, AppExitReason::Crash);
            EXPECT_EQ(AppExitInfoProvider::NewExitInfos()[0].Status, 11);
            EXPECT_EQ(AppExitInfoProvider::NewExitInfos()[1].Rss, 400);
            // The later of the two timestamps, 9000 and 9500, is kept as the mark of what has been
            // processed.
            EXPECT_EQ(preferences->values[AppExitInfoProvider::LastProcessedTimestampKey], "9500");
        } else {
            // Below the limit the provider still ends up initialized, but takes no records
            // although the scripted manager would hand them out.
            EXPECT_FALSE(AppExitInfoProvider::IsSupported());
            EXPECT_TRUE(AppExitInfoProvider::AllAllExitInfos().empty());
            EXPECT_EQ(preferences->values[AppExitInfoProvider::LastProcessedTimestampKey], "0");
        }
    }
}

TEST_F(NativeProbesTest, WithoutNativeClassesThereIsNoAndroidAndNoWatchdog) {
    Engine::SetNativeCalls(nullptr);
    StartProcess();
    AppExitInfoProvider::GetInfo();
    ANRSupervisor::OnAdStarted();
    EXPECT_FALSE(AppExitInfoProvider::Initialized());
    // Running without native calls is an ordinary state, not an error, so nothing may be logged.
    EXPECT_TRUE(logger->Entries().empty());
}

}  // namespace
}  // namespace tamrows::client
