#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/sdk/ads/ads_mediator.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The mediator from the controller's creation until an ad source takes over: it shows no ad and
// grants every show at once with a success of the fake type; a rewarded ad counts as ready only
// in the development editor.
class DummyMediator final : public IAdsMediator {
public:
    // Runs Init at once; the controller's initialisation calls it again later.
    explicit DummyMediator(AdsController& controller);
    // Ends the waits still pending: nothing else owns their frames once the engine's timers go.
    ~DummyMediator() override;

    // Remembers the controller; 10 seconds of engine time later, a rewarded ad counts as ready
    // when the game runs in the development editor (never here) and the controller is told an
    // ad is available.
    void Init(AdsController& controller) override;
    bool IsRewardedAvailable() override { return available_; }
    bool IsInterstitialAvailable() override { return true; }
    void SetUserId(const std::string&) override {}
    void OnApplicationPause(bool) override {}
    void LoadRewarded(const std::string&) override {}
    void ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) override;
    void ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) override;
    std::string GetLog() override { return "Dummy mediator"; }
    void SetConsent(bool) override {}
    std::string ClassName() const override { return "DummyMediator"; }

private:
    korv::Task<void> WaitThenReport();

    AdsController* controller_ = nullptr;
    bool available_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<korv::Task<void>> waits_;
};

}  // namespace tamrows::client
