#pragma once

#include <memory>
#include <string>

#include "client/sdk/ads/ads_mediator.h"
#include "client/sdk/ads/mediators/ads_mediator_reports.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The mediator of a device the gating keeps from SDK ads: it shows no ad. A rewarded show opens
// the native apology dialog and, once any button is pressed, grants the reward (result
// UnavailableWithReward, network "lowdevice", type Fake); an interstitial fails at once. Every ad
// counts as ready, and a load request reports one available at once. Main thread.
class LowDeviceMediator final : public IAdsMediator {
public:
    ~LowDeviceMediator() override { *alive_ = false; }

    void Init(AdsController& controller) override;
    // Init over recorders of its own (tests).
    void Start(AdsMediatorReports reports);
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
    korv::Task<void> ShowRewardedFlow(std::shared_ptr<configs::AdvertisementData> data);

    AdsMediatorReports reports_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamrows::client
