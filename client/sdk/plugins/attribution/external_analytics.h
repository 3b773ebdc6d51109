#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/describe/class.hpp>
#include <boost/json/object.hpp>

#include "client/kernel/local_storage.h"
#include "client/kernel/delegate.h"
#include "client/sdk/plugins/analytics_events.h"
#include "engine/purchase/purchase.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class ExternalAnalyticsHandler;

// The attribution layer: sets the attribution SDK up once per process (EarlyInitialization),
// starts it at the first Init, and sends it the game's marketing events (sessions on resume,
// level-ups, store purchases, ad revenue, shares, funnel events, named events); several also go to
// the FireBase plug-in and, as analytics records, to every plug-in. A client system: a new
// instance on every initialisation event, reached through Instance() or WithInstance. The SDK is
// reached through ExternalAnalytics::Sdk; without one installed every SDK call is skipped and the
// rest (broadcasts, the FireBase plug-in, local storage) still runs. Main thread only.
class ExternalAnalytics final : public System<ExternalAnalytics> {
public:
    // Ad revenue not yet reported and the last session event, kept in local storage.
    struct AdsRevenue {
        // US dollars of ad revenue not yet reported (accumulated on the Apple phone platform only).
        double revenueTotal = 0;
        // When the last "af_custom_session" was sent (null at first).
        korv::Timestamp lastSessionStart;
    };
    // Stored under "ExternalAnalytics.AdsRevenueEvent".
    struct AdsRevenueEvent : LocalStorageData<AdsRevenueEvent, AdsRevenue> {
        static constexpr std::string_view owner = "ExternalAnalytics";
        static constexpr std::string_view name = "AdsRevenueEvent";
    };

    // The analytics records broadcast to the plug-ins.
    using LevelUpEvent = client::LevelUpEvent;
    using TutorialCompletedEvent = client::TutorialCompletedEvent;
    using AdsRevenueAnalyticsEvent = client::AdsRevenueAnalyticsEvent;
    using AdsWatchedEvent = client::AdsWatchedEvent;

    // The mediation network named in ad-revenue reports.
    enum class MediationNetwork { IronSource, Topon };
    // One ad-revenue report to the SDK.
    struct AdRevenueData {
        std::string monetizationNetwork;
        MediationNetwork mediationNetwork = MediationNetwork::IronSource;
        std::string currencyIso4217Code;
        double eventRevenue = 0;
        bool operator==(const AdRevenueData&) const = default;
    };
    // The status of a deep-link event.
    enum class DeepLinkStatus { FOUND, NOT_FOUND, ERROR };
    // What the SDK's deep-link event carries.
    struct DeepLinkEventsArgs {
        DeepLinkStatus status = DeepLinkStatus::NOT_FOUND;
        // The deep-link value the SDK resolved (empty when none).
        std::string deepLinkValue;
        // The deep-link parameters; none when the event carries no map.
        std::optional<boost::json::object> deepLink;
    };

    // The deployment settings of the SDK set-up (never built into the code; default: empty).
    struct Settings {
        std::string devKey;            // every build but the partner edition
        std::string devKeyPartner;     // the partner edition
        std::string appId;             // the standard build (the store's id of the app)
        std::string appIdWindowsStore; // the Windows-store build
        std::string appIdPartner;      // the partner edition
        std::string hostPartner;       // the SDK's host for the partner edition (others: the default host)
        std::string appInviteOneLinkId;
    };

    // The calls the layer makes of the attribution SDK, under the SDK's own names.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        virtual void initSDK(const std::string& devKey, const std::string& appId, ExternalAnalyticsHandler* listener) = 0;
        virtual void startSDK() = 0;
        virtual void sendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) = 0;
        virtual void logAdRevenue(const AdRevenueData& adRevenueData,
                                  const std::map<std::string, std::string>& additionalParameters) = 0;
        virtual void setCustomerUserId(const std::string& id) = 0;
        virtual std::string getAppsFlyerId() = 0;
        virtual void setIsDebug(bool shouldEnable) = 0;
        // An empty host means the SDK's default host.
        virtual void setHost(const std::string& hostPrefix, const std::string& hostName) = 0;
        virtual void setDisableAdvertisingIdentifiers(bool disable) = 0;
        virtual void setDisableCollectAppleAdSupport(bool disable) = 0;
        virtual void setCollectIMEI(bool shouldCollect) = 0;
        virtual void setCollectAndroidID(bool shouldCollect) = 0;
        virtual void disableIDFVCollection(bool disable) = 0;
        virtual void enableTCFDataCollection(bool shouldCollect) = 0;
        virtual void setAppInviteOneLinkID(const std::string& oneLinkId) = 0;
        virtual void setOutOfStore(const std::string& sourceName) = 0;
        virtual void setCollectOaid(bool shouldCollect) = 0;
        virtual void waitForATTUserAuthorizationWithTimeoutInterval(int seconds) = 0;
        virtual void setUseUninstallSandbox(bool useSandbox) = 0;
        // The SDK's converter of a callback text to a map; none when the text is no map.
        virtual std::optional<boost::json::object> CallbackStringToDictionary(const std::string& text) = 0;
        // Subscribes to the deep-link event; the handler gets the event's arguments, or null when
        // the event carries arguments of another kind. Kept for the process.
        virtual void OnDeepLinkReceived(std::function<void(const DeepLinkEventsArgs* args)> handler) = 0;
    };

    // 10 minutes: the least time between two "af_custom_session" events.
    static const korv::Duration AfCustomSessionDelay;

    // The SDK the layer calls (none by default: this build carries none).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();
    // The deployment settings (default: empty).
    static Settings& SdkSettings();
    // Whether the client runs on the Apple phone platform (where ad revenue is accumulated);
    // default false. The program sets it from the device record.
    static bool& applePhonePlatform();

    // The engine start hook after the first scene has loaded: the SDK set-up, once per process.
    static void EarlyInitialization();
    // The tracking-authorisation request: waits 2 seconds of engine time and ends (nothing is
    // requested on this platform). Called by Init and by the consent wrapper.
    static korv::Task<void> ShowATT();
    // The SDK's id of this installation; empty without an SDK.
    static std::string appsflyerId();
    // False in the Huawei and Amazon builds, true otherwise.
    static bool IsFirebaseAvailable();
    // False until the first Init of the process; never cleared (but by ResetProcessState).
    static bool initialized();
    // Runs `action` on the current instance; nothing when there is none.
    template <class F>
    static void WithInstance(F&& action) {
        if (ExternalAnalytics* current = Instance()) std::forward<F>(action)(*current);
    }
    // Forgets the process state (set-up done, initialized, the SDK, the settings): tests only.
    static void ResetProcessState();

    // The SDK's deep-link event: logs it and, when the SDK found a link with a map, hands the map
    // (its "click_event" map when it holds one) to the deferred deep links.
    static void AppsFlyerOnOnDeepLinkReceived(const DeepLinkEventsArgs* args);
    // "(" then "key=value; " per entry (a map value dumped the same way, none as "null"), then ")".
    static std::string DumpArgs(const boost::json::object& map);
    // A value's text form in logs and requests: a text as it stands, a boolean "True" or "False",
    // a number in the invariant culture's shortest form, none as "null", a map as DumpArgs, a list
    // as JSON.
    static std::string ValueText(const boost::json::value& value);

    ExternalAnalytics() = default;
    ~ExternalAnalytics() override;

    // Loads adsRevenue, sends the profile id, starts the SDK at the first Init of the process,
    // subscribes the session handler, registers the funnel waits; starts ShowATT when the consent
    // plug-in asks for it.
    void Init() override;
    // Unsubscribes this instance's session handler.
    void Dispose() override;

    // "af_level_achieved" with the player's level, then LevelUpEvent to the plug-ins; nothing
    // before the first Init of the process.
    void LevelUp();
    // "af_tutorial_completion", then TutorialCompletedEvent; nothing before the first Init.
    void TutorialCompleted();
    // "af_purchase_gross" and "af_purchase_plus_ad_revenue" for a purchase the backend processed,
    // with the cost it returned.
    void Purchase(const engine::purchase::Product& product, float cost);
    // A funnel event to the SDK only.
    void SendFunnelEventAf(const std::string& eventName);
    // A funnel event to the FireBase plug-in only.
    void SendFunnelEventFirebase(const std::string& eventName);
    // A named event to the SDK, then to the FireBase plug-in.
    void SendAfAndFirebaseEvent(const std::string& eventName);
    // "af_share".
    void SendInviteFriendAfEvent();
    // An ad's revenue: accumulated on the Apple phone platform (one "af_purchase_plus_ad_revenue"
    // once the sum reaches the configured threshold), AdsRevenueAnalyticsEvent to the plug-ins and
    // an ad-revenue report to the SDK.
    void SendRevenueEvent(const std::string& platform, const std::string& placement, double revenue,
                          const std::string& currency, const std::string& network);
    // AdsWatchedEvent {network} to the plug-ins: a rewarded ad starts.
    void SendStartWatchAdEvent(const std::string& network);

    // The stored record this instance uses (loaded by Init); null before Init.
    AdsRevenue* adsRevenue() const { return adsRevenue_; }

    // The session handler of FrameSchedule::OnPause: on resume, "af_custom_session" once at least
    // AfCustomSessionDelay has passed since the last one.
    void OnPause(bool pauseStatus);

private:
    static void InitAppsflyer();
    void RepeatableInit();
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    AdsRevenue* adsRevenue_ = nullptr;
    bool pauseSubscribed_ = false;
    korv::Task<void> trackingRequest_;
};

BOOST_DESCRIBE_STRUCT(ExternalAnalytics::AdsRevenue, (), (revenueTotal, lastSessionStart))

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::ExternalAnalytics::AdsRevenue)
