#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/singleton_behaviour.h"
#include "client/kernel/ads_types.h"
#include "client/sdk/ads/ads_gating.h"
#include "client/sdk/ads/ads_mediator.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/subscription.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::client {

// What the ads controller reads of the platform and where it sends what leaves the client, as
// slots with working defaults: the device facts (the device record and the native helper), the
// music and sound switch (the main audio's fade), and the attribution event of young accounts.
// Tests replace members; Reset puts the defaults back. Main thread.
struct AdsControllerServices {
    std::function<AdsDeviceFacts()> deviceFacts;
    // Switches music (true) or sound (false) on or off.
    std::function<void(bool enabled, bool music)> audioControl;
    // The event to the attribution SDK and the analytics plug-in.
    std::function<void(const std::string& name)> attributionEvent;

    AdsControllerServices();
    static AdsControllerServices& Current();
    static void Reset();
};

// The one front through which the game shows ads: rewarded videos and interstitials. It owns the
// active mediator, decides once per accepted mediator whether this device may show ads at all,
// runs the show flows (pending requests, the confirmation with its coupon skip, muting, unloading
// the world on weak devices), takes every result from the mediator, restores sound and world,
// hands the result to the caller and counts the successes of young accounts for the attribution
// event "SixRewareded24h". A component of the hidden global object, created once per process and
// kept across re-initialisation. Main thread, except RunOnGameThread.
class AdsController : public SingletonBehaviour<AdsController> {
public:
    using AdsType = ::tamrows::client::AdsType;
    using AdsRewardResult = ::tamrows::client::AdsRewardResult;
    using WatchedAdInfo = ::tamrows::client::WatchedAdInfo;
    using Placement = std::shared_ptr<configs::AdvertisementData>;
    using ResultCallback = std::function<void(const WatchedAdInfo&)>;

    // The per-device counters kept in local storage under "AdsController.ShowAdsEvent": the
    // successes counted towards "SixRewareded24h" (never reset) and the start of the last
    // interstitial (0 until the first).
    struct ShowInfo {
        std::int32_t count = 0;
        korv::Timestamp lastShowTime;
        BOOST_DESCRIBE_CLASS(ShowInfo, (), (count, lastShowTime), (), ())
    };
    static constexpr const char* ShowInfoStorageKey = "AdsController.ShowAdsEvent";

    // An interstitial offered to the automatic-popup queue; it starts the show when the queue runs
    // it and does not wait for the ad.
    class ShowInterstitialLater final : public IShowLaterScreen {
    public:
        explicit ShowInterstitialLater(Placement placement) : placement(std::move(placement)) {}
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return 0; }

        Placement placement;
    };

    AdsController();
    ~AdsController() override;

    // The singleton's instance is SingletonBehaviour<AdsController>::Instance().

    // Events: an ad has loaded, a show ended in success, the offer wall became available.
    korv::Event<>& OnAdsAvailable() { return onAdsAvailable_; }
    korv::Event<>& OnSuccessViewed() { return onSuccessViewed_; }
    korv::Event<>& OnOfferwallAvailable() { return onOfferwallAvailable_; }

    // Queries.
    bool IsRewardedAvailable() const;
    bool IsInterstitialAvailable() const;
    // The mediator's class name ("DummyMediator", ...), or "None".
    std::string ActiveMediator() const;
    const std::vector<korv::Timestamp>& LastShowTimes() const { return lastShowTimes_; }
    // Whether the device may show SDK ads for the store and the country; the second form for the
    // profile's store and login country.
    bool IsDeviceAvailableForAds(PlatformStore store, Country country) const;
    bool IsDeviceAvailableForAds() const;
    static bool IsLowMemoryDevice();
    // "Ads Info: \n" followed by the mediator's log.
    std::string GetAdsLog() const;
    void GetDetailedAdInfo(std::string& network, std::string& placement, std::string& unitId) const;
    const ShowInfo& showInfo() const { return showInfo_; }
    IAdsMediator* mediator() const { return mediator_.get(); }

    // Operations. Both shows start their flow and return at once.
    void ShowRewarded(Placement data, ResultCallback callback);
    void ShowInterstitial(Placement data, ResultCallback callback);
    // Offers an interstitial of the placement to the automatic-popup queue (main screen only).
    static void TryShowInterstitial(Placement placement);
    // A show ended (the mediators call it).
    void OnResult(WatchedAdInfo info, AdsType type);
    // An ad has loaded (the mediators call it): "adLoaded" telemetry, then OnAdsAvailable.
    void AdsAvailable();
    void OfferwallAvailable();
    // Makes the mediator active and restarts the initialisation, unless one other than the dummy
    // is already set.
    void SetMediator(std::shared_ptr<IAdsMediator> mediator);
    // A new dummy mediator, without starting the initialisation.
    void SetDummyMediator();
    void SetUserId(const std::string& userId);
    void SetConsent(bool consent);
    // Any thread: queues the action for the main thread's next drain (an empty action is ignored).
    void RunOnGameThread(std::function<void()> action);
    // Main thread, once per frame: runs what RunOnGameThread queued before it began, in order.
    void DrainGameThreadQueue();
    // The application was paused (true) or resumed.
    void OnApplicationPause(bool pause);

    // Component hooks: creation installs the dummy mediator and registers the instance; each frame
    // steps the initialisation and drains the hand-over queue.
    void OnCreated() override;
    void OnFrame() override;

private:
    friend class AdsControllerTestAccess;
    struct InitRoutine;

    static korv::Task<void> RewardedFlow(AdsController* self, Placement data, ResultCallback callback);
    static korv::Task<void> InterstitialFlow(AdsController* self, Placement data, ResultCallback callback);
    static korv::Task<void> ResultFlow(AdsController* self, WatchedAdInfo info, AdsType type);
    // Stores the callback, mutes, tells the watchdog and frees the unused screen scenes.
    void BeginShow(ResultCallback callback);
    // Opens the loading screen and unloads the world when the placement and the device ask for it.
    static korv::Task<void> UnloadWorldForShow(AdsController* self, Placement data);
    bool IsUnloadEnabled() const;
    void SetSoundEnable(bool enable);
    void CountSuccess();
    void StoreShowInfo(bool save);
    void StartInit();
    void StepInit();
    void FinishInit();
    void Track(korv::Task<void> flow);

    std::shared_ptr<IAdsMediator> mediator_;
    ResultCallback rewardCallback_;
    // A show waits for its result (its callback may be empty).
    bool showWaiting_ = false;
    // The world was unloaded for the show that waits.
    bool worldUnloaded_ = false;
    std::vector<korv::Task<void>> flows_;
    engine::core::Subscription pauseSubscription_;
    ShowInfo showInfo_;
    std::vector<korv::Timestamp> lastShowTimes_;
    korv::Event<> onAdsAvailable_, onSuccessViewed_, onOfferwallAvailable_;
    std::unique_ptr<InitRoutine> init_;

    std::mutex queueLock_;
    std::vector<std::function<void()>> callbacksQueue_;
    std::vector<std::function<void()>> localQueue_;
    std::size_t localNext_ = 0;
    std::atomic<bool> queueEmpty_{true};
};

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::AdsController::ShowInfo)
