#include "client/kernel/client_telemetry.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <array>
#include <mutex>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "client/kernel/web_util.h"
#include "shared/contracts/admin.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

using Detail = quarnel::StringDictionary;
using TimePoint = ClientTelemetry::TimePoint;

struct State {
    ClientTelemetry::Environment env;
    TimePoint startupTime;
    TimePoint focusTime;
    std::optional<TimePoint> lastAdTime;
    std::shared_ptr<TelemetryClient> client;
    std::int32_t activationCounter = 0;
    float lastFunnelEventRealtime = 0;
    std::int32_t reinitNum = 0;
    std::int32_t memoryWarningCount = 0;
    std::int32_t connectionAttemptsCount = 0;
    std::optional<TimePoint> lastAnrSupervisorEvent;
    std::deque<TimePoint> bundleLoadStarts, bundleDlStarts, bundleDlCompletes;
    std::int32_t nonce = 0;
    std::shared_ptr<ClientTelemetryPlayerDetail> currentPlayerDetail = std::make_shared<ClientTelemetryPlayerDetail>();
    std::map<std::string, double> EventsCooldowns;
};

// Senders run on the main thread, the log callback and the watchdog on others: the counters are
// read and moved under this lock, which is never held while an event is sent or a line logged.
std::mutex stateLock;
State state;
// The re-entrance guard of error reporting: an error logged while one is being reported on the
// same thread is ignored; other threads keep reporting theirs.
thread_local bool errorReportingSupressed = false;

constexpr std::array<std::pair<FunnelStage, const char*>, 17> FunnelStageNames{{
    {FunnelStage::EngineStartup, "EngineStartup"}, {FunnelStage::PluginsInit, "PluginsInit"},
    {FunnelStage::AFInit, "AFInit"}, {FunnelStage::LocalDataInit, "LocalDataInit"},
    {FunnelStage::SocialInit, "SocialInit"}, {FunnelStage::AnnouncerReq, "AnnouncerReq"},
    {FunnelStage::BundlerInit, "BundlerInit"}, {FunnelStage::InitPackDLStart, "InitPackDLStart"},
    {FunnelStage::InitPackDLFinish, "InitPackDLFinish"}, {FunnelStage::FirstSessionPackDLStart, "FirstSessionPackDLStart"},
    {FunnelStage::FirstSessionPackDLFinish, "FirstSessionPackDLFinish"}, {FunnelStage::AuthReq, "AuthReq"},
    {FunnelStage::SystemsInit, "SystemsInit"}, {FunnelStage::SceneLoad, "SceneLoad"},
    {FunnelStage::SceneLoaded, "SceneLoaded"}, {FunnelStage::LoaderHide, "LoaderHide"},
    {FunnelStage::PopupsFinished, "PopupsFinished"},
}};

constexpr std::array<const char*, 18> ExitReasonNames{
    "Unknown", "ExitSelf", "Signaled", "LowMemory", "Crash", "CrashNative", "Anr", "InitializationFailure",
    "PermissionChange", "ExcessiveResourceUsage", "UserRequested", "UserStopped", "DependencyDied", "Other",
    "Freezer", "PackageStateChange", "PackageUpdated", "RuntimeAnr"};

std::string ExitReasonName(AppExitReason reason) {
    auto value = static_cast<std::int32_t>(reason);
    if (reason == AppExitReason::RuntimeAnr) return "RuntimeAnr";
    if (value >= 0 && value < 17) return ExitReasonNames[static_cast<std::size_t>(value)];
    return std::to_string(value);
}

double SecondsBetween(TimePoint from, TimePoint to) { return std::chrono::duration<double>(to - from).count(); }

std::shared_ptr<TelemetryClient> Client() {
    std::lock_guard guard(stateLock);
    return state.client;
}

// The client, or none after logging the sender's "before client initialization" line.
bool HasClient(const std::string& errorLine) {
    if (Client()) return true;
    korv::Logger::Current().LogError(errorLine);
    return false;
}

void Push(std::deque<TimePoint>& history, TimePoint at) {
    history.push_back(at);
    while (history.size() > ClientTelemetry::BundleEventsHistoryLength) history.pop_front();
}

std::int32_t ReinitCount() {
    std::lock_guard guard(stateLock);
    return state.reinitNum;
}

// A detail set that starts with "reinitCount".
std::shared_ptr<Detail> WithReinitCount() {
    auto detail = std::make_shared<Detail>();
    detail->Add("reinitCount", std::to_string(ReinitCount()));
    return detail;
}

void SendTimed(const std::string& name, const std::shared_ptr<Detail>& detail) {
    ClientTelemetry::AddTimeInfo(*detail);
    Telemetry::SendEvent(name, detail);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string Cut(const std::string& text, std::size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }

}  // namespace

std::string FunnelStageName(FunnelStage stage) {
    for (const auto& [value, name] : FunnelStageNames) {
        if (value == stage) return name;
    }
    return std::to_string(static_cast<std::int32_t>(stage));
}

void ClientTelemetryPlayerDetail::WriteJson(boost::json::value& out) const {
    boost::json::object object;
    object["deviceId"] = deviceId;
    object["platform"] = platform;
    object["country"] = country;
    object["session"] = session;
    object["activationNum"] = activationNum;
    out = std::move(object);
}

std::string ClientTelemetryPlayerDetail::ToString() const {
    boost::json::value out;
    WriteJson(out);
    return boost::json::serialize(out);
}

void ClientTelemetry::Setup(Environment environment, std::shared_ptr<TelemetryClient> client) {
    {
        std::lock_guard guard(stateLock);
        state = State{};
        state.env = std::move(environment);
        if (!state.env.engineRealtime) {
            state.env.engineRealtime = [] { return static_cast<double>(Engine::Clock().realtimeSinceStartup()); };
        }
        auto sinceStart = std::chrono::duration<double>(state.env.engineRealtime());
        state.startupTime = state.env.utcNow() - std::chrono::duration_cast<TimePoint::duration>(sinceStart);
        state.focusTime = state.startupTime;
        state.client = client;
    }
    Telemetry::SetContext(client);
}

void ClientTelemetry::Setup(Environment environment) {
    Setup(std::move(environment), WebUtil::CreateTelemetryClient(AppName));
}

void ClientTelemetry::Init() {
    try {
        std::shared_ptr<TelemetryClient> client;
        std::shared_ptr<ClientTelemetryPlayerDetail> detail;
        Environment env;
        {
            std::lock_guard guard(stateLock);
            detail = state.currentPlayerDetail;
            detail->country = state.env.country;
            detail->platform = state.env.platform;
            detail->deviceId = state.env.deviceId;
            state.nonce = quarnel::admin::TextHash(state.env.deviceId);
            client = state.client;
            env = state.env;
        }
        if (client) client->Start(Endpoint(), env.clientVersion, detail, env.sendingAllowed, env.debug);
        AppExitInfoProvider::DoOnInitialized([] {
            for (const auto& record : AppExitInfoProvider::NewExitInfos()) SendAppExitEvent(record);
        });
        Telemetry::SendMetaEvent("clientSession", std::make_shared<Detail>());
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void ClientTelemetry::Reset() {
    std::shared_ptr<TelemetryClient> client;
    {
        std::lock_guard guard(stateLock);
        client = std::move(state.client);
        state.client = nullptr;
    }
    if (client) client->Dispose();
}

std::string ClientTelemetry::Endpoint() {
    std::lock_guard guard(stateLock);
    if (state.env.debug) return state.env.devEndpoint;
    return state.env.partnerEdition ? state.env.partnerEndpoint : state.env.prodEndpoint;
}

float ClientTelemetry::RealtimeSinceStartup() {
    std::lock_guard guard(stateLock);
    return static_cast<float>(SecondsBetween(state.startupTime, state.env.utcNow()));
}

std::optional<korv::Guid> ClientTelemetry::sessionId() {
    auto client = Client();
    if (!client) return std::nullopt;
    return client->sessionId;
}

void ClientTelemetry::SetServerParameters(korv::Guid serverSessionId, std::optional<std::string> serverVersion) {
    if (auto client = Client()) client->SetServerParameters(serverSessionId, std::move(serverVersion));
}

void ClientTelemetry::ForceFlush() {
    try {
        if (auto client = Client()) client->ForceFlush();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void ClientTelemetry::UpdateActivationNum(bool paused) {
    if (paused) return;
    std::lock_guard guard(stateLock);
    ++state.activationCounter;
    state.focusTime = state.env.utcNow();
    state.currentPlayerDetail->activationNum = state.activationCounter;
}

void ClientTelemetry::UpdatePlayerSession(std::int32_t session) {
    std::lock_guard guard(stateLock);
    state.currentPlayerDetail->session = session;
}

void ClientTelemetry::SetNonce(std::int32_t nonce) {
    std::lock_guard guard(stateLock);
    state.nonce = nonce;
}

std::int32_t ClientTelemetry::Nonce() {
    std::lock_guard guard(stateLock);
    return state.nonce;
}

bool ClientTelemetry::IsUserNth(std::int32_t n) { return Nonce() % n == 0; }

std::size_t ClientTelemetry::CountLast(const std::deque<TimePoint>& list, TimePoint since) {
    std::size_t count = 0;
    for (auto it = list.rbegin(); it != list.rend() && *it >= since; ++it) ++count;
    return count;
}

std::string ClientTelemetry::Format(double value) { return fmt::format("{:.2f}", value); }
std::string ClientTelemetry::Format(bool value) { return value ? "1" : "0"; }
std::string ClientTelemetry::FormatMemory(std::int64_t bytes) {
    return Format(static_cast<double>(bytes) / 1024.0 / 1024.0) + "MB";
}

quarnel::StringDictionary& ClientTelemetry::AddTimeInfo(quarnel::StringDictionary& detail) {
    TimePoint now, focus;
    std::optional<TimePoint> ad;
    {
        std::lock_guard guard(stateLock);
        now = state.env.utcNow();
        focus = state.focusTime;
        ad = state.lastAdTime;
    }
    if (!detail.ContainsKey("realtime")) detail.Add("realtime", Format(static_cast<double>(RealtimeSinceStartup())));
    if (!detail.ContainsKey("focus")) detail.Add("focus", Format(SecondsBetween(focus, now)));
    if (!detail.ContainsKey("adtime")) detail.Add("adtime", ad ? Format(SecondsBetween(*ad, now)) : std::string("null"));
    return detail;
}

void ClientTelemetry::SendFunnelEvent(FunnelStage stage) {
    if (!HasClient(fmt::format("[Telemetry] Funnel event {} is reported before client initialization", FunnelStageName(stage)))) {
        return;
    }
    float now = RealtimeSinceStartup();
    float delta;
    {
        std::lock_guard guard(stateLock);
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
        count = ++state.reinitNum;
    }
    if (!HasClient(fmt::format("[Telemetry] Reinit #{} is reported before client initialization", count))) return;
    auto detail = std::make_shared<Detail>();
    detail->Add("reinitCount", std::to_string(count));
    detail->Add("reason", reason);
    AddTimeInfo(*detail);
    Telemetry::SendMetaEvent("reinit", detail);
}

void ClientTelemetry::SendConnectionAttemptEvent(bool success) {
    std::int32_t failsBefore;
    {
        std::lock_guard guard(stateLock);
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
    SendBundleFailEvent(hash, name, "NoSource", "");
}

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
    struct Clear {
        ~Clear() { errorReportingSupressed = false; }
    } clear;
    if (!HasClient("[Telemetry] Error '" + message + "' is reported before client initialization")) return;
    auto error = Cut(message, ErrorDetailsLengthLimit);
    auto detail = WithReinitCount();
    detail->Add("error", error);
    detail->Add("stack", Cut(stack, ErrorDetailsLengthLimit - error.size()));
    SendTimed("error", detail);
}

void ClientTelemetry::SendErrorEvent(const std::exception& error) { SendErrorEvent(error.what(), ""); }

void ClientTelemetry::OnLogCallback(const std::string& message, const std::string& stack, bool isException) {
    if (isException) SendErrorEvent(message, stack);
}

void ClientTelemetry::OnLowMemory() {
    std::string device;
    {
        std::lock_guard guard(stateLock);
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
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(record.Timestamp.time_since_epoch()).count();
    detail->Add("exitTimestamp", std::to_string(millis));
    Telemetry::SendEvent("exitInfo", detail);
}

void ClientTelemetry::SendAnrSupervisorEvent(bool gmsBlocked, const std::string& stack) {
    std::string device;
    {
        std::lock_guard guard(stateLock);
        auto now = state.env.utcNow();
        if (state.lastAnrSupervisorEvent && now - *state.lastAnrSupervisorEvent < MinAnrSupervisorEventInterval) return;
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

void ClientTelemetry::OnAdResult(bool fake) {
    if (fake) return;
    std::lock_guard guard(stateLock);
    state.lastAdTime = state.env.utcNow();
}

bool ClientTelemetry::TrySendEventWithCooldown(const std::string& name, double cooldownSeconds, TelemetryEvent& builder) {
    std::lock_guard guard(stateLock);
    double now = state.env.engineRealtime();
    auto found = state.EventsCooldowns.find(name);
    if (found != state.EventsCooldowns.end() && now < found->second + cooldownSeconds) {
        builder = TelemetryEvent();
        return false;
    }
    builder = Telemetry::EventBuilder(name);
    state.EventsCooldowns[name] = now;
    return true;
}

std::int32_t ClientTelemetry::ConnectionAttemptsCount() {
    std::lock_guard guard(stateLock);
    return state.connectionAttemptsCount;
}

std::int32_t ClientTelemetry::MemoryWarningCount() {
    std::lock_guard guard(stateLock);
    return state.memoryWarningCount;
}

std::size_t ClientTelemetry::BundleDlCompletesCount() {
    std::lock_guard guard(stateLock);
    return state.bundleDlCompletes.size();
}

}  // namespace tamrows::client
