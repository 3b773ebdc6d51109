#pragma once

#include <memory>
#include <string>

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::client {

class AdsController;

// The one object behind the ads controller that talks to an ad source. Every mediator calls back
// into its controller: AdsAvailable() when an ad is ready, OnResult(info, type) when a show ends.
class IAdsMediator {
public:
    virtual ~IAdsMediator() = default;

    virtual void Init(AdsController& controller) = 0;
    virtual bool IsRewardedAvailable() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void OnApplicationPause(bool pause) = 0;
    virtual void LoadRewarded(const std::string& placement) = 0;
    virtual void ShowRewarded(const std::shared_ptr<configs::AdvertisementData>& data) = 0;
    virtual void ShowInterstitial(const std::shared_ptr<configs::AdvertisementData>& data) = 0;
    virtual std::string GetLog() = 0;
    virtual void SetConsent(bool consent) = 0;
    // The network, placement and ad unit of the ad last shown; empty texts by default.
    virtual void GetDetailedAdInfo(std::string& network, std::string& placement, std::string& unitId);
    // The class name without namespace, as telemetry reports the active mediator.
    virtual std::string ClassName() const = 0;
};

}  // namespace tamrows::client
