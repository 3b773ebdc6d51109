#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/engine_bridge/kernel_adapters.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/safe_area.h"
#include "engine/platform/platform_host.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/host/host.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class DeviceNativeCalls;

// The kernel's screen facts of the engine's display facts and device model.
ScreenFacts ScreenFactsOf(const engine::platform::DisplayFacts& display, const std::string& deviceModel);

// Every adapter of the client's seams over one engine host, installed for the object's life:
// - the kernel's clock (the loop's clocks), main-thread context (the loop's queue), data folders
//   and built-in resources (the platform's folders, the built-in archive), the global object's
//   routine host (the loop's routine runner on "Global scripts", kept across scene loads), the
//   home of the kernel's global holder (the same object) and the global random value (the
//   engine's global random generator);
// - the support log's engine log (the engine's threaded log callback) and the preferences of the
//   partner edition's confirmed player and of the exit history (the platform's preferences);
// - the kernel's frame step in the loop's kernel phase, asleep while the scheduler is idle (the
//   frame step's gate), and the application's pause, resume and
//   quit as the scheduler's (quitting: OnPause with true, local storage saved, OnApplicationClose);
// - the device record's facts (the platform's device facts), the native calls and the exit records
//   (the host's device bridge, with the engine's watchdog as the ANR supervisor: DeviceNativeCalls,
//   DeviceExitRecordSource);
// - the bundle loader (the engine's bundles and scenes; the file operations stay the real file
//   system's) and the bundle downloader (the loop's web requests into a file);
// - the dead-object thrower, raising korv::NullReferenceException (error type 3001);
// - the safe area's screen facts (the display facts at start and at every change) and the reward
//   icons' screen centre (the display's current size).
// Destruction puts every default back. The start-up's engine calls are members here too. Main
// thread; the host must outlive it.
class EngineAdapters {
public:
    explicit EngineAdapters(engine::host::Host& host);
    ~EngineAdapters();
    EngineAdapters(const EngineAdapters&) = delete;
    EngineAdapters& operator=(const EngineAdapters&) = delete;

    // The start-up's engine calls: the build's scene 0 loaded in single mode (fails with the load's
    // error), the target frame rate set to the display's refresh rate, the platform's batch mode,
    // the launch address, the threaded log callback and the low-memory notification.
    korv::Task<void> LoadBootScene();
    void SetTargetFrameRateToDisplay();
    bool IsBatchMode() const;
    std::string ApplicationUrl() const;
    korv::Subscription SubscribeLog(std::function<void(const std::string&, const std::string&, LogType)> handler) const;
    korv::Subscription SubscribeLowMemory(std::function<void()> handler);

    engine::host::Host& Host() const { return host_; }
    // The component hosting the kernel's routines.
    RoutineHostComponent& RoutineHost() const { return *routineHost_; }
    // The one "Global scripts" object (not saved, kept across scene loads), made again with its
    // components when it was destroyed: the routine host and the kernel's global holder.
    engine::core::SceneObject& GlobalObject();

private:
    engine::host::Host& host_;
    engine::core::ObjectRef<RoutineHostComponent> routineHost_;
    engine::core::ObjectRef<GlobalScriptsComponent> globalScripts_;
    std::shared_ptr<EngineFrameStep> frameStep_;
    std::shared_ptr<DeviceNativeCalls> nativeCalls_;
    std::vector<engine::core::Subscription> subscriptions_;
    engine::core::DeadObjectThrower previousThrower_;
};

}  // namespace tamrows::client
