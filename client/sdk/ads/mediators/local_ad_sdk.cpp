/*
 * Simulates an ad SDK with a worker thread that runs timed jobs, so loads and shows raise their
 * events later instead of inside the call. Public calls take lock_, record themselves and schedule
 * jobs against now_, the clock that Advance sets. The worker runs each due job with the lock
 * released, and the job hands its events to post_ or to the controller's game-thread queue. Loads
 * and shows meet in the ready maps: a finished load marks a unit ready and a successful show uses
 * that up.
 */
#include "client/sdk/ads/mediators/local_ad_sdk.h"

#include <algorithm>
#include <utility>

#include "client/sdk/ads/ads_controller.h"

namespace tamrows::client {
namespace {

std::string LocalAdText(const MaxMediatorImpl::AdInfo& ad) {
    return "LocalAd(unit: " + ad.adUnitIdentifier + ", format: " + ad.adFormat + ", network: " + ad.networkName +
           ", placement: " + ad.placement + ", revenue: 0.01)";
}

}  // namespace

// The thread starts inside the initialiser list, so the members Work uses must be declared before
// thread_ in order to exist by then.
LocalAdSdk::LocalAdSdk(Post post)
    : post_(std::move(post)), alive_(std::make_shared<std::atomic<bool>>(true)), thread_([this] { Work(); }) {}

LocalAdSdk::~LocalAdSdk() { Stop(); }

void LocalAdSdk::Stop() {
    // The flag falls first, so events already queued elsewhere do nothing when they run. stop_ is
    // set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep. The joinable test lets the destructor repeat an earlier Stop. The worker itself
    // must not call this, as a thread cannot join itself.
    alive_->store(false);
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LocalAdSdk::Advance(double now) {
    // The instance is looked up on the calling thread and cached under the lock, so the worker
    // does not have to call Instance(). With post_ set no controller is needed and null is stored.
    AdsController* controller = post_ ? nullptr : AdsController::Instance();
    {
        const std::lock_guard guard(lock_);
        now_ = now;
        controller_ = controller;
    }
    wake_.notify_all();
}

void LocalAdSdk::SetLockstep(bool lockstep) {
    {
        const std::lock_guard guard(lock_);
        lockstep_ = lockstep;
        // Changes under the same lock as the mode, so the worker sees both together.
        released_ = now_;
    }
    wake_.notify_all();
}

void LocalAdSdk::Release() {
    {
        const std::lock_guard guard(lock_);
        released_ = now_;
    }
    wake_.notify_all();
}

bool LocalAdSdk::BusyLocked() const {
    const double horizon = HorizonLocked();
    // A running job has already left jobs_, so posting_ must count as busy; without it WaitIdle
    // could return before that job has raised its events.
    return posting_ || std::any_of(jobs_.begin(), jobs_.end(), [horizon](const Job& job) { return job.due <= horizon; });
}

bool LocalAdSdk::Idle() const {
    const std::lock_guard guard(lock_);
    return !BusyLocked();
}

void LocalAdSdk::WaitIdle() const {
    std::unique_lock guard(lock_);
    // Jobs beyond the horizon do not hold this up: with the horizon at 10, a job due at 12 still
    // leaves the SDK idle.
    idle_.wait(guard, [this] { return !BusyLocked(); });
}

void LocalAdSdk::Work() {
    std::unique_lock guard(lock_);
    while (true) {
        // Picks the earliest job within the horizon, and the lower order number where due times
        // are equal, so such jobs run in the order they were scheduled. With the horizon at 5 and
        // jobs (due 3, order 2), (due 3, order 1) and (due 6, order 0), order 1 runs first, then
        // order 2, and the last one waits.
        const auto due = [this] {
            const double horizon = HorizonLocked();
            auto first = jobs_.end();
            for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
                if (it->due > horizon) continue;
                if (first == jobs_.end() || it->due < first->due || (it->due == first->due && it->order < first->order)) first = it;
            }
            return first;
        };
        wake_.wait(guard, [&] { return stop_ || due() != jobs_.end(); });
        // Stopping wins over due work: jobs still in the list are dropped without running.
        if (stop_) return;
        const auto next = due();
        // The job is moved out before the erase, which invalidates the iterator.
        Job job = std::move(*next);
        jobs_.erase(next);
        // Set before the lock is released, so no other thread can see the job gone from the list
        // and the worker not yet busy. The lock has to go because jobs take it themselves.
        posting_ = true;
        guard.unlock();
        job.run();
        guard.lock();
        posting_ = false;
        idle_.notify_all();
    }
}

// The caller holds lock_ and must wake the worker afterwards, since nothing is notified here. At
// now_ 20 a delay of 0.5 gives a job due at 20.5.
void LocalAdSdk::ScheduleLocked(double delay, std::function<void()> run) {
    jobs_.push_back(Job{now_ + delay, nextOrder_++, std::move(run)});
}

// Call this without lock_, which it takes itself to read the controller. The event may run after
// the SDK is gone, so it tests its own share of the flag before it touches the object.
void LocalAdSdk::Raise(std::function<void(LocalAdSdk&)> raise) {
    std::function<void()> event = [this, alive = alive_, raise = std::move(raise)] {
        if (alive->load()) raise(*this);
    };
    if (post_) {
        post_(std::move(event));
        return;
    }
    // Stays null until Advance has found a controller; an event raised before that is dropped, not
    // kept.
    AdsController* controller = nullptr;
    {
        const std::lock_guard guard(lock_);
        controller = controller_;
    }
    // The controller outlives the thread: the program stops the SDK before its host goes.
    if (controller != nullptr) controller->RunOnGameThread(std::move(event));
}

// Needs lock_ held by the caller, because calls_ and now_ are shared between threads.
void LocalAdSdk::Record(const char* name, const std::string& unit) { calls_.push_back(Call{name, unit, now_}); }

std::vector<LocalAdSdk::Call> LocalAdSdk::Calls() const {
    const std::lock_guard guard(lock_);
    return calls_;
}

// Replaces the remaining number instead of adding to it, so a count of zero cancels failures still
// planned.
void LocalAdSdk::FailNextLoads(bool rewarded, std::int32_t count) {
    const std::lock_guard guard(lock_);
    (rewarded ? failRewardedLoads_ : failInterstitialLoads_) = count;
}

void LocalAdSdk::FailNextDisplay() {
    const std::lock_guard guard(lock_);
    failDisplay_ = true;
}

void LocalAdSdk::CloseNextBeforeReward() {
    const std::lock_guard guard(lock_);
    closeBeforeReward_ = true;
}

void LocalAdSdk::SetNetworkResponse(std::optional<MaxMediatorImpl::NetworkResponse> response) {
    const std::lock_guard guard(lock_);
    response_ = std::move(response);
}

void LocalAdSdk::SetSdkKey(const std::string&) {
    const std::lock_guard guard(lock_);
    Record("SetSdkKey", {});
}

void LocalAdSdk::SetDoNotSell(bool) {
    const std::lock_guard guard(lock_);
    Record("SetDoNotSell", {});
}

void LocalAdSdk::InitializeSdk(const std::vector<std::string>&) {
    {
        const std::lock_guard guard(lock_);
        Record("InitializeSdk", {});
        ScheduleLocked(0, [this] {
            {
                const std::lock_guard inner(lock_);
                // Set before the event is raised, so a handler that asks IsInitialized gets true.
                initialized_ = true;
            }
            Raise([](LocalAdSdk& sdk) { sdk.OnSdkInitializedEvent.Invoke(); });
        });
    }
    wake_.notify_all();
}

bool LocalAdSdk::IsInitialized() {
    const std::lock_guard guard(lock_);
    return initialized_;
}

bool LocalAdSdk::IsRewardedAdReady(const std::string& adUnitId) {
    const std::lock_guard guard(lock_);
    // Uses find so that a query adds no entry; a unit that was never loaded is simply not ready.
    const auto found = rewardedReady_.find(adUnitId);
    return found != rewardedReady_.end() && found->second;
}

bool LocalAdSdk::IsInterstitialReady(const std::string& adUnitId) {
    const std::lock_guard guard(lock_);
    const auto found = interstitialReady_.find(adUnitId);
    return found != interstitialReady_.end() && found->second;
}

void LocalAdSdk::LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, true); }

void LocalAdSdk::LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, false); }

// The caller holds lock_, as response_ can be replaced from another thread. The text is built last
// because it reads the fields filled in before it.
MaxMediatorImpl::AdInfo LocalAdSdk::MakeAd(const std::string& unit, const std::string& placement, bool rewarded) const {
    MaxMediatorImpl::AdInfo ad;
    ad.adUnitIdentifier = unit;
    ad.adFormat = rewarded ? "REWARDED" : "INTER";
    ad.networkName = kNetworkName;
    ad.networkPlacement = "LocalPlacement";
    ad.placement = placement;
    ad.revenuePrecision = "exact";
    ad.revenue = kRevenue;
    if (response_) ad.networkResponses.push_back(*response_);
    ad.text = LocalAdText(ad);
    return ad;
}

void LocalAdSdk::Load(const std::string& unit, bool rewarded) {
    {
        const std::lock_guard guard(lock_);
        Record(rewarded ? "LoadRewardedAd" : "LoadInterstitial", unit);
        // A reference, so the decrement uses up one planned failure of this kind only: after
        // FailNextLoads(true, 2) two rewarded loads fail and the third succeeds, while
        // interstitials are unaffected.
        std::int32_t& failures = rewarded ? failRewardedLoads_ : failInterstitialLoads_;
        if (failures > 0) {
            --failures;
            const MaxMediatorImpl::ErrorInfo error{204, "No fill", "LocalError(code: 204, message: No fill)"};
            ScheduleLocked(0, [this, unit, rewarded, error] {
                Raise([unit, rewarded, error](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdLoadFailedEvent.Invoke(unit, error);
                    } else {
                        sdk.OnInterstitialLoadFailedEvent.Invoke(unit, error);
                    }
                });
            });
        } else {
            // Built now and copied into the job, so a network response set while the ad is loading
            // does not change it.
            const MaxMediatorImpl::AdInfo ad = MakeAd(unit, {}, rewarded);
            ScheduleLocked(kLoadSeconds, [this, unit, rewarded, ad] {
                {
                    // The unit becomes ready before its loaded event goes out, so a handler can
                    // show the ad straight away.
                    const std::lock_guard inner(lock_);
                    (rewarded ? rewardedReady_ : interstitialReady_)[unit] = true;
                }
                Raise([unit, rewarded, ad](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdLoadedEvent.Invoke(unit, ad);
                    } else {
                        sdk.OnInterstitialLoadedEvent.Invoke(unit, ad);
                    }
                });
            });
        }
    }
    wake_.notify_all();
}

void LocalAdSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) { Show(adUnitId, placement, true); }

void LocalAdSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, placement, false);
}

void LocalAdSdk::Show(const std::string& unit, const std::string& placement, bool rewarded) {
    {
        const std::lock_guard guard(lock_);
        Record(rewarded ? "ShowRewardedAd" : "ShowInterstitial", unit);
        // An unknown unit gets a new entry that is false and so takes the failure path.
        bool& ready = (rewarded ? rewardedReady_ : interstitialReady_)[unit];
        const MaxMediatorImpl::AdInfo ad = MakeAd(unit, placement, rewarded);
        if (!ready || failDisplay_) {
            // Cleared whichever cause applied, so a show that fails for want of a loaded ad also
            // uses up a planned failure. The ready flag is left alone, so a planned failure does
            // not cost the loaded ad.
            failDisplay_ = false;
            const MaxMediatorImpl::ErrorInfo error{-1, "Display failed", "LocalError(code: -1, message: Display failed)"};
            ScheduleLocked(0, [this, unit, rewarded, error, ad] {
                Raise([unit, rewarded, error, ad](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdFailedToDisplayEvent.Invoke(unit, error, ad);
                    } else {
                        sdk.OnInterstitialAdFailedToDisplayEvent.Invoke(unit, error, ad);
                    }
                });
            });
        } else {
            // The ad is spent when the show starts; another show of the unit needs a new load
            // first.
            ready = false;
            // Decided at the start of the show, so a later CloseNextBeforeReward applies to the
            // next one. An interstitial leaves the flag for the next rewarded show.
            const bool reward = rewarded && !closeBeforeReward_;
            if (rewarded) closeBeforeReward_ = false;
            ScheduleLocked(0, [this, unit, rewarded, ad] {
                Raise([unit, rewarded, ad](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdDisplayedEvent.Invoke(unit, ad);
                    } else {
                        sdk.OnInterstitialDisplayedEvent.Invoke(unit, ad);
                    }
                });
            });
            // A single job raises these events, which fixes their order as revenue, reward,
            // hidden. A handler of the hidden event can therefore tell whether a reward came; when
            // closed early, only revenue and hidden are raised.
            ScheduleLocked(kShowSeconds, [this, unit, rewarded, reward, ad] {
                Raise([unit, rewarded, ad](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdRevenuePaidEvent.Invoke(unit, ad);
                    } else {
                        sdk.OnInterstitialRevenuePaidEvent.Invoke(unit, ad);
                    }
                });
                if (reward) {
                    const MaxMediatorImpl::Reward granted{"coins", 1, "LocalReward(label: coins, amount: 1)"};
                    Raise([unit, granted, ad](LocalAdSdk& sdk) { sdk.OnRewardedAdReceivedRewardEvent.Invoke(unit, granted, ad); });
                }
                Raise([unit, rewarded, ad](LocalAdSdk& sdk) {
                    if (rewarded) {
                        sdk.OnRewardedAdHiddenEvent.Invoke(unit, ad);
                    } else {
                        sdk.OnInterstitialHiddenEvent.Invoke(unit, ad);
                    }
                });
            });
        }
    }
    wake_.notify_all();
}

// Only the fact of the call is recorded; the id itself is not kept.
void LocalAdSdk::SetUserId(const std::string&) {
    const std::lock_guard guard(lock_);
    Record("SetUserId", {});
}

void LocalAdSdk::SetHasUserConsent(bool) {
    const std::lock_guard guard(lock_);
    Record("SetHasUserConsent", {});
}

void LocalAdSdk::ShowMediationDebugger() {
    const std::lock_guard guard(lock_);
    Record("ShowMediationDebugger", {});
}

}  // namespace tamrows::client
