#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/telemetry_client.h"
#include "shared/contracts/free_form_object.h"
#include "shared/contracts/string_dictionary.h"

namespace tamrows::client {

// Start-up milestones; the numbers are stable identifiers sent with every funnel event.
enum class FunnelStage : std::int32_t {
    EngineStartup = 20, PluginsInit = 30, AFInit = 40, LocalDataInit = 50, SocialInit = 60,
    AnnouncerReq = 70, BundlerInit = 80, InitPackDLStart = 90, InitPackDLFinish = 100,
    FirstSessionPackDLStart = 110, FirstSessionPackDLFinish = 120, AuthReq = 130, SystemsInit = 140,
    SceneLoad = 150, SceneLoaded = 160, LoaderHide = 170, PopupsFinished = 180,
};
// The stage's name ("EngineStartup"), or its number as text for an unknown value.
std::string FunnelStageName(FunnelStage stage);

// The player detail sent with every event: deviceId, platform, country, session, activationNum
// in this order.
struct ClientTelemetryPlayerDetail final : quarnel::FreeFormObject {
    std::string deviceId;
    std::string platform;
    std::string country;
    std::int32_t session = 0;
    std::int32_t activationNum = 0;

    void WriteJson(boost::json::value& out) const override;
    std::string ToString() const override;
};

// The static front of the client's technical telemetry: one sender per kind of event builds the
// event's detail (a text map with its keys in a fixed order), adds the timing context and hands it
// to the Telemetry facade, whose context is the telemetry client. Senders never wait for the
// network and never throw, except SendErrorEvent passing on a failure of the sending itself.
class ClientTelemetry {
public:
    static constexpr const char* AppName = "tmw";
    static constexpr std::size_t ErrorDetailsLengthLimit = 500;
    static constexpr std::size_t AnrDetailsLengthLimit = 1000;
    static constexpr std::chrono::seconds MinAnrSupervisorEventInterval{300};
    static constexpr std::int32_t BundleEventsFromEachNthUser = 10;
    static constexpr std::size_t BundleEventsHistoryLength = 500;

    using TimePoint = std::chrono::system_clock::time_point;

    // The facts the client takes from the platform and the build; neutral defaults.
    struct Environment {
        std::function<TimePoint()> utcNow = [] { return std::chrono::system_clock::now(); };
        // Real seconds since the engine started (the cooldown clock and the process start).
        std::function<double()> engineRealtime;
        std::string deviceName = "unknown";
        std::string country;
        std::string platform = "Editor";
        std::string deviceId;
        std::string clientVersion = "0.0.0";
        bool debug = false;
        bool partnerEdition = false;
        // Evaluated before every post; the consent seam allows sending by default.
        std::function<bool()> sendingAllowed = [] { return true; };
        // Deployment settings: full URLs ending in "/api/v2/events".
        std::string devEndpoint = "https://dev.telemetry.invalid/api/v2/events";
        std::string prodEndpoint = "https://telemetry.invalid/api/v2/events";
        std::string partnerEndpoint = "https://cn.telemetry.invalid/api/v2/events";
    };

    // The process-start setup: clears every counter and history, takes the process start time and
    // installs the client (may be null) as the Telemetry facade's context.
    static void Setup(Environment environment, std::shared_ptr<TelemetryClient> client);
    // The same with the telemetry's own client (WebUtil::CreateTelemetryClient under AppName); when
    // that fails the exception is logged and there is no client.
    static void Setup(Environment environment);
    // Fills the player detail and the nonce, starts the client at Endpoint() and sends
    // "clientSession"; an exception is logged and ends Init where it happened.
    static void Init();
    // Disposes the client and forgets it; later events log their error line.
    static void Reset();

    static std::string Endpoint();
    // Seconds since the process start.
    static float RealtimeSinceStartup();
    static std::optional<korv::Guid> sessionId();
    static void SetServerParameters(korv::Guid serverSessionId, std::optional<std::string> serverVersion);
    static void ForceFlush();
    // A resume (false) counts one activation; a pause does nothing.
    static void UpdateActivationNum(bool paused);
    static void UpdatePlayerSession(std::int32_t session);
    static void SetNonce(std::int32_t nonce);
    static std::int32_t Nonce();
    static bool IsUserNth(std::int32_t n);
    // Entries at or after since, counted from the end of the time-ordered list.
    static std::size_t CountLast(const std::deque<TimePoint>& list, TimePoint since);

    // Fixed-point text with two decimals; "1"/"0".
    static std::string Format(double value);
    static std::string Format(bool value);
    static std::string FormatMemory(std::int64_t bytes);
    // Adds "realtime", "focus" and "adtime" ("null" before any ad result) where absent.
    static quarnel::StringDictionary& AddTimeInfo(quarnel::StringDictionary& detail);

    static void SendFunnelEvent(FunnelStage stage);
    static void SendReinitEvent(const std::string& reason);
    static void SendConnectionAttemptEvent(bool success);
    static void SendConnectionIssuesEvent(std::int32_t sent, std::int32_t received);
    static void SendDisconnectEvent(std::int32_t sent, std::int32_t received);
    static void SendBundleSuccessEvent(const std::string& hash, const std::string& name, std::int64_t size);
    static void SendBundleFailEvent(const std::string& hash, const std::string& name, const std::string& type,
                                    const std::string& details);
    static void SendBundleNoSourceEvent(const std::string& hash, const std::string& name);
    static void OnBundleLoadStarted(const std::string& hash, const std::string& fileName);
    static void OnBundleDlStarted(const std::string& hash, const std::string& fileName);
    // At most 500 characters of message and stack together; an error raised while one is being
    // reported on the same thread is ignored.
    static void SendErrorEvent(const std::string& message, const std::string& stack);
    static void SendErrorEvent(const std::exception& error);
    // The engine's log callback: exceptions become "error" events. Any thread.
    static void OnLogCallback(const std::string& message, const std::string& stack, bool isException);
    static void OnLowMemory();
    static void SendAppExitEvent(const AppExitInfoProvider::ExitInfo& record);
    // Dropped when less than 300 seconds passed since the last one. The watchdog's thread.
    static void SendAnrSupervisorEvent(bool gmsBlocked, const std::string& stack);
    // Records the time of an ad result (the fake ad type passes fake and changes nothing).
    static void OnAdResult(bool fake);
    // A shared-builder event named name unless one was sent less than cooldownSeconds ago (engine
    // real time); false and a cleared builder then.
    static bool TrySendEventWithCooldown(const std::string& name, double cooldownSeconds, TelemetryEvent& builder);

    static std::int32_t ConnectionAttemptsCount();
    static std::int32_t MemoryWarningCount();
    static std::size_t BundleDlCompletesCount();
};

}  // namespace tamrows::client
