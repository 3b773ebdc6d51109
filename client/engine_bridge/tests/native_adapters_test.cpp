/*
 * Checks how the kernel's native calls reach the engine's device bridge, and how values, callbacks
 * and exit records come back. Most tests put a ScriptedDeviceBridge into the host of an
 * EngineWorld, call the kernel's static classes and compare what they return or leave behind; one
 * test uses the desktop's watchdog instead. The kernel classes and Engine::NativeCalls are static
 * state, so the order of replacing the bridge or the calls, resetting and probing matters.
 */
#include "client/engine_bridge/native_adapters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/engine_bridge/platform_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/kernel/anr_supervisor.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/native_memory_temperature.h"
#include "engine/platform/device_bridge.h"

namespace tamrows::client::testing {
namespace {

using engine::platform::NativeCallback;
using BridgeValue = engine::platform::NativeValue;

// The host's bridge replaced by a scripted Android one, returned for scripting.
engine::platform::ScriptedDeviceBridge& ScriptBridge(engine::host::Host& host) {
    auto bridge = std::make_unique<engine::platform::ScriptedDeviceBridge>(host.Loop().queue, host.Table());
    // The reference is taken before the pointer is moved from. The bridge itself stays where it is
    // on the heap, so the reference is good for as long as the host keeps this bridge.
    auto& scripted = *bridge;
    host.SetBridge(std::move(bridge));
    return scripted;
}

bool MarkLeft() { return std::filesystem::exists(AppExitInfoProvider::PersistentAnrMarkFile()); }

TEST(NativeAdaptersTest, TheKernelsProbesAndSupervisorReachAScriptedBridge) {
    EngineWorld world;
    // The desktop's bridge has no classes: the probes answer as without them.
    EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), -1);
    EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), 999);
    // The probes have already answered once without any classes, so they are reset before the
    // scripted bridge takes over.
    NativeMemoryTemperature::Reset();

    auto& bridge = ScriptBridge(world.host());
    int thermal = 6;
    bridge.ScriptMethod("AndroidMemoryInfo", "getMemory", [](const auto&) { return BridgeValue(123456789.0); });
    // The variable is captured by reference, which lets the test change the answer between two
    // readings without scripting the method again.
    bridge.ScriptMethod("AndroidMemoryInfo", "getThermalState", [&](const auto&) { return BridgeValue(thermal); });
    // Holds a copy of the callback passed to create, so that it can still be called after create
    // has returned.
    NativeCallback kept;
    bridge.ScriptMethod("ANRSupervisor", "create", [&](const std::vector<BridgeValue>& args) {
        if (!args.empty() && args[0].Callback()) kept = *args[0].Callback();
        return BridgeValue();
    });
    bridge.ScriptMethod("ANRSupervisor", "start", [](const auto&) { return BridgeValue(); });

    // Whole numbers come back as integers, which the probes need.
    EXPECT_EQ(NativeMemoryTemperature::GetMemoryNow(), 123456789);
    EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), 999) << "6 is no thermal status";
    thermal = 3;
    EXPECT_EQ(NativeMemoryTemperature::GetThermalState(), 3);

    ANRSupervisor::OnAdStarted();
    ANRSupervisor::OnAdFinished();
    // The whole log is compared in order. One memory reading and two thermal readings leave two
    // entries of each kind, and OnAdFinished adds nothing after the supervisor's start.
    EXPECT_EQ(bridge.Calls(), (std::vector<std::string>{"AndroidMemoryInfo.getMemory()", "AndroidMemoryInfo.getMemory()",
                                                         "AndroidMemoryInfo.getThermalState()",
                                                         "AndroidMemoryInfo.getThermalState()",
                                                         "ANRSupervisor.create(callback, true)", "ANRSupervisor.start()"}));
    ASSERT_TRUE(kept);
    // Without this check, a mark that was already there would let the later expectation pass
    // without the callback doing anything.
    ASSERT_FALSE(MarkLeft());
    // The native side calls back on a thread of its own, naming the method first.
    std::thread([&] { kept({BridgeValue("onAnrDetected"), BridgeValue(true), BridgeValue("at main()")}); }).join();
    EXPECT_TRUE(MarkLeft());
    EXPECT_TRUE(world.logger->Contains("[AppExitInfo] SaveRuntimeAnrMark: True"));
}

TEST(NativeAdaptersTest, ValuesCrossTheBridgeByKind) {
    struct Case {
        const char* name;
        BridgeValue from;
        NativeValue expected;
    };
    // A double becomes an integer only if it is whole and fits: -42.0 turns into the integer -42,
    // 2.5 stays as it is, and 1e19 stays a double because the largest 64-bit signed integer is
    // about 9.22e18.
    const Case cases[] = {
        {"none", BridgeValue(), std::monostate{}},
        {"a whole number", BridgeValue(-42.0), std::int64_t{-42}},
        {"a fraction", BridgeValue(2.5), 2.5},
        {"too large for an integer", BridgeValue(1e19), 1e19},
        {"a text", BridgeValue("RU"), std::string("RU")},
        {"a flag", BridgeValue(false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KernelValueOf(c.from), c.expected);
    }
    // An empty object pointer is refused with an exception and does not cross as the empty value.
    EXPECT_THROW(BridgeValueOf(std::shared_ptr<INativeObject>()), std::invalid_argument);

    // A callback crossing both ways keeps its method and arguments.
    struct Recorder final : INativeCallback {
        std::string seen;
        void Invoke(std::string_view method, const NativeArguments& arguments) override {
            seen = std::string(method) + "/" + std::to_string(arguments.size());
        }
    };
    auto recorder = std::make_shared<Recorder>();
    const BridgeValue crossed = BridgeValueOf(std::shared_ptr<INativeCallback>(recorder));
    ASSERT_NE(crossed.Callback(), nullptr);
    // std::get throws if the value came back as any other kind, so this line also checks the kind.
    const auto back = std::get<std::shared_ptr<INativeCallback>>(KernelValueOf(crossed));
    back->Invoke("onAnrDetected", {true, std::string("stack")});
    // The count is 2 because the method name travels apart from the arguments on the kernel's
    // side, whereas a bridge callback receives it as the first of its values.
    EXPECT_EQ(recorder->seen, "onAnrDetected/2");
}

TEST(NativeAdaptersTest, AStaticFieldReadsAsTheCallOfItsName) {
    EngineWorld world;
    auto& bridge = ScriptBridge(world.host());
    // The field is scripted as a method of the same name, and GetStatic below reads its answer.
    bridge.ScriptMethod("android.os.Build$VERSION", "SDK_INT", [](const auto&) { return BridgeValue(30); });
    const auto build = Engine::NativeCalls()->FindClass("android.os.Build$VERSION");
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(NativeInteger(build->GetStatic("SDK_INT")), 30);
    // A class the bridge does not know gives a null pointer and no exception, so callers have to
    // test the result.
    EXPECT_EQ(Engine::NativeCalls()->FindClass("com.example.Missing"), nullptr);
}

// The desktop's supervisor is the engine's watchdog: a blocked main thread reaches the exit
// history's mark on the watchdog's thread.
TEST(NativeAdaptersTest, OnTheDesktopTheWatchdogReportsABlockedMainThreadToTheExitHistory) {
    EngineWorld world;
    auto calls = std::make_shared<DeviceNativeCalls>(world.host(), 0.2);
    // The calls are installed before the reset and OnAdStarted, so the supervisor starts through
    // them and their watchdog exists afterwards.
    Engine::SetNativeCalls(calls);
    ANRSupervisor::Reset();
    ANRSupervisor::OnAdStarted();
    ASSERT_NE(calls->Watchdog(), nullptr);
    EXPECT_TRUE(calls->Watchdog()->Running());
    world.Frame(1.0f / 60);
    EXPECT_FALSE(MarkLeft()) << "frames that keep coming are no ANR";

    // The hook is run by every frame, and this flag makes it block only in the first one.
    bool blocked = false;
    const auto block = world.host().Loop().Attach(engine::loop::Phase::FrameHooks, [&] {
        if (blocked) return;
        blocked = true;
        // Blocked until the watchdog has reported (or long past its threshold).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The hook holds up the main thread while the watchdog counts on its own. The three second
        // limit turns a watchdog that does not report into a failed check below instead of a hang.
        while (calls->Watchdog()->Detections() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    world.Frame(1.0f / 60);
    // One long block counts as one detection, however long it lasts beyond the threshold.
    EXPECT_EQ(calls->Watchdog()->Detections(), 1);
    EXPECT_TRUE(MarkLeft());
    EXPECT_TRUE(world.logger->Contains("[AppExitInfo] SaveRuntimeAnrMark: True"));

    // Gone with the calls: the watchdog stops and a handle still held fails instead of reaching it.
    Engine::SetNativeCalls(nullptr);
    // The handle is taken while the calls still exist and deliberately outlives them. The engine's
    // reference was dropped above and the test's own goes next, which is what makes CallStatic
    // throw.
    const auto supervisor = calls->FindClass("ANRSupervisor");
    calls.reset();
    EXPECT_THROW(supervisor->CallStatic("start", {}), std::runtime_error);
    ANRSupervisor::Reset();
}

TEST(NativeAdaptersTest, ExitRecordsComeFromTheBridgeFromApiLevel30) {
    struct Case {
        const char* name;
        bool android;
        int apiLevel;
        bool initialized;
        std::size_t records;
    };
    // Initialized and the record count are separate outcomes: at API level 29 the provider is
    // initialized and yet has no records, while on the desktop it is not initialized either.
    const Case cases[] = {
        {"the desktop", false, 0, false, 0},
        {"Android at API level 29", true, 29, true, 0},
        {"Android at API level 30", true, 30, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        if (c.android) {
            auto& bridge = ScriptBridge(world.host());
            bridge.apiLevel = c.apiLevel;
            // Both Android rows get the same two records, so the empty result at level 29 comes
            // from the API level and not from missing data.
            bridge.exitRecords = {{4, 11, 100, 200, 1'700'000'000'000}, {6, 0, 300, 400, 1'700'000'100'000}};
        }
        AppExitInfoProvider::GetInfo();
        EXPECT_EQ(AppExitInfoProvider::Initialized(), c.initialized);
        ASSERT_EQ(AppExitInfoProvider::NewExitInfos().size(), c.records);
        if (c.records == 2) {
            EXPECT_EQ(AppExitInfoProvider::NewExitInfos()[0].Reason, AppExitReason::Crash);
            EXPECT_EQ(AppExitInfoProvider::NewExitInfos()[1].Pss, 300);
            // The stored value is the later of the two records' timestamps, kept as text.
            EXPECT_EQ(world.host().Preferences().Get(AppExitInfoProvider::LastProcessedTimestampKey), "1700000100000");
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
