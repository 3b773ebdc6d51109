#include "client/sdk/ads/dummy_mediator.h"

#include "client/sdk/ads/ads_controller.h"

namespace tamrows::client {

DummyMediator::DummyMediator(AdsController& controller) { Init(controller); }

void DummyMediator::Init(AdsController& controller) { controller_ = &controller; }

void DummyMediator::ShowRewarded(const std::shared_ptr<configs::AdvertisementData>&) {
    if (controller_) controller_->OnResult(WatchedAdInfo::Success({}, {}, 0.0f), AdsType::Fake);
}

void DummyMediator::ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>&) {
    if (controller_) controller_->OnResult(WatchedAdInfo::Success({}, {}, 0.0f), AdsType::Fake);
}

}  // namespace tamrows::client
