#include "client/sdk/ads/ads_controller.h"

#include <utility>

#include "client/sdk/ads/dummy_mediator.h"

namespace tamrows::client {

struct AdsController::InitRoutine {};

AdsController::AdsController() = default;
AdsController::~AdsController() = default;

korv::Task<void> AdsController::ShowInterstitialLater::ShowScreen() { return korv::Task<void>::Completed(); }

bool AdsController::IsRewardedAvailable() const { return mediator_ && mediator_->IsRewardedAvailable(); }
bool AdsController::IsInterstitialAvailable() const { return mediator_ && mediator_->IsInterstitialAvailable(); }
std::string AdsController::ActiveMediator() const { return mediator_ ? mediator_->ClassName() : std::string("None"); }
bool AdsController::IsDeviceAvailableForAds(PlatformStore, Country) const { return true; }
bool AdsController::IsDeviceAvailableForAds() const { return true; }
bool AdsController::IsLowMemoryDevice() { return false; }
std::string AdsController::GetAdsLog() const { return "Ads Info: \n" + (mediator_ ? mediator_->GetLog() : std::string()); }

void AdsController::GetDetailedAdInfo(std::string& network, std::string& placement, std::string& unitId) const {
    network.clear();
    placement.clear();
    unitId.clear();
    if (mediator_) mediator_->GetDetailedAdInfo(network, placement, unitId);
}

void AdsController::ShowRewarded(Placement, ResultCallback callback) {
    if (callback) callback(WatchedAdInfo::Failed);
}
void AdsController::ShowInterstitial(Placement, ResultCallback) {}
void AdsController::TryShowInterstitial(Placement) {}

void AdsController::OnResult(WatchedAdInfo info, AdsType) {
    auto callback = std::exchange(rewardCallback_, nullptr);
    if (callback) callback(info);
}

void AdsController::AdsAvailable() { onAdsAvailable_.Invoke(); }
void AdsController::OfferwallAvailable() { onOfferwallAvailable_.Invoke(); }

void AdsController::SetMediator(std::shared_ptr<IAdsMediator> mediator) {
    if (!mediator) return;
    if (mediator_ && !dynamic_cast<DummyMediator*>(mediator_.get())) return;
    mediator_ = std::move(mediator);
}

void AdsController::SetDummyMediator() { mediator_ = std::make_shared<DummyMediator>(*this); }

void AdsController::SetUserId(const std::string& userId) {
    if (mediator_) mediator_->SetUserId(userId);
}
void AdsController::SetConsent(bool consent) {
    if (mediator_) mediator_->SetConsent(consent);
}

void AdsController::RunOnGameThread(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(queueLock_);
    callbacksQueue_.push_back(std::move(action));
    queueEmpty_.store(false, std::memory_order_release);
}

void AdsController::DrainGameThreadQueue() {
    if (queueEmpty_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(queueLock_);
        for (auto& action : callbacksQueue_) localQueue_.push_back(std::move(action));
        callbacksQueue_.clear();
        queueEmpty_.store(true, std::memory_order_release);
    }
    for (auto& action : localQueue_) action();
    localQueue_.clear();
}

void AdsController::OnApplicationPause(bool pause) {
    if (mediator_) mediator_->OnApplicationPause(pause);
}

void AdsController::OnCreated() {
    SetMediator(std::make_shared<DummyMediator>(*this));
    SingletonBehaviour<AdsController>::OnCreated();
}

void AdsController::OnFrame() { DrainGameThreadQueue(); }

}  // namespace tamrows::client
