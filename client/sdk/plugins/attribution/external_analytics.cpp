/*
 * Connects the game's marketing events to the attribution SDK and the plug-ins, using process-wide
 * state that outlives the system's instances. EarlyInitialization configures the SDK, the first
 * Init starts it, and each later Init only renews the player id, the pause subscription and the
 * funnel load. Outgoing events pass through SendEvent, which drops them when no SDK is installed,
 * while broadcasts to the plug-ins go out regardless. Deep links travel the other way, from a
 * static SDK callback to AttributionServices. The SDK and its settings have to be in place before
 * EarlyInitialization, because the set-up is attempted once.
 */
#include "client/sdk/plugins/attribution/external_analytics.h"

#include <charconv>
#include <exception>
#include <system_error>

#include <boost/json/serialize.hpp>

#include "client/kernel/await.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/sdk/plugins/attribution/external_analytics_funnel_events.h"
#include "client/sdk/plugins/attribution/external_analytics_handler.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/visuals/content/global_content.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

const korv::Duration ExternalAnalytics::AfCustomSessionDelay = korv::Duration::Minutes(10);

namespace {

// Outlives the instances, which are replaced on every initialisation. `setUp` guards the
// configuration of the SDK and `initialized` its start, so a new instance repeats neither.
struct ExternalAnalyticsProcessState {
    std::shared_ptr<ExternalAnalytics::Sdk> sdk;
    ExternalAnalytics::Settings settings;
    bool applePhonePlatform = false;
    bool setUp = false;
    bool initialized = false;
};

// Built at first use, so callers do not depend on the order in which static objects of different
// source files are constructed.
ExternalAnalyticsProcessState& ExternalAnalyticsState() {
    static ExternalAnalyticsProcessState state;
    return state;
}

// Shortest round-trip text of a number, as the invariant culture writes it.
template <class TNumber>
std::string AttributionNumberText(TNumber number) {
    // The buffer is larger than the shortest form of a float or double needs. The number's own
    // type matters: the float 4.99 gives "4.99", but widened to double first it would give
    // "4.989999771118164".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

const char* DeepLinkStatusName(ExternalAnalytics::DeepLinkStatus status) {
    switch (status) {
        case ExternalAnalytics::DeepLinkStatus::FOUND: return "FOUND";
        case ExternalAnalytics::DeepLinkStatus::NOT_FOUND: return "NOT_FOUND";
        case ExternalAnalytics::DeepLinkStatus::ERROR: return "ERROR";
    }
    // Reached only by a value outside the enumerators, which the SDK side could produce by a cast.
    return "ERROR";
}

std::string DeepLinkArgsText(const ExternalAnalytics::DeepLinkEventsArgs* args) {
    if (args == nullptr) return "null";
    std::string text = std::string("status=") + DeepLinkStatusName(args->status) + " value=" + args->deepLinkValue;
    if (args->deepLink) text += " deepLink=" + ExternalAnalytics::DumpArgs(*args->deepLink);
    return text;
}

korv::ILogger& AttributionLog() { return korv::Logger::Current(); }

}  // namespace

void ExternalAnalytics::InstallSdk(std::shared_ptr<Sdk> sdk) { ExternalAnalyticsState().sdk = std::move(sdk); }

const std::shared_ptr<ExternalAnalytics::Sdk>& ExternalAnalytics::InstalledSdk() { return ExternalAnalyticsState().sdk; }

ExternalAnalytics::Settings& ExternalAnalytics::SdkSettings() { return ExternalAnalyticsState().settings; }

bool& ExternalAnalytics::applePhonePlatform() { return ExternalAnalyticsState().applePhonePlatform; }

bool ExternalAnalytics::initialized() { return ExternalAnalyticsState().initialized; }

// Assigning a fresh state also releases this reference to the SDK and clears `setUp`, so
// EarlyInitialization can run again.
void ExternalAnalytics::ResetProcessState() { ExternalAnalyticsState() = ExternalAnalyticsProcessState(); }

void ExternalAnalytics::EarlyInitialization() {
    if (ExternalAnalyticsState().setUp) return;
    // Set before the work, so a second call does nothing even when the first found no SDK.
    ExternalAnalyticsState().setUp = true;
    InitAppsflyer();
}

void ExternalAnalytics::InitAppsflyer() {
    ClientTelemetry::SendFunnelEvent(FunnelStage::AFInit);
    // Created before the SDK check, so the handler exists without an SDK too. The SDK receives its
    // bare address as listener, so the object has to stay alive as long as the SDK may call it.
    ExternalAnalyticsHandler& handler = GlobalScripts::Get().GetOrAdd<ExternalAnalyticsHandler>();
    const std::shared_ptr<Sdk>& sdk = InstalledSdk();
    if (!sdk) return;
    const Settings& settings = SdkSettings();
    const bool partner = korv::BuildVersion::Chinese;
    const SdkHost& host = SdkHost::Current();
    // The partner edition is tested first, so it keeps its own id even where IsWsa() is also true.
    const std::string& appId = partner                          ? settings.appIdPartner
                               : korv::BuildVersion::IsWsa() ? settings.appIdWindowsStore
                                                              : settings.appId;
    sdk->setIsDebug(korv::BuildVersion::Debug);
    sdk->setHost("", partner ? settings.hostPartner : std::string());
    // Identifier collection is switched off before initSDK, so the SDK never initialises with it
    // on in the partner edition. Mind the polarity: the "disable" calls take true, the "collect"
    // calls take false.
    if (partner) {
        sdk->setDisableAdvertisingIdentifiers(true);
        sdk->setDisableCollectAppleAdSupport(true);
        sdk->setCollectIMEI(false);
        sdk->setCollectAndroidID(false);
        sdk->disableIDFVCollection(true);
    }
    sdk->enableTCFDataCollection(true);
    sdk->initSDK(partner ? settings.devKeyPartner : settings.devKey, appId, &handler);
    AttributionLog().Log("Initializing AppsFlyer");
    // The SDK keeps this handler for the process, so it captures nothing and calls a static
    // method; capturing an instance would leave a dangling pointer once the system is replaced.
    sdk->OnDeepLinkReceived([](const DeepLinkEventsArgs* args) { AppsFlyerOnOnDeepLinkReceived(args); });
    sdk->setAppInviteOneLinkID(settings.appInviteOneLinkId);
    // The first match wins and at most one store name is set; other builds leave the SDK's
    // default.
    if (host.huaweiBuild) {
        sdk->setOutOfStore("huawei");
        sdk->setCollectOaid(true);
    } else if (host.amazonBuild) {
        sdk->setOutOfStore("amazon");
    } else if (korv::BuildVersion::IsSamsung()) {
        sdk->setOutOfStore("samsung");
    }
}

korv::Task<void> ExternalAnalytics::ShowATT() { co_await Await::GetAwaiter(2.0f); }

std::string ExternalAnalytics::appsflyerId() {
    const std::shared_ptr<Sdk>& sdk = InstalledSdk();
    return sdk ? sdk->getAppsFlyerId() : std::string();
}

bool ExternalAnalytics::IsFirebaseAvailable() {
    const SdkHost& host = SdkHost::Current();
    return !host.huaweiBuild && !host.amazonBuild;
}

// Dispose has unsubscribed the session handler: the system manager disposes every instance before
// it replaces it. A tracking request still waiting is ended here too, for an instance never disposed.
ExternalAnalytics::~ExternalAnalytics() { trackingRequest_.DestroyIfSuspended(); }

void ExternalAnalytics::Init() {
    System<ExternalAnalytics>::Init();
    // Has to come before RepeatableInit: at the first Init that calls OnPause, which returns at
    // once while this pointer is null.
    adsRevenue_ = &AdsRevenueEvent::Get();
    RepeatableInit();
    // Set only after RepeatableInit, which reads the flag to recognise the first Init. Set
    // earlier, the SDK would never be started.
    ExternalAnalyticsState().initialized = true;
    // The task is kept in a member so that Dispose or the destructor can end its frame while it
    // still waits.
    if (OptionalPlugin<UserCentrics>::Instance().forceShowATT()) trackingRequest_ = ShowATT();
}

void ExternalAnalytics::RepeatableInit() {
    const std::shared_ptr<Sdk>& sdk = InstalledSdk();
    if (const korv::Profile* profile = korv::Profile::current()) {
        const std::string id = profile->id();
        // The ads side gets the id even when no SDK is installed.
        if (const auto& adsUserId = AttributionServices::Current().adsUserId) adsUserId(id);
        if (sdk) sdk->setCustomerUserId(id);
    }
    // Every initialisation follows the pauses with its own instance: the scheduler drops its
    // handlers at a re-initialisation, and sessions must go on after it.
    FrameSchedule::Get().OnPause.Add(Delegate<bool>::Of<&ExternalAnalytics::OnPause>(this));
    pauseSubscribed_ = true;
    if (!initialized()) {
        if (sdk) {
            // The wait, in seconds, is set before startSDK so that it already applies to the
            // start.
            sdk->waitForATTUserAuthorizationWithTimeoutInterval(60);
            sdk->startSDK();
            if (korv::BuildVersion::Debug) sdk->setUseUninstallSandbox(true);
        }
        // Treats the first Init as a resume, so a launch can open a session without a pause event.
        // The minimum delay still applies, and the call comes after startSDK so the event reaches
        // a started SDK.
        OnPause(false);
    }
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content && content->externalAnalyticsFunnelEvents.IsSet()) {
        const AssetReference<ExternalAnalyticsFunnelEvents> reference(content->externalAnalyticsFunnelEvents.assetGuid);
        korv::Task<std::shared_ptr<ExternalAnalyticsFunnelEvents>> load = reference.Load(true);
        // Captures the task but not `this`, so the load may finish after this instance is gone. An
        // exception from the load's result or from the funnel's Init is logged here and does not
        // leave the callback.
        load.OnCompleted([load] {
            try {
                if (const auto funnel = load.GetResult()) funnel->Init();
            } catch (const std::exception& error) {
                AttributionLog().LogException(error);
            }
        });
    }
}

void ExternalAnalytics::Dispose() {
    System<ExternalAnalytics>::Dispose();
    // Removal needs a delegate built from the same method and the same instance as the one added.
    // The flag makes a second Dispose, or one without Init, leave the schedule alone.
    if (pauseSubscribed_) FrameSchedule::Get().OnPause.Remove(Delegate<bool>::Of<&ExternalAnalytics::OnPause>(this));
    pauseSubscribed_ = false;
    // The tracking request's wait runs on the engine clock of this run: once the system goes,
    // nothing resumes it, so its frame is ended here.
    trackingRequest_.DestroyIfSuspended();
}

// Handles both directions of the pause event, but only a resume can send. The check is logged
// before the decision, so skipped sessions show up in the log too.
void ExternalAnalytics::OnPause(bool pauseStatus) {
    if (adsRevenue_ == nullptr) return;
    const korv::Timestamp now = korv::Timestamp::Now();
    AttributionLog().Log(std::string("af_custom_session check: pause status ") + (pauseStatus ? "True" : "False") +
                         ", last session start " + adsRevenue_->lastSessionStart.ToString() + ", AfCustomSessionDelay " +
                         AfCustomSessionDelay.ToString() + ", now " + now.ToString());
    // The comparison is strict: with the last session at 12:00, a resume at 12:09 is skipped
    // because 12:10 is later than now, while one at exactly 12:10 sends.
    if (pauseStatus || adsRevenue_->lastSessionStart + AfCustomSessionDelay > now) return;
    // Moves only when an event is sent, so frequent short resumes do not push the next session
    // back. The record lives in local storage, so the delay also spans restarts of the client.
    adsRevenue_->lastSessionStart = now;
    SendEvent("af_custom_session", {});
    AttributionLog().Log("Sending af_custom_session event, now " + now.ToString());
}

// The one gate for named SDK events: without an SDK the event is dropped, not queued.
void ExternalAnalytics::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    if (const std::shared_ptr<Sdk>& sdk = InstalledSdk()) sdk->sendEvent(eventName, values);
}

void ExternalAnalytics::LevelUp() {
    // Checked before the inventory is read, so without a current profile neither the SDK nor the
    // plug-ins hear of the level.
    if (!initialized() || korv::Profile::current() == nullptr) return;
    const std::int32_t level = Inventory::InstanceReadonly().level;
    SendEvent("af_level_achieved", {{"af_level", std::to_string(level)}});
    LevelUpEvent event;
    event.level = level;
    OptionalPluginBase::BroadcastEvent(event);
}

void ExternalAnalytics::TutorialCompleted() {
    if (!initialized()) return;
    SendEvent("af_tutorial_completion", {});
    OptionalPluginBase::BroadcastEvent(TutorialCompletedEvent());
}

void ExternalAnalytics::Purchase(const engine::purchase::Product& product, float cost) {
    const std::string currency = product.metadata.isoCurrencyCode;
    // Formatted once so that both events below carry exactly the same amount.
    const std::string revenue = AttributionNumberText(cost);
    SendEvent("af_purchase_gross", {{"af_currency", currency},
                                    {"af_receipt_id", product.transactionID},
                                    {"af_content_id", product.definition.storeSpecificId},
                                    {"af_revenue", revenue},
                                    {"af_quantity", "1"}});
    // Shares its event name with the accumulated ad revenue in SendRevenueEvent, so purchases and
    // ad revenue can be summed under one event.
    SendEvent("af_purchase_plus_ad_revenue", {{"af_currency", currency}, {"af_revenue", revenue}});
}

void ExternalAnalytics::SendFunnelEventAf(const std::string& eventName) {
    AttributionLog().Log("Sending funnel event Appsflyer: " + eventName);
    SendEvent(eventName, {});
}

void ExternalAnalytics::SendFunnelEventFirebase(const std::string& eventName) {
    AttributionLog().Log("Sending funnel event Firebase: " + eventName);
    OptionalPlugin<FireBase>::Instance().LogEventAnalytics(eventName);
}

void ExternalAnalytics::SendAfAndFirebaseEvent(const std::string& eventName) {
    AttributionLog().Log("ExternalAnalytics event " + eventName);
    SendEvent(eventName, {});
    OptionalPlugin<FireBase>::Instance().LogEventAnalytics(eventName);
}

void ExternalAnalytics::SendInviteFriendAfEvent() {
    AttributionLog().Log("Sending invite friend af event");
    SendEvent("af_share", {});
}

void ExternalAnalytics::SendRevenueEvent(const std::string& platform, const std::string& placement, double revenue,
                                         const std::string& currency, const std::string& network) {
    if (applePhonePlatform() && adsRevenue_ != nullptr) {
        const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
        // Without a loaded config the threshold falls back to 1.0.
        const double threshold = config != nullptr ? config->sendRevenueStatThreshold : 1.0;
        double total = adsRevenue_->revenueTotal + revenue;
        // The whole sum is sent, not just the part above the threshold. With threshold 1.0 and
        // 0.75 stored, an ad worth 0.5 makes 1.25, which is sent as "1.25" and leaves 0; an ad
        // worth 0.125 would only store 0.875.
        if (total >= threshold) {
            SendEvent("af_purchase_plus_ad_revenue", {{"af_currency", "USD"}, {"af_revenue", AttributionNumberText(total)}});
            total = 0;
        }
        adsRevenue_->revenueTotal = total;
    }
    // From here on every platform is served, and both the broadcast and the SDK report carry this
    // single ad's revenue, never the accumulated sum.
    AdsRevenueAnalyticsEvent event;
    event.platform = platform;
    event.placement = placement;
    event.revenue = revenue;
    event.currency = currency;
    event.network = network;
    OptionalPluginBase::BroadcastEvent(event);
    if (const std::shared_ptr<Sdk>& sdk = InstalledSdk()) {
        AdRevenueData data;
        data.monetizationNetwork = network;
        data.mediationNetwork = korv::BuildVersion::Chinese ? MediationNetwork::Topon : MediationNetwork::IronSource;
        data.currencyIso4217Code = currency;
        data.eventRevenue = revenue;
        sdk->logAdRevenue(data, {});
    }
}

void ExternalAnalytics::SendStartWatchAdEvent(const std::string& network) {
    AdsWatchedEvent event;
    event.network = network;
    OptionalPluginBase::BroadcastEvent(event);
}

// Calls DumpArgs for a map, which calls back here for each entry, so nested maps are written to
// any depth. A map inside a list keeps its JSON form, since lists are serialised whole.
std::string ExternalAnalytics::ValueText(const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::null: return "null";
        case boost::json::kind::bool_: return value.get_bool() ? "True" : "False";
        case boost::json::kind::int64: return std::to_string(value.get_int64());
        case boost::json::kind::uint64: return std::to_string(value.get_uint64());
        // A whole number held as a double loses its fraction: 1.0 becomes "1" and 0.5 stays "0.5".
        case boost::json::kind::double_: return AttributionNumberText(value.get_double());
        // No quotes or escapes are added, so a text containing "; " looks like an entry boundary
        // in the dump.
        case boost::json::kind::string: return std::string(value.get_string());
        case boost::json::kind::object: return DumpArgs(value.get_object());
        case boost::json::kind::array: return boost::json::serialize(value);
    }
    return {};
}

// The separator follows every entry, the last one included: {"a":1,"b":{"c":true}} becomes "(a=1;
// b=(c=True; ); )", and an empty map becomes "()".
std::string ExternalAnalytics::DumpArgs(const boost::json::object& map) {
    std::string text = "(";
    for (const auto& entry : map) {
        text += std::string(entry.key());
        text += "=";
        text += ValueText(entry.value());
        text += "; ";
    }
    text += ")";
    return text;
}

void ExternalAnalytics::AppsFlyerOnOnDeepLinkReceived(const DeepLinkEventsArgs* args) {
    AttributionLog().Log("AppsFlyer AppsFlyerOnOnDeepLinkReceived with args " + DeepLinkArgsText(args));
    // The log line above copes with null arguments; everything below needs the map.
    if (args == nullptr || !args->deepLink) return;
    const boost::json::object& map = *args->deepLink;
    AttributionLog().Log(std::string("AppsFlyer deferred deep link received status=") + DeepLinkStatusName(args->status) +
                         " value=" + args->deepLinkValue + "\n" + DumpArgs(map));
    // Other statuses have been logged with their map by now, but are not handed on.
    if (args->status != DeepLinkStatus::FOUND) return;
    if (const boost::json::value* click = map.if_contains("click_event")) {
        if (click->is_object()) {
            // Passes a reference into `args`, not a copy, so a handler that needs the parameters
            // later has to copy them.
            AttributionServices::DeferredDeepLinkReceived(click->get_object());
            return;
        }
        AttributionLog().LogWarning("[AppsFlyer] \"click_event\" is no map; the whole deep link is passed on");
    }
    // Reached when "click_event" is absent or is not a map; the handler then gets the outer
    // parameters.
    AttributionServices::DeferredDeepLinkReceived(map);
}

}  // namespace tamrows::client
