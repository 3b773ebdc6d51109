#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/sdk/ads/mediators/max_mediator_impl.h"

namespace tamrows::client {

// The ad SDK of local play: reaches no network and shows nothing. It keeps engine time as the
// main thread hands it over (Advance) and works on a thread of its own, which posts every event
// through a poster (by default the ads controller's RunOnGameThread), as a vendor SDK's callbacks
// come. Initialising reports at once; an ad is ready `kLoadSeconds` after each load; a show is
// displayed at once and, `kShowSeconds` later, pays its revenue (kRevenue, network
// kNetworkName), grants the reward (rewarded ads) and is hidden. Tests script failures: loads
// that fail, a display that fails, a rewarded ad closed before its reward, a waterfall response.
// In lockstep (SetLockstep) the thread runs nothing while a frame runs: only what was due by the
// engine time of the last Release, which the host calls after each frame, so the events reach the
// next frame's main-thread phase whatever the machine's load.
// The SDK calls, Advance, SetLockstep, Release and Stop: main thread; Idle and WaitIdle: any thread.
class LocalAdSdk final : public MaxMediatorImpl::Sdk {
public:
    static constexpr double kLoadSeconds = 2.0;
    static constexpr double kShowSeconds = 5.0;
    static constexpr double kRevenue = 0.01;
    static constexpr const char* kNetworkName = "LocalNetwork";

    // Hands one event to the main thread; callable from the SDK's thread.
    using Post = std::function<void(std::function<void()>)>;
    // One SDK call as the SDK saw it: its name, the ad unit (may be empty) and the engine time.
    struct Call {
        std::string name;
        std::string unit;
        double time = 0;
    };

    // Without a poster, events go to the RunOnGameThread of the ads controller that was the
    // instance at the last Advance (dropped while there is none).
    explicit LocalAdSdk(Post post = {});
    // Stop, then the SDK is gone.
    ~LocalAdSdk() override;
    LocalAdSdk(const LocalAdSdk&) = delete;
    LocalAdSdk& operator=(const LocalAdSdk&) = delete;

    // Stops the thread (before the controller it posts to goes); events not yet posted are
    // dropped. Main thread; idempotent.
    void Stop();
    // Engine time now (main thread, each frame): the thread posts what is due by then.
    void Advance(double now);
    // Lockstep on: from now on the thread runs only what was due by the last Release.
    void SetLockstep(bool lockstep);
    // Lockstep, after a frame: the thread may run what is due by the last Advance.
    void Release();
    // Whether the thread has posted everything due by the last Advance (in lockstep: by the last
    // Release).
    bool Idle() const;
    // Blocks until Idle holds.
    void WaitIdle() const;

    // Scripting (main thread): the next `count` loads of the kind fail; the next show of
    // either kind fails to display; the next rewarded ad is closed without its reward; the ads
    // loaded from now on carry this waterfall response (none: an empty waterfall).
    void FailNextLoads(bool rewarded, std::int32_t count);
    void FailNextDisplay();
    void CloseNextBeforeReward();
    void SetNetworkResponse(std::optional<MaxMediatorImpl::NetworkResponse> response);
    // Every SDK call so far, in order.
    std::vector<Call> Calls() const;

    void SetSdkKey(const std::string& key) override;
    void SetDoNotSell(bool doNotSell) override;
    void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
    bool IsInitialized() override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    void ShowMediationDebugger() override;

private:
    // An event due at an engine time; `order` keeps the scheduling order among equal times. The
    // event runs on the SDK's thread and posts what it raises.
    struct Job {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };

    void Record(const char* name, const std::string& unit);
    // Queues `run` at `delay` seconds after the last Advance. Holds the lock.
    void ScheduleLocked(double delay, std::function<void()> run);
    void Load(const std::string& unit, bool rewarded);
    void Show(const std::string& unit, const std::string& placement, bool rewarded);
    MaxMediatorImpl::AdInfo MakeAd(const std::string& unit, const std::string& placement, bool rewarded) const;
    // Hands an event to the main thread: raising it there, unless this SDK is gone by then.
    void Raise(std::function<void(LocalAdSdk&)> raise);
    void Work();
    // The engine time up to which the thread runs events. Holds the lock.
    double HorizonLocked() const { return lockstep_ ? released_ : now_; }
    // Whether an event is due by the horizon, or one is being posted. Holds the lock.
    bool BusyLocked() const;

    Post post_;
    AdsController* controller_ = nullptr;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    mutable std::condition_variable idle_;
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0;
    bool lockstep_ = false;
    double released_ = 0;
    bool posting_ = false;
    bool stop_ = false;
    bool initialized_ = false;
    std::map<std::string, bool> rewardedReady_;
    std::map<std::string, bool> interstitialReady_;
    std::int32_t failRewardedLoads_ = 0;
    std::int32_t failInterstitialLoads_ = 0;
    bool failDisplay_ = false;
    bool closeBeforeReward_ = false;
    std::optional<MaxMediatorImpl::NetworkResponse> response_;
    std::vector<Call> calls_;
    // Cleared when the SDK goes: events posted before that and run after it do nothing.
    std::shared_ptr<std::atomic<bool>> alive_;
    std::thread thread_;
};

}  // namespace tamrows::client
