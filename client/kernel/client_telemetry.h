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

#include <utility>
#include <vector>

#include "client/kernel/ads_types.h"
#include "client/kernel/app_exit_info_provider.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/native_memory_temperature.h"
#include "client/kernel/telemetry_client.h"
#include "shared/configs/live/offers/last_chance_mode.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/contracts/free_form_object.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
template <class T>
class RequestBase;
}  // namespace korv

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

// The name of the result ("Success"), or its number as text for an unknown value.
std::string AdsRewardResultName(AdsRewardResult result);

// The ads controller's current mediator: its network, placement and ad unit; empty without one.
struct DetailedAdInfo {
    std::string network, placement, unitId;
};

// What the offer events report of the player's record of an offer.
struct OfferRecordFacts {
    configs::OfferState state = configs::OfferState::None;
    korv::Timestamp ends;
};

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
    static constexpr double ScenePerformanceMeasurementDurationS = 120;
    static constexpr float TickDelay = 1;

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

        // The ads controller: its mediator's details, the mediator's type name ("None" without
        // one) and the times of its ad shows, oldest first.
        std::function<DetailedAdInfo()> detailedAdInfo = [] { return DetailedAdInfo{}; };
        std::function<std::string()> activeAdMediator = [] { return std::string("None"); };
        std::function<std::vector<korv::Timestamp>()> adShowTimes = [] { return std::vector<korv::Timestamp>{}; };
        // Memory in bytes reserved by the engine (none: the engine clock's allocated memory) and
        // used by the native process (-1: not known).
        std::function<std::int64_t()> engineReservedMemory;
        std::function<std::int64_t()> nativeMemory = [] { return NativeMemoryTemperature::GetMemoryNow(); };
        // The device's local offset from UTC at a time (none: the system time zone's).
        std::function<std::chrono::seconds(TimePoint)> localOffset;
        // Subscriptions to the engine's log messages (called on any thread), its low-memory
        // notification and the screen stack's top-screen change; each returns the token that ends
        // it. None: nothing to subscribe to.
        std::function<korv::Subscription(std::function<void(const std::string& message, const std::string& stack, LogType type)>)>
            subscribeLog;
        std::function<korv::Subscription(std::function<void()>)> subscribeLowMemory;
        std::function<korv::Subscription(std::function<void()>)> subscribeTopScreenChanged;
        // The object name of the screen on top of the screen stack; empty when there is none.
        std::function<std::string()> topScreenName = [] { return std::string(); };
    };

    // The process-start setup: clears every counter and history, takes the process start time and
    // installs the client (may be null) as the Telemetry facade's context.
    static void Setup(Environment environment, std::shared_ptr<TelemetryClient> client);
    // The same with the telemetry's own client (WebUtil::CreateTelemetryClient under AppName); when
    // that fails the exception is logged and there is no client.
    static void Setup(Environment environment);
    // Replaces the environment's three ads sources (the ads controller installs its own after
    // Setup); an empty function keeps the one in place.
    static void SetAdsSources(std::function<DetailedAdInfo()> detailedAdInfo, std::function<std::string()> activeAdMediator,
                              std::function<std::vector<korv::Timestamp>()> adShowTimes);
    // Once per process, main thread: fills the player detail and the nonce, starts the client at
    // Endpoint(), takes the system memory, subscribes Reset to the scheduler's close, the activation
    // count to its pause, the player data and the scene to the Status and Scenes modules' changes
    // and the log and low-memory handlers to the engine (each held once), schedules LateInit for the
    // next frame, sends one "exitInfo" per new exit record once the exit history is read, sends
    // "clientSession" and starts Tick. An exception is logged and ends Init where it happened.
    static void Init();
    // Subscribes OnTopScreenChanged to the screen stack (held once). Main thread.
    static void LateInit();
    // Samples the engine's reserved memory (a failure is logged) and runs again one second of
    // engine time later. Main thread.
    static void Tick();
    // Disposes the client and forgets it, and ends every subscription of Init and LateInit; later
    // events log their error line. Main thread.
    static void Reset();
    // With a current profile, copies the Status module's session number into the player detail.
    static void UpdatePlayerData();
    // With a current profile whose Scenes module names a current scene other than the stored one,
    // the stored one becomes the previous scene and the new name the current one.
    static void UpdateScene();
    // Stores the name of the screen now on top of the screen stack ("" when none).
    static void OnTopScreenChanged();
    static std::string CurrentSceneName();
    static std::string PreviousSceneName();
    static std::string TopScreenName();
    static std::int64_t LastEngineReservedMemory();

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
    template <class List, class T>
    static std::size_t CountLast(const List& list, T since) {
        std::size_t count = 0;
        for (auto it = list.rbegin(); it != list.rend() && !(*it < since); ++it) ++count;
        return count;
    }

    // Fixed-point text with two decimals; "1"/"0".
    static std::string Format(double value);
    static std::string Format(bool value);
    static std::string FormatMemory(std::int64_t bytes);
    // Adds "realtime", "focus" and "adtime" ("null" before any ad result) where absent.
    static quarnel::StringDictionary& AddTimeInfo(quarnel::StringDictionary& detail);
    // Adds the ads controller's "network", "place" and "unit" where absent.
    static quarnel::StringDictionary& AddAdInfo(quarnel::StringDictionary& detail);
    // Sets the context snapshot (scenes, top screen, memory, ads and bundle activity of the last
    // minute); an exception is logged and the detail is returned as far as it was filled.
    static quarnel::StringDictionary& AddFullInfo(quarnel::StringDictionary& detail);
    // Sends a normal event through the Telemetry facade.
    static void SendEvent(const std::string& name, std::shared_ptr<quarnel::StringDictionary> detail);
    static void SendEventRaw(const std::string& name, std::shared_ptr<quarnel::FreeFormObject> detail);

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
    static void OnLogCallback(const std::string& message, const std::string& stack, LogType type);
    static void OnLowMemory();
    static void SendAppExitEvent(const AppExitInfoProvider::ExitInfo& record);
    // Dropped when less than 300 seconds passed since the last one. The watchdog's thread.
    static void SendAnrSupervisorEvent(bool gmsBlocked, const std::string& stack);
    // Records the time of an ad result (the fake ad type passes fake and changes nothing).
    static void OnAdResult(bool fake);
    // "desync": "request" (module "." name), "location", "diff"; a shared-builder event.
    static void SendDesyncEvent(const korv::RequestBase<void>& request, const std::string& location, const std::string& diff);
    // Replaces the running frame-rate measurement by a new one of 120 seconds whose report sends
    // "fps". Main thread, after every scene load.
    static void SendScenePerformance();
    // The device record (UserDeviceInfo) as the meta event "deviceInfo".
    static void SendDeviceInfoEvent();
    static void SendLocationMemory(const std::string& location, std::int64_t memory, std::int64_t memoryOS);
    static void SendRKNWarningShowEvent();

    // The ad events. None checks for a client: the facade drops events without a context.
    static void SendAdActivatedEvent(bool blocked, bool blockRestr, const std::string& restrDetail, bool blockDetail,
                                     bool blockExit, std::int32_t badExits,
                                     const std::vector<std::pair<AppExitReason, std::int32_t>>& history);
    static void SendAdLoadStart();
    static void SendAdLoadedEvent();
    static void SendAdRequestedEvent(bool rewarded, const std::string& placement);
    // "adResult" for rewarded ads, "adResultInterst" for interstitials, after noting the time of the
    // result; nothing at all for the fake type.
    static void SendAdResultEvent(AdsType type, AdsRewardResult result, float costUsd, const std::string& network,
                                  const std::string& placement);
    static void SendAdSkippedEvent(const std::string& placement);

    // "offerStart" / "offerEnd" for the offers the telemetry config watches; shared-builder events.
    static void SendStartOffer(const configs::OfferBase& offer, const std::optional<OfferRecordFacts>& info,
                               korv::Timestamp requestedEndTime);
    static void SendEndOffer(const configs::OfferBase& offer, const std::optional<OfferRecordFacts>& info,
                             configs::LastChanceMode lastChance);
    // The device's local time with its offset hours: "yyyy-MM-ddTHH:mm:ssZ" then "+hh" or "-hh".
    static std::string DeviceTimeText(TimePoint at);
    // A shared-builder event named name unless one was sent less than cooldownSeconds ago (engine
    // real time); false and a cleared builder then.
    static bool TrySendEventWithCooldown(const std::string& name, double cooldownSeconds, TelemetryEvent& builder);

    static std::int32_t ConnectionAttemptsCount();
    static std::int32_t MemoryWarningCount();
    static std::size_t BundleDlCompletesCount();
};

}  // namespace tamrows::client
