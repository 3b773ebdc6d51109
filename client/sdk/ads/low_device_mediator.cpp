#include "client/sdk/ads/low_device_mediator.h"

#include "client/kernel/client_telemetry.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/sdk/plugins/mobile_native.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/configs/live/offers/ads_config.h"

namespace tamrows::client {

namespace {

korv::Task<void> LowDeviceShowRewarded(AdsController* controller, std::shared_ptr<configs::AdvertisementData> data) {
    MobileNative::Init();
    MobileNative* native = MobileNative::instance();
    if (native != nullptr) {
        (void)co_await native->Dialog(RewardVideoButton::NoRewardTitle.Text(), RewardVideoButton::NoRewardMessage.Text(),
                                      GlobalKeys::Ok.Text(), std::nullopt, std::nullopt);
    }
    if (controller != nullptr) {
        controller->OnResult(WatchedAdInfo{AdsRewardResult::UnavailableWithReward, std::string("lowdevice"), 0.0f, {}}, AdsType::Fake);
    }
    ClientTelemetry::SendAdSkippedEvent(data && data->placement ? *data->placement : std::string());
}

}  // namespace

void LowDeviceMediator::Init(AdsController& controller) {
    controller_ = &controller;
    korv::Logger::Current().Log("Low device mediator init");
}

void LowDeviceMediator::LoadRewarded(const std::string&) {
    if (controller_ != nullptr) controller_->AdsAvailable();
}

void LowDeviceMediator::ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) {
    AwaitableExtensions::Eat(LowDeviceShowRewarded(controller_, data));
}

void LowDeviceMediator::ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>&) {
    if (controller_ != nullptr) controller_->OnResult(WatchedAdInfo::Failed, AdsType::Fake);
}

}  // namespace tamrows::client
