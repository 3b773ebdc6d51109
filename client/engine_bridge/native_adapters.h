#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/native_calls.h"
#include "engine/host/host.h"
#include "engine/platform/watchdog.h"

// The kernel's native seams over the host's device bridge and the engine's watchdog.
namespace tamrows::client {

// The kernel's native calls over the host's device bridge (Host::Bridge, read at every lookup, so
// a bridge set later is the one asked):
// - a class the bridge has answers static calls through it; a static field reads as the static
//   call of its name without arguments; the bridge has no instances, so an object argument is
//   refused (the call throws) and answers are texts, flags, numbers (a whole number reads as an
//   integer) or callbacks;
// - a callback crosses as a function whose first argument, a text, names the method the native
//   side calls; the rest are its arguments;
// - "ANRSupervisor", when the bridge has none, is the engine's watchdog over the host's frame loop:
//   "create" (callback, flag) makes it, calling the callback's "onAnrDetected(flag, text)" on the
//   watchdog's thread; "start" and "stop" start and stop it; other methods answer none.
// Destruction stops the watchdog; class handles still held then answer nothing but a failure.
// Lookups on any thread; calls on the main thread; the host must outlive the object.
class DeviceNativeCalls final : public INativeCalls {
public:
    explicit DeviceNativeCalls(engine::host::Host& host,
                               double watchdogThresholdSeconds = engine::platform::Watchdog::kThreshold);
    ~DeviceNativeCalls() override;
    DeviceNativeCalls(const DeviceNativeCalls&) = delete;
    DeviceNativeCalls& operator=(const DeviceNativeCalls&) = delete;

    std::shared_ptr<INativeClass> FindClass(std::string_view name) override;
    // The watchdog "ANRSupervisor.create" made, or null.
    const engine::platform::Watchdog* Watchdog() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The kernel's native value of a bridge value, and the reverse (which throws std::invalid_argument
// for a native object, which the bridge cannot carry).
NativeValue KernelValueOf(const engine::platform::NativeValue& value);
engine::platform::NativeValue BridgeValueOf(const NativeValue& value);

// The process-exit records of the host's device bridge: Android when the bridge's platform is, its
// API level and records as it answers them, the platform clock the system clock (milliseconds
// since the Unix epoch). Main thread; the host must outlive it.
class DeviceExitRecordSource final : public IExitRecordSource {
public:
    explicit DeviceExitRecordSource(engine::host::Host& host) : host_(host) {}
    bool IsAndroid() const override;
    std::int32_t ApiLevel() const override;
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override;
    std::int64_t CurrentTimeMillis() const override;

private:
    engine::host::Host& host_;
};

}  // namespace tamrows::client
