/*
 * Drives one rewarded and one interstitial ad unit through the installed SDK. Start hooks the
 * SDK's events to member handlers and then initialises it; the initialised event asks for the
 * first load of both kinds, and later closes and failures ask for the next ones. A rewarded show
 * spans several events: ShowRewardedFlow clears rewardReceived_, the reward event sets it, the
 * revenue event fills adInfo_, and the hidden event reads both to build the result and send the
 * revenue. Start has to run before a show, since the handlers call the callbacks it puts in
 * reports_. Coroutines hold a copy of alive_ and test it after waiting, because the mediator may
 * be gone by then.
 */
#include "client/sdk/ads/mediators/max_mediator_impl.h"

#include <algorithm>
#include <exception>

#include "client/kernel/await.h"
#include "client/kernel/utils.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

// One slot behind both InstallSdk and InstalledSdk. Being a function-local static, it is built at
// first use, so installing does not depend on the order of static initialisation.
std::shared_ptr<MaxMediatorImpl::Sdk>& MaxSdkSlot() {
    static std::shared_ptr<MaxMediatorImpl::Sdk> sdk;
    return sdk;
}

void MaxLog(const std::string& line) { korv::Logger::Current().Log(line); }

// Null data and data without a placement both give the empty text, so a show goes ahead without a
// placement name.
std::string MaxPlacementName(const std::shared_ptr<configs::AdvertisementData>& data) {
    return data && data->placement ? *data->placement : std::string();
}

// The credential's text, or the empty text when the response has none of that name.
std::string MaxCredential(const MaxMediatorImpl::NetworkResponse* response, std::string_view name) {
    if (response == nullptr) return {};
    // Names are compared exactly, case included, and with duplicates the first one wins.
    for (const auto& [key, value] : response->credentials) {
        if (key == name) return value;
    }
    return {};
}

// The attribution layer's two ad reports (nothing while it has no system).
void MaxReportWatchStart(const std::string& placement) {
    if (ExternalAnalytics* analytics = ExternalAnalytics::Instance()) analytics->SendStartWatchAdEvent(placement);
}
void MaxReportRevenue(const MaxMediatorImpl::AdInfo& ad) {
    if (ExternalAnalytics* analytics = ExternalAnalytics::Instance()) {
        analytics->SendRevenueEvent("max", ad.placement, ad.revenue, "USD", ad.networkName);
    }
}

}  // namespace

// Both callbacks hold the controller by reference, so it must outlive the mediator that calls
// them.
AdsMediatorReports AdsMediatorReports::Of(AdsController& controller) {
    AdsMediatorReports reports;
    reports.adsAvailable = [&controller] { controller.AdsAvailable(); };
    reports.result = [&controller](WatchedAdInfo info, AdsType type) { controller.OnResult(std::move(info), type); };
    return reports;
}

// Affects mediators made later: an existing one keeps the SDK it was built with. Installing null
// empties the slot, and EnableMediator then does nothing.
void MaxMediatorImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { MaxSdkSlot() = std::move(sdk); }

const std::shared_ptr<MaxMediatorImpl::Sdk>& MaxMediatorImpl::InstalledSdk() { return MaxSdkSlot(); }

// Hands out a mutable reference. Fill it before a mediator is built: the constructor copies the
// settings and picks its units once, so later changes do not reach an existing mediator.
MaxMediatorImpl::Settings& MaxMediatorImpl::DeploymentSettings() {
    static Settings settings;
    return settings;
}

void MaxMediatorImpl::EnableMediator() {
    // Tested before the controller is looked up, so a build without an SDK stays silent and the
    // warning below is left for a missing controller.
    if (Utils::IsNormalEditor() || !InstalledSdk()) return;
    AdsController* controller = AdsController::Instance();
    if (controller == nullptr) {
        korv::Logger::Current().LogWarning("[Ads] No ads controller to hand the ad-mediation mediator to");
        return;
    }
    controller->SetMediator(std::make_shared<MaxMediatorImpl>(InstalledSdk()));
}

// The first flag set wins: with both ios and amazon set, the iOS units are returned. Each pair is
// filled by position, rewarded first; both are strings, so a swap would still compile.
MaxMediatorImpl::Units MaxMediatorImpl::SelectUnits(const Settings& settings, BuildStores stores) {
    if (stores.ios) return {settings.adUnitIos, settings.adUnitInterIos};
    if (stores.huawei) return {settings.adUnitHuawei, settings.adUnitInterHuawei};
    if (stores.amazon) return {settings.adUnitAmazon, settings.adUnitInterAmazon};
    if (stores.samsung) return {settings.adUnitSamsung, settings.adUnitInterGp};
    return {settings.adUnitGp, settings.adUnitInterGp};
}

MaxMediatorImpl::Units MaxMediatorImpl::BuildUnits(const Settings& settings) {
    // Filled by position in the order of BuildStores: ios, huawei, amazon, samsung. All four are
    // bools, so the compiler would not notice a changed order.
    return SelectUnits(settings, {korv::BuildVersion::IsIosBuild(), korv::BuildVersion::IsHuawei(),
                                  korv::BuildVersion::IsAmazon(), korv::BuildVersion::IsSamsung()});
}

float MaxMediatorImpl::RetryDelaySeconds(std::int32_t failures) {
    // The failure count grows for as long as loads fail, so it is capped before the shift, which
    // would be undefined at the width of the integer. One failure gives 2 seconds, three give 8,
    // six or more give 64; zero or less gives 1.
    const std::int32_t power = std::clamp(failures, 0, 6);
    return static_cast<float>(1 << power);
}

std::shared_ptr<Status::SendAdsMetrics> MaxMediatorImpl::MakeAdsMetrics(const AdInfo& ad) {
    // Only the first network response feeds the bidding flag and the credentials; later ones are
    // ignored. The pointer looks into `ad` and is used only within this call.
    const NetworkResponse* first = ad.networkResponses.empty() ? nullptr : &ad.networkResponses.front();
    auto request = std::make_shared<Status::SendAdsMetrics>();
    // The names differ from their sources here: auctionId takes the ad unit identifier and adUnit
    // takes the ad format.
    request->auctionId = ad.adUnitIdentifier;
    request->adUnit = ad.adFormat;
    request->adNetwork = ad.networkName;
    request->placement = ad.placement;
    request->networkPlacement = ad.networkPlacement;
    request->precision = ad.revenuePrecision;
    // Both amounts carry the same number because the currency is fixed to USD.
    request->amountUsd = ad.revenue;
    request->amount = ad.revenue;
    request->currency = "USD";
    request->paymentProvider = "applovin";
    request->isBidding = first != nullptr && first->isBidding;
    // With an empty waterfall or a missing name, these three become empty texts.
    request->appKey = MaxCredential(first, "AppKey");
    request->appId = MaxCredential(first, "AppId");
    request->gameId = MaxCredential(first, "GameId");
    return request;
}

// Members initialise in the order they are declared, not in the order listed here. units_ is
// computed from settings_, so settings_ must stay declared before it.
MaxMediatorImpl::MaxMediatorImpl(std::shared_ptr<Sdk> sdk, Settings settings)
    : sdk_(std::move(sdk)), settings_(std::move(settings)), units_(BuildUnits(settings_)) {}

// Writes through the bool that waiting coroutines share. They read false when they resume and end
// without touching a member of the destroyed object.
MaxMediatorImpl::~MaxMediatorImpl() { *alive_ = false; }

void MaxMediatorImpl::Init(AdsController& controller) { Start(AdsMediatorReports::Of(controller)); }

void MaxMediatorImpl::Start(AdsMediatorReports reports) {
    // Stored before subscribing, as the handlers call reports_ without testing it.
    reports_ = std::move(reports);
    // A repeated Start lets go of the earlier subscriptions rather than collecting a second set.
    subscriptions_.clear();
    Sdk& sdk = *sdk_;
    // The handlers capture a bare `this`, so the subscriptions are held in a member and go with
    // the mediator.
    subscriptions_.push_back(sdk.OnSdkInitializedEvent.Subscribe([this] { OnSdkInitialized(); }));
    subscriptions_.push_back(sdk.OnRewardedAdLoadedEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnRewardedLoaded(unit, ad); }));
    subscriptions_.push_back(sdk.OnRewardedAdLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const ErrorInfo& error) { OnRewardedLoadFailed(unit, error); }));
    subscriptions_.push_back(sdk.OnRewardedAdReceivedRewardEvent.Subscribe(
        [this](const std::string& unit, const Reward& reward, const AdInfo& ad) { OnRewardedReceived(unit, reward, ad); }));
    subscriptions_.push_back(sdk.OnRewardedAdFailedToDisplayEvent.Subscribe(
        [this](const std::string& unit, const ErrorInfo& error, const AdInfo& ad) { OnDisplayFailedEvent(unit, error, ad); }));
    subscriptions_.push_back(sdk.OnRewardedAdRevenuePaidEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnRevenue(unit, ad); }));
    subscriptions_.push_back(sdk.OnRewardedAdDisplayedEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnDisplayed(unit, ad); }));
    subscriptions_.push_back(sdk.OnRewardedAdHiddenEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnHidden(unit, ad); }));
    subscriptions_.push_back(sdk.OnInterstitialLoadedEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnInterstitialLoadedEvent(unit, ad); }));
    subscriptions_.push_back(sdk.OnInterstitialLoadFailedEvent.Subscribe(
        [this](const std::string& unit, const ErrorInfo& error) { OnInterstitialLoadFailedEvent(unit, error); }));
    subscriptions_.push_back(sdk.OnInterstitialDisplayedEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnInterstitialDisplayedEvent(unit, ad); }));
    subscriptions_.push_back(sdk.OnInterstitialClickedEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnInterstitialClickedEvent(unit, ad); }));
    subscriptions_.push_back(sdk.OnInterstitialHiddenEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnInterstitialHiddenEvent(unit, ad); }));
    subscriptions_.push_back(sdk.OnInterstitialAdFailedToDisplayEvent.Subscribe(
        [this](const std::string& unit, const ErrorInfo& error, const AdInfo& ad) {
            OnInterstitialAdFailedToDisplayEvent(unit, error, ad);
        }));
    subscriptions_.push_back(sdk.OnInterstitialRevenuePaidEvent.Subscribe(
        [this](const std::string& unit, const AdInfo& ad) { OnInterstitialRevenue(unit, ad); }));
    sdk.SetSdkKey(settings_.sdkKey);
    sdk.SetDoNotSell(true);
    // Comes last: an SDK may raise its initialised event straight away, and by then the handlers,
    // the key and the do-not-sell flag must be in place.
    sdk.InitializeSdk({units_.rewarded, units_.interstitial});
}

void MaxMediatorImpl::OnSdkInitialized() {
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    // Without a config the debugger stays closed, but the loads below still run.
    if (korv::BuildVersion::Debug && config != nullptr && config->enableTestSuite) sdk_->ShowMediationDebugger();
    sdk_->LoadRewardedAd(units_.rewarded);
    sdk_->LoadInterstitial(units_.interstitial);
}

// Readiness is asked only once the SDK says it is initialised; before that the answer is false.
bool MaxMediatorImpl::IsRewardedAvailable() { return sdk_->IsInitialized() && sdk_->IsRewardedAdReady(units_.rewarded); }

bool MaxMediatorImpl::IsInterstitialAvailable() {
    return sdk_->IsInitialized() && sdk_->IsInterstitialReady(units_.interstitial);
}

void MaxMediatorImpl::SetUserId(const std::string& userId) { sdk_->SetUserId(userId); }

void MaxMediatorImpl::SetConsent(bool consent) { sdk_->SetHasUserConsent(consent); }

void MaxMediatorImpl::OnApplicationPause(bool pause) {
    // The flag holds back only SendRevenueStat; loading, showing and results go on during a pause.
    paused_ = pause;
    MaxLog(std::string("MAX :: on application pause ") + (pause ? "True" : "False"));
}

// One rewarded unit serves every placement, so the argument changes nothing. The retry count is
// left as it is.
void MaxMediatorImpl::LoadRewarded(const std::string& placement) {
    (void)placement;
    MaxLog("MAX :: reward load");
    sdk_->LoadRewardedAd(units_.rewarded);
}

void MaxMediatorImpl::ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) {
    // Not awaited: the caller gets control back while the request is under way, and the outcome
    // arrives through reports_.
    korv::Task<void> flow = ShowRewardedFlow(data);
    (void)flow;
}

// Takes `data` by value so that the coroutine owns it across the wait; a reference could dangle
// once ShowRewarded has returned.
korv::Task<void> MaxMediatorImpl::ShowRewardedFlow(std::shared_ptr<configs::AdvertisementData> data) {
    // Copied before the wait, since reading alive_ through a destroyed mediator afterwards would
    // itself be invalid.
    const std::shared_ptr<bool> alive = alive_;
    MaxLog("MAX :: show rewarded ads");
    // Cleared only here, at the start of a show. Without it, a reward from an earlier ad would
    // turn an ad closed early into a success.
    rewardReceived_ = false;
    const std::string placement = MaxPlacementName(data);
    MaxReportWatchStart(placement);
    auto request = std::make_shared<modules::Advertisement::SendWatchingEvent>();
    request->data = data;
    // A refused or lost request shows no ad; the controller still hears of it, so that it puts
    // the sound and the world back and calls its caller back.
    bool sent = true;
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[Ads] The watching event failed, no ad is shown: ") + error.what());
        sent = false;
    }
    // Must precede both outcomes, as each of them uses a member.
    if (!*alive) co_return;
    if (!sent) {
        reports_.result(WatchedAdInfo::Failed, AdsType::Rewarded);
        co_return;
    }
    sdk_->ShowRewardedAd(units_.rewarded, placement);
}

// Unlike a rewarded show, this sends no watching event and no start report, and calls the SDK
// directly.
void MaxMediatorImpl::ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) {
    MaxLog("MAX :: show interstitial ads");
    sdk_->ShowInterstitial(units_.interstitial, MaxPlacementName(data));
}

std::string MaxMediatorImpl::GetLog() {
    // Reads the stored text, so before this run's first rewarded load it shows what storage holds,
    // or just the prefix.
    return "MAX :: " + MaxAdsStorage::Get().lastLoadedAdsInfo.value_or(std::string());
}

void MaxMediatorImpl::OnRewardedLoaded(const std::string&, const AdInfo& ad) {
    // Ends the run of failures, so the next one waits 2 seconds again.
    retryAttempt_ = 0;
    MaxAdsStorage::Get().lastLoadedAdsInfo = ad.text;
    reports_.adsAvailable();
    MaxLog("MAX :: rewarded loaded " + ad.text);
}

// Leaves lastLoadedAdsInfo alone, which only rewarded loads write.
void MaxMediatorImpl::OnInterstitialLoadedEvent(const std::string&, const AdInfo& ad) {
    retryAttemptInter_ = 0;
    reports_.adsAvailable();
    MaxLog("MAX :: interstitial loaded " + ad.text);
}

void MaxMediatorImpl::OnRewardedLoadFailed(const std::string&, const ErrorInfo& error) {
    MaxLog("MAX :: rewarded load failed " + error.text);
    korv::Task<void> retry = RetryRewardedLoad();
    (void)retry;
}

void MaxMediatorImpl::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo& error) {
    MaxLog("MAX :: interstitial load failed " + error.text);
    korv::Task<void> retry = RetryInterstitialLoad();
    (void)retry;
}

korv::Task<void> MaxMediatorImpl::RetryRewardedLoad() {
    const std::shared_ptr<bool> alive = alive_;
    // Raised before the delay is computed, so consecutive failures wait 2, 4, 8 seconds and so on.
    // Only a successful load sets the count back.
    ++retryAttempt_;
    co_await Await::GetAwaiter(RetryDelaySeconds(retryAttempt_));
    if (!*alive) co_return;
    sdk_->LoadRewardedAd(units_.rewarded);
}

// Counts apart from the rewarded retries, so trouble with one kind does not slow the other.
korv::Task<void> MaxMediatorImpl::RetryInterstitialLoad() {
    const std::shared_ptr<bool> alive = alive_;
    ++retryAttemptInter_;
    co_await Await::GetAwaiter(RetryDelaySeconds(retryAttemptInter_));
    if (!*alive) co_return;
    sdk_->LoadInterstitial(units_.interstitial);
}

// Only notes the grant. The controller hears of it when the ad is hidden, so this event has to
// come before the hidden one to count.
void MaxMediatorImpl::OnRewardedReceived(const std::string&, const Reward& reward, const AdInfo& ad) {
    rewardReceived_ = true;
    MaxLog("MAX :: reward received " + ad.text + "\n" + reward.text);
}

void MaxMediatorImpl::OnRevenue(const std::string&, const AdInfo& ad) {
    // Kept until a close sends it. Both kinds of ad share this slot, and a newer revenue event
    // replaces what is waiting.
    adInfo_ = ad;
    MaxLog("MAX :: revenue received " + ad.text);
}

void MaxMediatorImpl::OnInterstitialRevenue(const std::string&, const AdInfo& ad) {
    adInfo_ = ad;
    MaxLog("MAX :: interstitial revenue received " + ad.text);
}

void MaxMediatorImpl::OnHidden(const std::string& unit, const AdInfo& ad) {
    MaxLog("MAX :: rewarded video hidden " + ad.text);
    sdk_->LoadRewardedAd(units_.rewarded);
    // Prefers the network named by the revenue event and falls back to the hidden event's. The
    // reference may point into adInfo_, so it must be used before SendRevenueStat empties that.
    const std::string& network = adInfo_ ? adInfo_->networkName : ad.networkName;
    WatchedAdInfo result = rewardReceived_ ? WatchedAdInfo::Success(network, unit, static_cast<float>(ad.revenue))
                                           : WatchedAdInfo::Failed;
    reports_.result(std::move(result), AdsType::Rewarded);
    SendRevenueStat();
}

// An interstitial has no reward to earn, so every close counts as a success.
void MaxMediatorImpl::OnInterstitialHiddenEvent(const std::string& unit, const AdInfo& ad) {
    MaxLog("MAX :: interstitial video hidden " + ad.text);
    sdk_->LoadInterstitial(units_.interstitial);
    reports_.result(WatchedAdInfo::Success(ad.networkName, unit, static_cast<float>(ad.revenue)), AdsType::Interstitial);
    SendRevenueStat();
}

// Ends the show in place of a close: the result is Failed and the next load is asked for at once,
// without back-off. No revenue is sent.
void MaxMediatorImpl::OnDisplayFailedEvent(const std::string&, const ErrorInfo& error, const AdInfo&) {
    MaxLog("MAX :: rewarded display failed " + error.text);
    reports_.result(WatchedAdInfo::Failed, AdsType::Rewarded);
    sdk_->LoadRewardedAd(units_.rewarded);
}

void MaxMediatorImpl::OnInterstitialAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error, const AdInfo&) {
    MaxLog("MAX :: interstitial display failed " + error.text);
    reports_.result(WatchedAdInfo::Failed, AdsType::Interstitial);
    sdk_->LoadInterstitial(units_.interstitial);
}

// Displayed events, like the interstitial's click, are only logged; the result waits for the
// hidden or the display-failed event.
void MaxMediatorImpl::OnDisplayed(const std::string&, const AdInfo& ad) { MaxLog("MAX :: rewarded video displayed " + ad.text); }

void MaxMediatorImpl::OnInterstitialDisplayedEvent(const std::string&, const AdInfo& ad) {
    MaxLog("MAX :: interstitial video displayed " + ad.text);
}

void MaxMediatorImpl::OnInterstitialClickedEvent(const std::string&, const AdInfo& ad) {
    MaxLog("MAX :: interstitial video clicked " + ad.text);
}

void MaxMediatorImpl::SendRevenueStat() {
    // An ad closed during a pause keeps its revenue in adInfo_ for a later close; with no revenue
    // event there is nothing to send.
    if (paused_ || !adInfo_) return;
    MaxLog("MAX :: Send revenue stats");
    // Taken out before anything is sent, so one revenue event is reported at most once. Moving the
    // value leaves the optional engaged, hence the reset.
    const AdInfo ad = std::move(*adInfo_);
    adInfo_.reset();
    MaxReportRevenue(ad);
    // An exception here is logged and does not reach the SDK's event. The ad is not put back, so
    // its report is not tried again.
    try {
        korv::RequestClientExtensions::Run(*MakeAdsMetrics(ad));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

}  // namespace tamrows::client
