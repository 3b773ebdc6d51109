/*
 * Puts the two ad controllers on the global object and connects other parts of the client to them
 * through replaceable function slots. Each slot looks its controller up through Instance() when it
 * is called and captures no pointer, so the slots can be installed before a controller exists.
 * Slots that register a listener hand back an opaque handle, and the subscription lasts as long as
 * that handle is held.
 */
#include "client/sdk/ads/ads_slots.h"

#include <memory>
#include <utility>

#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/log_collector.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/ads/offerwall_controller.h"
#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

namespace {

// A handle that keeps an event subscription while it lives.
std::shared_ptr<void> AdsSubscriptionHandle(korv::Subscription subscription) {
    // The void pointer still destroys a korv::Subscription correctly, because make_shared
    // remembers the concrete type.
    return std::make_shared<korv::Subscription>(std::move(subscription));
}

}  // namespace

void CreateAdsControllers(engine::core::SceneObject& global) {
    // A repeated call adds no second component; it only assigns the slots again.
    if (global.Get<AdsController>() == nullptr) global.Add<AdsController>();
    if (global.Get<OfferwallController>() == nullptr) global.Add<OfferwallController>();
    InstallAdsSlots();
}

void InstallAdsSlots() {
    WorldObjectServices& world = WorldObjectServices::Current();
    world.rewardedAvailable = [] {
        const AdsController* ads = AdsController::Instance();
        return ads != nullptr && ads->IsRewardedAvailable();
    };
    world.showRewarded = [](const std::shared_ptr<configs::AdvertisementData>& data, std::function<void(const WatchedAdInfo&)> callback) {
        if (AdsController* ads = AdsController::Instance()) {
            ads->ShowRewarded(data, std::move(callback));
        } else if (callback) {
            // The caller gets its result even without a controller, here before showRewarded
            // returns, so code that waits for the callback is not left hanging.
            callback(WatchedAdInfo::Failed);
        }
    };
    world.onAdsAvailable = [](std::function<void()> listener) -> std::shared_ptr<void> {
        AdsController* ads = AdsController::Instance();
        // A null handle means nothing was subscribed; a controller created later does not pick
        // this listener up.
        if (ads == nullptr) return nullptr;
        return AdsSubscriptionHandle(ads->OnAdsAvailable().Subscribe(std::move(listener)));
    };

    AttributionServices::Current().adsUserId = [](const std::string& userId) {
        if (AdsController* ads = AdsController::Instance()) ads->SetUserId(userId);
    };

    ConnectionSeams::Current().deviceAvailableForAds = [](PlatformStore store, Country country) {
        const AdsController* ads = AdsController::Instance();
        // With no controller the device counts as unavailable, the same answer as a device that is
        // blocked.
        return ads != nullptr && ads->IsDeviceAvailableForAds(store, country);
    };

    ClientTelemetry::SetAdsSources(
        [] {
            DetailedAdInfo info;
            if (const AdsController* ads = AdsController::Instance()) ads->GetDetailedAdInfo(info.network, info.placement, info.unitId);
            return info;
        },
        [] {
            const AdsController* ads = AdsController::Instance();
            return ads != nullptr ? ads->ActiveMediator() : std::string("None");
        },
        [] {
            const AdsController* ads = AdsController::Instance();
            return ads != nullptr ? ads->LastShowTimes() : std::vector<korv::Timestamp>{};
        });
    LogCollector::SetAdsLogSource([] {
        const AdsController* ads = AdsController::Instance();
        return ads != nullptr ? ads->GetAdsLog() : std::string();
    });

    // The offer wall is switched off: the listener is kept on the availability event, which
    // nothing raises.
    HomeServices::Current().onOfferwallAvailable = [](std::function<void(bool)> listener) -> std::shared_ptr<void> {
        AdsController* ads = AdsController::Instance();
        if (ads == nullptr) return nullptr;
        // The event carries no value, so availability is read at the moment it fires; a missing
        // wall is reported as false.
        return AdsSubscriptionHandle(ads->OnOfferwallAvailable().Subscribe([listener = std::move(listener)] {
            const OfferwallController* wall = OfferwallController::Instance();
            listener(wall != nullptr && wall->IsAvailable());
        }));
    };
}

}  // namespace tamrows::client
