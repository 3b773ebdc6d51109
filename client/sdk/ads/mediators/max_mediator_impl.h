#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/ads_types.h"
#include "client/kernel/local_storage.h"
#include "client/sdk/ads/ads_mediator.h"
#include "client/sdk/ads/mediators/ads_mediator_reports.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {

// The mediator over the ad-mediation SDK (MaxMediatorImpl::Sdk): keeps one rewarded and one
// interstitial ad loaded (every close and display failure loads the next, every load failure
// retries with back-off, for ever), turns the SDK's close events into results for the controller
// and reports each closed ad's revenue to attribution and to the backend (Status.SendAdsMetrics).
// Main thread: the SDK delivers its events there (a thread of its own posts them through the
// controller's RunOnGameThread).
class MaxMediatorImpl final : public IAdsMediator {
public:
    // One network's answer in an ad's waterfall: whether it bid and its credentials ("AppKey",
    // "AppId", "GameId", ...) in their text forms.
    struct NetworkResponse {
        bool isBidding = false;
        std::vector<std::pair<std::string, std::string>> credentials;
    };
    // The SDK's information on one ad. `text` is the SDK's own text form of it (logs and
    // lastLoadedAdsInfo).
    struct AdInfo {
        std::string adUnitIdentifier;
        std::string adFormat;
        std::string networkName;
        std::string networkPlacement;
        std::string placement;
        std::string revenuePrecision;
        double revenue = 0;
        // The waterfall's network responses, first first; empty when the SDK gave none.
        std::vector<NetworkResponse> networkResponses;
        std::string text;
    };
    // A load or display failure, with the SDK's text form of it.
    struct ErrorInfo {
        std::int32_t code = 0;
        std::string message;
        std::string text;
    };
    // A granted reward, with the SDK's text form of it.
    struct Reward {
        std::string label;
        std::int32_t amount = 0;
        std::string text;
    };

    // The calls the mediator makes of the ad-mediation SDK and the 15 events it subscribes to, in
    // the order of subscription. Every ad event passes the ad unit identifier and the ad's (or the
    // failure's) information. The events are raised on the main thread.
    class Sdk {
    public:
        virtual ~Sdk() = default;

        virtual void SetSdkKey(const std::string& key) = 0;
        virtual void SetDoNotSell(bool doNotSell) = 0;
        virtual void InitializeSdk(const std::vector<std::string>& adUnitIds) = 0;
        virtual bool IsInitialized() = 0;
        virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
        virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
        virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
        virtual void LoadInterstitial(const std::string& adUnitId) = 0;
        // Shows with a placement name and no custom data.
        virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
        virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
        virtual void SetUserId(const std::string& userId) = 0;
        virtual void SetHasUserConsent(bool consent) = 0;
        virtual void ShowMediationDebugger() = 0;

        korv::Event<> OnSdkInitializedEvent;
        korv::Event<const std::string&, const AdInfo&> OnRewardedAdLoadedEvent;
        korv::Event<const std::string&, const ErrorInfo&> OnRewardedAdLoadFailedEvent;
        korv::Event<const std::string&, const Reward&, const AdInfo&> OnRewardedAdReceivedRewardEvent;
        korv::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnRewardedAdFailedToDisplayEvent;
        korv::Event<const std::string&, const AdInfo&> OnRewardedAdRevenuePaidEvent;
        korv::Event<const std::string&, const AdInfo&> OnRewardedAdDisplayedEvent;
        korv::Event<const std::string&, const AdInfo&> OnRewardedAdHiddenEvent;
        korv::Event<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
        korv::Event<const std::string&, const ErrorInfo&> OnInterstitialLoadFailedEvent;
        korv::Event<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
        korv::Event<const std::string&, const AdInfo&> OnInterstitialClickedEvent;
        korv::Event<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
        korv::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
        korv::Event<const std::string&, const AdInfo&> OnInterstitialRevenuePaidEvent;
    };

    // The deployment settings of the build: the SDK key and the nine ad unit identifiers. Empty
    // by default; never built into the code.
    struct Settings {
        std::string sdkKey;
        std::string adUnitIos, adUnitGp, adUnitHuawei, adUnitAmazon, adUnitSamsung;
        std::string adUnitInterIos, adUnitInterGp, adUnitInterHuawei, adUnitInterAmazon;
    };
    // The rewarded (AdUnit) and the interstitial (AdUnitInter) unit of a build.
    struct Units {
        std::string rewarded;
        std::string interstitial;
        bool operator==(const Units&) const = default;
    };
    // The store flags of a build, tested in this order.
    struct BuildStores {
        bool ios = false, huawei = false, amazon = false, samsung = false;
    };

    // The text form of the last loaded rewarded ad, kept in local storage as
    // "MaxMediatorImpl.MaxAdsStorage" (written in memory, stored with the next save).
    struct MaxAdsInfo {
        std::optional<std::string> lastLoadedAdsInfo;
        BOOST_DESCRIBE_CLASS(MaxAdsInfo, (), (lastLoadedAdsInfo), (), ())
    };
    struct MaxAdsStorage : LocalStorageData<MaxAdsStorage, MaxAdsInfo> {
        static constexpr std::string_view owner = "MaxMediatorImpl";
        static constexpr std::string_view name = "MaxAdsStorage";
    };

    // The SDK the mediator calls; none is installed by this build outside local play (then the
    // start hook makes no mediator).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();
    // The build's deployment settings (default: empty texts).
    static Settings& DeploymentSettings();
    // The engine start hook after the first scene: with an installed Sdk and outside the editor,
    // a new mediator over it handed to the controller's SetMediator; otherwise nothing.
    static void EnableMediator();

    // The units of a build: Apple, Huawei, Amazon, Samsung (its own rewarded unit, the Google
    // Play interstitial unit), else Google Play.
    static Units SelectUnits(const Settings& settings, BuildStores stores);
    // The units of this build (BuildVersion's store flags).
    static Units BuildUnits(const Settings& settings);
    // The engine seconds the n-th consecutive load failure (from 1) waits before loading again:
    // 2 to the power of the smaller of n and 6.
    static float RetryDelaySeconds(std::int32_t failures);
    // The backend's revenue report of an ad, filled from its information.
    static std::shared_ptr<Status::SendAdsMetrics> MakeAdsMetrics(const AdInfo& ad);

    explicit MaxMediatorImpl(std::shared_ptr<Sdk> sdk, Settings settings = DeploymentSettings());
    ~MaxMediatorImpl() override;

    // Start over the controller's AdsAvailable and OnResult.
    void Init(AdsController& controller) override;
    // Subscribes the 15 events, sets the key and the do-not-sell flag and initialises the SDK
    // with [AdUnit, AdUnitInter]; results go to `reports`.
    void Start(AdsMediatorReports reports);
    bool IsRewardedAvailable() override;
    bool IsInterstitialAvailable() override;
    void SetUserId(const std::string& userId) override;
    void OnApplicationPause(bool pause) override;
    void LoadRewarded(const std::string& placement) override;
    // Reports the start to attribution, sends Advertisement.SendWatchingEvent and, once it is
    // answered, shows the rewarded ad. A failed request reports Failed (the controller restores
    // sound and world) and shows nothing.
    void ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) override;
    void ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) override;
    // "MAX :: " followed by the last loaded rewarded ad's text form.
    std::string GetLog() override;
    void SetConsent(bool consent) override;
    std::string ClassName() const override { return "MaxMediatorImpl"; }

    const Units& units() const { return units_; }
    std::int32_t retryAttempt() const { return retryAttempt_; }
    std::int32_t retryAttemptInter() const { return retryAttemptInter_; }
    bool rewardReceived() const { return rewardReceived_; }
    // The revenue information waiting for the next close's report.
    const std::optional<AdInfo>& adInfo() const { return adInfo_; }

private:
    void OnSdkInitialized();
    void OnRewardedLoaded(const std::string& unit, const AdInfo& ad);
    void OnRewardedLoadFailed(const std::string& unit, const ErrorInfo& error);
    void OnRewardedReceived(const std::string& unit, const Reward& reward, const AdInfo& ad);
    void OnDisplayFailedEvent(const std::string& unit, const ErrorInfo& error, const AdInfo& ad);
    void OnRevenue(const std::string& unit, const AdInfo& ad);
    void OnDisplayed(const std::string& unit, const AdInfo& ad);
    void OnHidden(const std::string& unit, const AdInfo& ad);
    void OnInterstitialLoadedEvent(const std::string& unit, const AdInfo& ad);
    void OnInterstitialLoadFailedEvent(const std::string& unit, const ErrorInfo& error);
    void OnInterstitialDisplayedEvent(const std::string& unit, const AdInfo& ad);
    void OnInterstitialClickedEvent(const std::string& unit, const AdInfo& ad);
    void OnInterstitialHiddenEvent(const std::string& unit, const AdInfo& ad);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& unit, const ErrorInfo& error, const AdInfo& ad);
    void OnInterstitialRevenue(const std::string& unit, const AdInfo& ad);

    korv::Task<void> RetryRewardedLoad();
    korv::Task<void> RetryInterstitialLoad();
    korv::Task<void> ShowRewardedFlow(std::shared_ptr<configs::AdvertisementData> data);
    // The revenue report after a closed ad.
    void SendRevenueStat();

    std::shared_ptr<Sdk> sdk_;
    Settings settings_;
    Units units_;
    AdsMediatorReports reports_;
    std::optional<AdInfo> adInfo_;
    bool paused_ = false;
    std::int32_t retryAttempt_ = 0;
    std::int32_t retryAttemptInter_ = 0;
    bool rewardReceived_ = false;
    std::vector<korv::Subscription> subscriptions_;
    // Set while the mediator lives: flows resumed after it is gone end there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::MaxMediatorImpl::MaxAdsInfo)
