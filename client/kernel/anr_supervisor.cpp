/*
 * Runs a native watchdog for "application not responding" states and passes its detections to
 * AppExitInfoProvider. A single watchdog lives in a static slot and is created and started on
 * first need, by an ad event or a debug call. Detections arrive on the watchdog's own thread,
 * while control calls go out through the native class handle.
 */
#include "client/kernel/anr_supervisor.h"

#include <exception>
#include <memory>
#include <string>

#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/detail/native_class_handle.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

constexpr const char* kPrefix = "[ANRSupervisor]";

// The object handed to the watchdog; called on the watchdog's thread.
class AnrDetectedCallbackProxy final : public INativeCallback {
public:
    void Invoke(std::string_view method, const NativeArguments& arguments) override {
        if (method != "onAnrDetected") return;
        // A missing or non-boolean first argument counts as false, and a missing stack trace stays
        // empty, so the detection is still reported.
        const bool gmsBlocked = arguments.size() > 0 && std::holds_alternative<bool>(arguments[0]) && std::get<bool>(arguments[0]);
        std::string stacktrace;
        if (arguments.size() > 1) {
            if (const auto* text = std::get_if<std::string>(&arguments[1])) stacktrace = *text;
        }
        // A standard exception is logged here instead of escaping into the native caller's thread.
        try {
            AppExitInfoProvider::OnAnrDetected(gmsBlocked, stacktrace);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string(kPrefix) + " onAnrDetected: " + error.what());
        }
    }
};

struct Watchdog {
    detail::NativeClassHandle anrSupervisor{NativeClassNames::AnrSupervisor, kPrefix};
    std::shared_ptr<AnrDetectedCallbackProxy> proxy = std::make_shared<AnrDetectedCallbackProxy>();
};

std::unique_ptr<Watchdog>& Slot() {
    static std::unique_ptr<Watchdog> watchdog;
    return watchdog;
}

Watchdog& EnsureStarted() {
    auto& watchdog = Slot();
    // Later calls return here, so create and start are sent once per watchdog.
    if (watchdog) return *watchdog;
    watchdog = std::make_unique<Watchdog>();
    // The proxy is also held by the Watchdog, and is passed as the interface pointer that native
    // arguments carry.
    watchdog->anrSupervisor.CallStatic("create", {std::shared_ptr<INativeCallback>(watchdog->proxy), true});
    watchdog->anrSupervisor.CallStatic("start");
    return *watchdog;
}

}  // namespace

void ANRSupervisor::OnAdStarted() { EnsureStarted(); }
void ANRSupervisor::OnAdFinished() { EnsureStarted(); }
void ANRSupervisor::Stop() {
    // Looks at the slot directly, because EnsureStarted would create a watchdog just to stop it.
    if (auto& watchdog = Slot()) watchdog->anrSupervisor.CallStatic("stop");
}
void ANRSupervisor::DebugGenerateAnr() { EnsureStarted().anrSupervisor.CallStatic("generateANROnMainThreadTEST"); }
void ANRSupervisor::DebugRestartAndroid() { EnsureStarted().anrSupervisor.CallStatic("restartApp"); }
void ANRSupervisor::DebugKillProcessAndroid() { EnsureStarted().anrSupervisor.CallStatic("closeApp"); }
// With the slot empty, the next EnsureStarted builds and starts a new watchdog.
void ANRSupervisor::Reset() { Slot().reset(); }

}  // namespace tamrows::client
