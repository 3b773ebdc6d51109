#pragma once

#include <memory>
#include <string>

#include "client/sdk/ads/ads_mediator.h"

namespace tamrows::client {

// The mediator of a device the gating keeps from SDK ads: it shows no ad; a rewarded show opens
// the native apology dialog and then grants the reward (UnavailableWithReward, "lowdevice");
// interstitials fail at once. Both report the fake type, which telemetry leaves out.
class LowDeviceMediator final : public IAdsMediator {
public:
    void Init(AdsController& controller) override;
    bool IsRewardedAvailable() override { return true; }
    bool IsInterstitialAvailable() override { return true; }
    void SetUserId(const std::string&) override {}
    void OnApplicationPause(bool) override {}
    void LoadRewarded(const std::string& placement) override;
    void ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) override;
    void ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) override;
    std::string GetLog() override { return "Low memmory ads"; }
    void SetConsent(bool) override {}
    std::string ClassName() const override { return "LowDeviceMediator"; }

private:
    AdsController* controller_ = nullptr;
};

}  // namespace tamrows::client
