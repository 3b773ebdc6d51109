/*
 * Replaces rewarded ads with a native dialog and sends each outcome through reports_, which Init
 * binds to the controller. ShowRewarded starts a coroutine and returns, with the result following
 * once the dialog is answered, whereas ShowInterstitial reports its failure before it returns.
 */
#include "client/sdk/ads/low_device_mediator.h"

#include "client/kernel/client_telemetry.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/sdk/plugins/mobile_native.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

// The key's text in the current locale, or its source text where the locale has none: the
// dialog must keep its button, since one without any never closes.
std::string LowDeviceText(const korv::localization::Lkey<>& key) { return key.Text().value_or(key.placeholder()); }

}  // namespace

void LowDeviceMediator::Init(AdsController& controller) { Start(AdsMediatorReports::Of(controller)); }

void LowDeviceMediator::Start(AdsMediatorReports reports) {
    reports_ = std::move(reports);
    korv::Logger::Current().Log("Low device mediator init");
}

void LowDeviceMediator::LoadRewarded(const std::string&) { reports_.adsAvailable(); }

void LowDeviceMediator::ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) {
    korv::Task<void> flow = ShowRewardedFlow(data);
    (void)flow;
}

// The placement is taken by value so that the coroutine's frame holds its own share across the
// dialog, when the caller's reference may be gone.
korv::Task<void> LowDeviceMediator::ShowRewardedFlow(std::shared_ptr<configs::AdvertisementData> data) {
    // The mediator may be destroyed while the dialog is open, so members may be used after the
    // await only if this shared flag is still true.
    const std::shared_ptr<bool> alive = alive_;
    MobileNative::Init();
    (void)co_await MobileNative::instance()->Dialog(LowDeviceText(RewardVideoButton::NoRewardTitle),
                                                     LowDeviceText(RewardVideoButton::NoRewardMessage), LowDeviceText(GlobalKeys::Ok),
                                                     std::nullopt, std::nullopt);
    if (!*alive) co_return;
    reports_.result(WatchedAdInfo{AdsRewardResult::UnavailableWithReward, std::string("lowdevice"), 0.0f, {}}, AdsType::Fake);
    // A show without data or without a placement is reported under an empty name.
    ClientTelemetry::SendAdSkippedEvent(data && data->placement ? *data->placement : std::string());
}

void LowDeviceMediator::ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>&) {
    reports_.result(WatchedAdInfo::Failed, AdsType::Fake);
}

}  // namespace tamrows::client
