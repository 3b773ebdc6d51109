/*
 * Builds and sends the funnel, connection, bundle, error, exit, frame-rate and device events. A
 * typical sender updates its counter or timestamp in the shared state, checks for a client, fills
 * a detail map and hands it to SendTimed or the Telemetry facade. Values needed later are copied
 * out under stateLock, and the lock is released before HasClient or a send is called. Whether the
 * state changes before or after the client check differs by event and decides if activity without
 * a client is counted.
 */
#include "client/kernel/client_telemetry.h"

#include <boost/describe/members.hpp>
#include <boost/json.hpp>
#include <fmt/format.h>

#include <array>
#include <type_traits>

#include "client/kernel/detail/client_telemetry_state.h"
#include "client/kernel/user_device_info.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/request_base.h"

namespace tamrows::client {
namespace {

using namespace detail::telemetry;

// The re-entrance guard of error reporting: an error logged while one is being reported on the
// same thread is ignored; other threads keep reporting theirs.
thread_local bool errorReportingSupressed = false;

// Indexed by the numeric value of AppExitReason, so entries must stay in enum order; a new reason
// at the end needs a name here or is sent as a number.
constexpr std::array<const char*, 17> ExitReasonNames{
    "Unknown", "ExitSelf", "Signaled", "LowMemory", "Crash", "CrashNative", "Anr", "InitializationFailure",
    "PermissionChange", "ExcessiveResourceUsage", "UserRequested", "UserStopped", "DependencyDied", "Other",
    "Freezer", "PackageStateChange", "PackageUpdated"};

std::string ExitReasonName(AppExitReason reason) {
    auto value = static_cast<std::int32_t>(reason);
    // Tested by itself because the table has no entry for this reason.
    if (reason == AppExitReason::RuntimeAnr) return "RuntimeAnr";
    if (value >= 0 && value < static_cast<std::int32_t>(ExitReasonNames.size())) return ExitReasonNames[static_cast<std::size_t>(value)];
    return std::to_string(value);
}

// The device record as its JSON object: every member under its declared name, absent texts left
// out as the event writer leaves out absent values, the store as its number.
class DeviceInfoDetail final : public quarnel::FreeFormObject {
public:
    explicit DeviceInfoDetail(DeviceInfo info) : info_(std::move(info)) {}

    void WriteJson(boost::json::value& out) const override {
        boost::json::object object;
        // Walks the described public members of DeviceInfo at compile time, so a member added to
        // that description is sent without a change here. Each type must fit one of the three
        // branches below, or the build fails.
        boost::mp11::mp_for_each<boost::describe::describe_members<DeviceInfo, boost::describe::mod_public>>([&](auto member) {
            const auto& value = info_.*member.pointer;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
                if (value) object[member.name] = *value;
            } else if constexpr (std::is_enum_v<Value>) {
                object[member.name] = static_cast<std::int64_t>(value);
            } else {
                object[member.name] = value;
            }
        });
        // The result is handed over only once complete, so an exception while building leaves out
        // untouched.
        out = std::move(object);
    }
    std::string ToString() const override {
        boost::json::value out;
        WriteJson(out);
        return boost::json::serialize(out);
    }

private:
    DeviceInfo info_;
};

}  // namespace

void ClientTelemetry::SendFunnelEvent(FunnelStage stage) {
    // Checked before the state is touched: a stage reported without a client does not move the
    // point from which the next delta is measured.
    if (!HasClient(fmt::format("[Telemetry] Funnel event {} is reported before client initialization", FunnelStageName(stage)))) {
        return;
    }
    float now = RealtimeSinceStartup();
    float delta;
    {
        std::lock_guard guard(stateLock);
        // Seconds since the previous funnel event. With the last one at 12.5 and now at 14.0 the
        // delta is sent as "1.50", and the next is measured from 14.0. Reading and replacing under
        // one lock keeps concurrent stages from using the same starting point.
        delta = now - state.lastFunnelEventRealtime;
        state.lastFunnelEventRealtime = now;
    }
    auto detail = std::make_shared<Detail>();
    detail->Add("stage", std::to_string(static_cast<std::int32_t>(stage)));
    detail->Add("stageName", FunnelStageName(stage));
    detail->Add("delta", Format(static_cast<double>(delta)));
    SendTimed("funnel", detail);
}

void ClientTelemetry::SendReinitEvent(const std::string& reason) {
    std::int32_t count;
    {
        std::lock_guard guard(stateLock);
        // Counted before the client check, so reinits without a client still raise the number that
        // later events report.
        count = ++state.reinitNum;
    }
    if (!HasClient(fmt::format("[Telemetry] Reinit #{} is reported before client initialization", count))) return;
    auto detail = std::make_shared<Detail>();
    detail->Add("reinitCount", std::to_string(count));
    detail->Add("reason", reason);
    // Timing is added by hand because this event goes out through SendMetaEvent instead of
    // SendTimed.
    AddTimeInfo(*detail);
    Telemetry::SendMetaEvent("reinit", detail);
}

void ClientTelemetry::SendConnectionAttemptEvent(bool success) {
    std::int32_t failsBefore;
    {
        std::lock_guard guard(stateLock);
        // The event reports the failures before this attempt, while the counter already includes
        // it. Two failures and then a success send 0, 1 and 2, and leave the counter at 0.
        failsBefore = state.connectionAttemptsCount;
        state.connectionAttemptsCount = success ? 0 : failsBefore + 1;
    }
    if (!HasClient(fmt::format("[Telemetry] Connection attempt (success: {}) is reported before client initialization", BoolText(success)))) {
        return;
    }
    auto detail = WithReinitCount();
    detail->Add("failsBefore", std::to_string(failsBefore));
    detail->Add("success", BoolText(success));
    SendTimed("connect", detail);
}

namespace {
// Shared body of the two events below, which differ only in name and error line. It reads the
// count of failed attempts without changing it.
void SendConnectionCounts(const char* name, std::int32_t sent, std::int32_t received) {
    auto detail = WithReinitCount();
    detail->Add("failsBefore", std::to_string(ClientTelemetry::ConnectionAttemptsCount()));
    detail->Add("sent", std::to_string(sent));
    detail->Add("received", std::to_string(received));
    SendTimed(name, detail);
}

// Counts the download end; only one device in ten sends the event.
bool CountBundleEnd(const char* errorLine) {
    {
        std::lock_guard guard(stateLock);
        // Recorded ahead of the client and one-in-ten checks, so the history covers downloads
        // whose event is never sent. Failed downloads are entered here as well as successful ones.
        Push(state.bundleDlCompletes, state.env.utcNow());
    }
    return HasClient(errorLine) && ClientTelemetry::IsUserNth(ClientTelemetry::BundleEventsFromEachNthUser);
}
}  // namespace

void ClientTelemetry::SendConnectionIssuesEvent(std::int32_t sent, std::int32_t received) {
    if (!HasClient("[Telemetry] Connection issues reported before client initialization")) return;
    SendConnectionCounts("connectIssue", sent, received);
}

void ClientTelemetry::SendDisconnectEvent(std::int32_t sent, std::int32_t received) {
    if (!HasClient("[Telemetry] Disconnect is reported before client initialization")) return;
    SendConnectionCounts("disconnect", sent, received);
}

void ClientTelemetry::SendBundleSuccessEvent(const std::string& hash, const std::string& name, std::int64_t size) {
    if (!CountBundleEnd("[Telemetry] Bundle success is reported before client initialization")) return;
    auto detail = WithReinitCount();
    detail->Add("hash", hash);
    detail->Add("name", name);
    detail->Add("size", std::to_string(size));
    SendTimed("dlOk", detail);
}

void ClientTelemetry::SendBundleFailEvent(const std::string& hash, const std::string& name, const std::string& type,
                                          const std::string& details) {
    if (!CountBundleEnd("[Telemetry] Bundle fail is reported before client initialization")) return;
    auto detail = WithReinitCount();
    detail->Add("hash", hash);
    detail->Add("name", name);
    detail->Add("type", type);
    detail->Add("details", details);
    SendTimed("dlFail", detail);
}

void ClientTelemetry::SendBundleNoSourceEvent(const std::string& hash, const std::string& name) {
    // Going through the fail event also enters the missing source in the history of download ends.
    SendBundleFailEvent(hash, name, "NoSource", "");
}

// Only the time is kept; hash and file name are ignored. Loads and downloads have separate
// histories.
void ClientTelemetry::OnBundleLoadStarted(const std::string&, const std::string&) {
    std::lock_guard guard(stateLock);
    Push(state.bundleLoadStarts, state.env.utcNow());
}

void ClientTelemetry::OnBundleDlStarted(const std::string&, const std::string&) {
    std::lock_guard guard(stateLock);
    Push(state.bundleDlStarts, state.env.utcNow());
}

void ClientTelemetry::SendErrorEvent(const std::string& message, const std::string& stack) {
    if (errorReportingSupressed) return;
    errorReportingSupressed = true;
    // Clears the flag on every way out, including the early return below and an exception from
    // sending. It is declared after the re-entrance check, so a nested call that returns there
    // cannot clear the flag of the outer one.
    struct Clear {
        ~Clear() { errorReportingSupressed = false; }
    } clear;
    // Runs with the guard already set, because the line it logs may come back through
    // OnLogCallback on this thread.
    if (!HasClient("[Telemetry] Error '" + message + "' is reported before client initialization")) return;
    auto error = Cut(message, ErrorDetailsLengthLimit);
    auto detail = WithReinitCount();
    detail->Add("error", error);
    // The stack gets what the message left over: 120 characters of message leave 380, and a
    // message of 500 or more leaves none. This relies on Cut never returning more than its limit,
    // since the unsigned subtraction would otherwise wrap.
    detail->Add("stack", Cut(stack, ErrorDetailsLengthLimit - error.size()));
    SendTimed("error", detail);
}

// With an empty stack the exception's text may use the whole limit.
void ClientTelemetry::SendErrorEvent(const std::exception& error) { SendErrorEvent(error.what(), ""); }

void ClientTelemetry::OnLogCallback(const std::string& message, const std::string& stack, LogType type) {
    if (type == LogType::Exception) SendErrorEvent(message, stack);
}

void ClientTelemetry::OnLowMemory() {
    std::string device;
    {
        std::lock_guard guard(stateLock);
        // Warnings are counted even when there is no client to report them.
        ++state.memoryWarningCount;
        device = state.env.deviceName;
    }
    if (!HasClient("[Telemetry] LowMemory reported before client initialization")) return;
    auto detail = WithReinitCount();
    detail->Add("device", device);
    SendTimed("lowMemory", detail);
}

void ClientTelemetry::SendAppExitEvent(const AppExitInfoProvider::ExitInfo& record) {
    if (!HasClient("[Telemetry] ANR reported before client initialization")) return;
    auto detail = std::make_shared<Detail>();
    {
        std::lock_guard guard(stateLock);
        detail->Add("device", state.env.deviceName);
    }
    detail->Add("reason", ExitReasonName(record.Reason));
    detail->Add("status", std::to_string(record.Status));
    detail->Add("pss", std::to_string(record.Pss));
    detail->Add("rss", std::to_string(record.Rss));
    // Milliseconds since the clock's epoch, with any finer fraction cut off.
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(record.Timestamp.time_since_epoch()).count();
    detail->Add("exitTimestamp", std::to_string(millis));
    // Bypasses SendTimed: the event describes a recorded exit and carries that record's own
    // timestamp.
    Telemetry::SendEvent("exitInfo", detail);
}

void ClientTelemetry::SendAnrSupervisorEvent(bool gmsBlocked, const std::string& stack) {
    std::string device;
    {
        std::lock_guard guard(stateLock);
        auto now = state.env.utcNow();
        // The check and the update below share one lock, so two threads cannot both pass within
        // the interval. After an event at second 0, a call at 299 is dropped and one at 300 goes
        // through.
        if (state.lastAnrSupervisorEvent && now - *state.lastAnrSupervisorEvent < MinAnrSupervisorEventInterval) return;
        // Noted only with a client, so a report that cannot be sent does not hold back the next
        // one. The member is read directly because the lock is already held.
        if (state.client) state.lastAnrSupervisorEvent = now;
        device = state.env.deviceName;
    }
    if (!HasClient("[Telemetry] ANR reported before client initialization")) return;
    auto detail = WithReinitCount();
    detail->Add("gmsBlocked", BoolText(gmsBlocked));
    detail->Add("stack", Cut(stack, AnrDetailsLengthLimit));
    detail->Add("device", device);
    SendTimed("anrSupervisor", detail);
}

void ClientTelemetry::SendDesyncEvent(const korv::RequestBase<void>& request, const std::string& location,
                                      const std::string& diff) {
    // A request without a module is reported as "." followed by its name.
    Telemetry::EventBuilder("desync")
        .P("request", request.module().value_or("") + "." + request.name())
        .P("location", location)
        .P("diff", diff)
        .Send();
}

void ClientTelemetry::SendScenePerformance() {
    std::unique_ptr<LightFpsCounter> previous;
    {
        std::lock_guard guard(stateLock);
        // Taken out under the lock but disposed of after its release, because the counter's report
        // callback takes the same lock.
        previous = std::move(state.scenePerformanceCounter);
    }
    if (previous) previous->Dispose();
    previous.reset();
    auto counter = std::make_unique<LightFpsCounter>(ScenePerformanceMeasurementDurationS, [](const std::string& report) {
        // The report comes long after the measurement began, and the client may have been reset by
        // then; it is then dropped without an error line.
        if (!Client()) return;
        auto detail = WithReinitCount();
        std::string scene;
        {
            std::lock_guard guard(stateLock);
            detail->Add("device", state.env.deviceName);
            // Read when the report arrives, so the event names the scene current at the end of the
            // measurement.
            scene = state.currSceneName;
        }
        detail->Add("scene", scene.empty() ? std::string("null") : scene);
        detail->Add("fps_share", report);
        SendTimed("fps", detail);
    });
    std::lock_guard guard(stateLock);
    state.scenePerformanceCounter = std::move(counter);
}

void ClientTelemetry::SendDeviceInfoEvent() {
    // Returns before the device record is gathered, and logs nothing.
    if (!Client()) return;
    Telemetry::SendMetaEvent("deviceInfo", std::make_shared<DeviceInfoDetail>(UserDeviceInfo::GetDeviceInfo()));
}

void ClientTelemetry::SendLocationMemory(const std::string& location, std::int64_t memory, std::int64_t memoryOS) {
    auto detail = WithDevice();
    detail->Add("location", location);
    detail->Add("memory", FormatMemory(memory));
    detail->Add("memoryOS", FormatMemory(memoryOS));
    SendTimed("locationMemory", detail);
}

}  // namespace tamrows::client
