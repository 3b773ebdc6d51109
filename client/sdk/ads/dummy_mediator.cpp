/*
 * Answers each show synchronously, so the controller's OnResult runs inside the ShowRewarded or
 * ShowInterstitial call. Init starts a timed coroutine that later reports an ad, and the shared
 * alive_ flag ties that coroutine to the mediator's lifetime.
 */
#include "client/sdk/ads/dummy_mediator.h"

#include "client/kernel/await.h"
#include "client/kernel/utils.h"
#include "client/sdk/ads/ads_controller.h"

namespace tamrows::client {

DummyMediator::DummyMediator(AdsController& controller) { Init(controller); }

DummyMediator::~DummyMediator() {
    *alive_ = false;
    for (const korv::Task<void>& wait : waits_) wait.DestroyIfSuspended();
}

void DummyMediator::Init(AdsController& controller) {
    controller_ = &controller;
    // Init can run more than once, so finished waits are dropped here; one still pending stays and
    // will report as well.
    std::erase_if(waits_, [](const korv::Task<void>& wait) { return wait.IsCompleted(); });
    waits_.push_back(WaitThenReport());
}

korv::Task<void> DummyMediator::WaitThenReport() {
    // The frame's own share keeps the flag readable after the mediator is gone.
    const std::shared_ptr<bool> alive = alive_;
    co_await Await::GetAwaiter(10.0f);
    if (!*alive) co_return;
    available_ = Utils::IsNormalEditor();
    if (controller_) controller_->AdsAvailable();
}

void DummyMediator::ShowRewarded(const std::shared_ptr<configs::AdvertisementData>&) {
    if (controller_) controller_->OnResult(WatchedAdInfo::Success({}, {}, 0.0f), AdsType::Fake);
}

void DummyMediator::ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>&) {
    if (controller_) controller_->OnResult(WatchedAdInfo::Success({}, {}, 0.0f), AdsType::Fake);
}

}  // namespace tamrows::client
