/*
 * Tests the mediator that drives rewarded and interstitial ads, mostly through a local SDK on a
 * fake clock. Two plain tests cover the static helpers that choose ad units and build a revenue
 * report; the rest start a mediator and step frames. A rewarded show first sends a watching event
 * and reaches the SDK only after the answer; an interstitial goes straight there. At the close the
 * mediator reports a result, loads the next ad and sends the revenue it was holding. Timings lean
 * on kLoadSeconds and kShowSeconds, with a few tenths of slack for events that land a frame later.
 */
#include "client/sdk/ads/mediators/max_mediator_impl.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/sdk/ads/mediators/tests/support/mediator_world.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client::testing {
namespace {

constexpr const char* kRewardedUnit = "rewarded-unit";
constexpr const char* kInterUnit = "inter-unit";

TEST(MaxMediatorUnits, EachBuildTakesItsUnits) {
    MaxMediatorImpl::Settings settings;
    settings.adUnitIos = "ios";
    settings.adUnitGp = "gp";
    settings.adUnitHuawei = "huawei";
    settings.adUnitAmazon = "amazon";
    settings.adUnitSamsung = "samsung";
    settings.adUnitInterIos = "inter-ios";
    settings.adUnitInterGp = "inter-gp";
    settings.adUnitInterHuawei = "inter-huawei";
    settings.adUnitInterAmazon = "inter-amazon";
    struct Case {
        const char* build;
        MaxMediatorImpl::BuildStores stores;
        MaxMediatorImpl::Units units;
    };
    // Flags are tried in an order, so iOS wins when both iOS and Huawei are set. Samsung has no
    // interstitial unit in the settings and takes the Google Play one, and a build with no flag
    // set gets the Google Play pair.
    const std::vector<Case> cases = {
        {"Apple", {.ios = true}, {"ios", "inter-ios"}},
        {"Apple before Huawei", {.ios = true, .huawei = true}, {"ios", "inter-ios"}},
        {"Huawei", {.huawei = true}, {"huawei", "inter-huawei"}},
        {"Amazon", {.amazon = true}, {"amazon", "inter-amazon"}},
        {"Samsung: its rewarded unit, the Google Play interstitial", {.samsung = true}, {"samsung", "inter-gp"}},
        {"Google Play", {}, {"gp", "inter-gp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MaxMediatorImpl::SelectUnits(settings, c.stores), c.units) << c.build;
}

TEST(MaxMediatorRevenue, TheReportTakesTheFirstWaterfallResponse) {
    struct Case {
        const char* name;
        std::vector<MaxMediatorImpl::NetworkResponse> responses;
        bool isBidding;
        std::string appKey, appId, gameId;
    };
    // Only the first response counts: in the second case k1 and true are taken and the later k2
    // and false are ignored. A missing credential becomes an empty string, and keys such as Other
    // are passed over.
    const std::vector<Case> cases = {
        {"no response: not bidding, empty credentials", {}, false, "", "", ""},
        {"the first response's flag and credentials",
         {{true, {{"AppKey", "k1"}, {"AppId", "a1"}, {"GameId", "g1"}}}, {false, {{"AppKey", "k2"}}}},
         true, "k1", "a1", "g1"},
        {"credentials it lacks are empty", {{false, {{"AppId", "a1"}, {"Other", "x"}}}}, false, "", "a1", ""},
    };
    for (const Case& c : cases) {
        MaxMediatorImpl::AdInfo ad;
        ad.adUnitIdentifier = "unit";
        ad.adFormat = "REWARDED";
        ad.networkName = "Net";
        ad.networkPlacement = "net-place";
        ad.placement = "Chest";
        ad.revenuePrecision = "exact";
        ad.revenue = 0.25;
        ad.networkResponses = c.responses;
        const auto report = MaxMediatorImpl::MakeAdsMetrics(ad);
        EXPECT_EQ(report->isBidding, c.isBidding) << c.name;
        EXPECT_EQ(report->appKey, c.appKey) << c.name;
        EXPECT_EQ(report->appId, c.appId) << c.name;
        EXPECT_EQ(report->gameId, c.gameId) << c.name;
        // The names do not match one to one: auctionId carries the ad unit identifier and adUnit
        // carries the format, which is why an interstitial's report reads INTER there.
        EXPECT_EQ(report->auctionId, "unit");
        EXPECT_EQ(report->adUnit, "REWARDED");
        EXPECT_EQ(report->adNetwork, "Net");
        EXPECT_EQ(report->placement, "Chest");
        EXPECT_EQ(report->networkPlacement, "net-place");
        EXPECT_EQ(report->precision, "exact");
        EXPECT_DOUBLE_EQ(report->amountUsd, 0.25);
        EXPECT_DOUBLE_EQ(report->amount, 0.25);
        EXPECT_EQ(report->currency, "USD");
        EXPECT_EQ(report->paymentProvider, "applovin");
        EXPECT_FALSE(report->instanceName.has_value());
        EXPECT_FALSE(report->country.has_value());
        EXPECT_FALSE(report->segmentName.has_value());
    }
}

class MaxMediatorTest : public MediatorWorld {
protected:
    void TearDown() override {
        // The mediator goes first, while the SDK and request sender it works with are still in
        // place.
        mediator.reset();
        MediatorWorld::TearDown();
    }
    void Start() {
        MaxMediatorImpl::Settings settings;
        settings.sdkKey = "key";
        settings.adUnitGp = kRewardedUnit;
        settings.adUnitInterGp = kInterUnit;
        mediator = std::make_unique<MaxMediatorImpl>(sdk, settings);
        mediator->Start(reports);
    }
    // Starts and lets the first rewarded ad load.
    void StartLoaded() {
        Start();
        RunFor(LocalAdSdk::kLoadSeconds + 0.5f);
        // A failed ASSERT leaves only this helper; the calling test goes on, so later checks may
        // fail as well.
        ASSERT_TRUE(mediator->IsRewardedAvailable());
    }
    // Picks the revenue reports out of everything sent by their dynamic type. The returned
    // pointers are borrowed from sender->sent and last only while it keeps those requests.
    std::vector<Status::SendAdsMetrics*> Reports() const {
        std::vector<Status::SendAdsMetrics*> found;
        for (const auto& request : sender->sent) {
            if (auto* report = dynamic_cast<Status::SendAdsMetrics*>(request.get())) found.push_back(report);
        }
        return found;
    }
    std::size_t SentWatchingEvents() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<modules::Advertisement::SendWatchingEvent*>(request.get()) != nullptr;
        return count;
    }

    std::unique_ptr<MaxMediatorImpl> mediator;
};

TEST_F(MaxMediatorTest, InitSetsUpTheSdkAndLoadsBothUnits) {
    Start();
    Step();
    std::vector<std::string> names;
    for (const LocalAdSdk::Call& call : sdk->Calls()) names.push_back(call.name + (call.unit.empty() ? "" : " " + call.unit));
    EXPECT_EQ(names, (std::vector<std::string>{"SetSdkKey", "SetDoNotSell", "InitializeSdk", "LoadRewardedAd rewarded-unit",
                                               "LoadInterstitial inter-unit"}));
    EXPECT_FALSE(mediator->IsRewardedAvailable());
    RunFor(LocalAdSdk::kLoadSeconds + 0.2f);
    EXPECT_TRUE(mediator->IsRewardedAvailable());
    EXPECT_TRUE(mediator->IsInterstitialAvailable());
    EXPECT_EQ(available, 2);
}

TEST_F(MaxMediatorTest, LoadFailuresBackOffAndASuccessResets) {
    struct Case {
        const char* name;
        bool rewarded;
        std::int32_t failures;
        std::vector<float> waits;
    };
    // Retry n waits 2 to the power n seconds, with n capped at 6.
    const std::vector<Case> cases = {
        {"three rewarded failures", true, 3, {2, 4, 8}},
        {"three interstitial failures", false, 3, {2, 4, 8}},
        {"the sixth and later wait 64 s", true, 8, {2, 4, 8, 16, 32, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh world. The first TearDown ends the SetUp that GoogleTest ran,
        // and GoogleTest's own TearDown ends the last SetUp made here.
        TearDown();
        SetUp();
        const std::string load = c.rewarded ? "LoadRewardedAd" : "LoadInterstitial";
        // Set before Start, because Start's own loads are the first to fail.
        sdk->FailNextLoads(c.rewarded, c.failures);
        Start();
        // Time for the whole run: the final load plus 1 s, and each wait plus 0.2 s for frames.
        // With a 2 s load, waits of 2, 4 and 8 s give 3 + 2.2 + 4.2 + 8.2 = 17.6 s.
        float total = LocalAdSdk::kLoadSeconds + 1;
        for (float wait : c.waits) total += wait + 0.2f;
        RunFor(total);
        std::vector<double> loads = CallTimes(load);
        ASSERT_EQ(loads.size(), c.waits.size() + 1) << c.name;
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            // Measured from load call to load call, so it also includes the time a failure takes
            // to arrive; that must stay within about two frames for the 0.25 s limit.
            const double gap = loads[i + 1] - loads[i];
            EXPECT_GE(gap, c.waits[i]) << c.name << ", retry " << i + 1;
            EXPECT_LT(gap, c.waits[i] + 0.25) << c.name << ", retry " << i + 1;
        }
        EXPECT_EQ(c.rewarded ? mediator->retryAttempt() : mediator->retryAttemptInter(), 0) << c.name;

        // After the success, the next failure waits 2 s again.
        sdk->FailNextLoads(c.rewarded, 1);
        if (c.rewarded) {
            mediator->LoadRewarded("Chest");
        } else {
            mediator->ShowInterstitial(Placement("Quest"));  // its close loads the next one
        }
        // Covers the longer path, the interstitial: 5 s on screen, the load at its close that
        // fails, and the 2 s wait, with about 1 s over.
        RunFor(LocalAdSdk::kShowSeconds + 3);
        loads = CallTimes(load);
        ASSERT_GE(loads.size(), c.waits.size() + 3) << c.name;
        // With three waits, loads 0 to 3 are the first load and its retries, load 4 is the one
        // that fails now and load 5 is its retry, so the gap is loads[5] - loads[4].
        const double gap = loads[c.waits.size() + 2] - loads[c.waits.size() + 1];
        EXPECT_GE(gap, 2.0) << c.name;
        EXPECT_LT(gap, 2.25) << c.name;
    }
}

TEST_F(MaxMediatorTest, AClosedRewardedAdReportsItsResultThenItsRevenue) {
    struct Case {
        const char* name;
        bool closeBeforeReward;
        AdsRewardResult result;
    };
    const std::vector<Case> cases = {
        {"closed after the reward", false, AdsRewardResult::Success},
        {"closed before the reward", true, AdsRewardResult::Failure},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        StartLoaded();
        if (c.closeBeforeReward) sdk->CloseNextBeforeReward();
        mediator->ShowRewarded(Placement("Chest"));
        EXPECT_EQ(SentWatchingEvents(), 1u) << c.name;
        EXPECT_TRUE(CallTimes("ShowRewardedAd").empty()) << c.name << ": shown before the watching event was answered";
        AnswerRequests();
        Step();
        ASSERT_EQ(CallTimes("ShowRewardedAd").size(), 1u) << c.name;
        // Counted after the show has begun, so the one extra load found later comes from the
        // close.
        const std::size_t loadsBefore = CallTimes("LoadRewardedAd").size();
        RunFor(LocalAdSdk::kShowSeconds - 0.3f);
        EXPECT_TRUE(results.empty()) << c.name << ": a result before the close";

        RunFor(0.6f);
        ASSERT_EQ(results.size(), 1u) << c.name;
        const WatchedAdInfo& info = results[0].info;
        EXPECT_EQ(results[0].type, AdsType::Rewarded) << c.name;
        EXPECT_EQ(info.result, c.result) << c.name;
        if (c.result == AdsRewardResult::Success) {
            EXPECT_EQ(info.networkName, LocalAdSdk::kNetworkName) << c.name;
            // The result's placement name is the ad unit, not the Chest asked for; Chest appears
            // in the revenue report.
            EXPECT_EQ(info.placementName, kRewardedUnit) << c.name;
            EXPECT_FLOAT_EQ(info.costUsd, static_cast<float>(LocalAdSdk::kRevenue)) << c.name;
        } else {
            EXPECT_FALSE(info.networkName.has_value()) << c.name;
            EXPECT_FLOAT_EQ(info.costUsd, 0) << c.name;
        }
        EXPECT_EQ(CallTimes("LoadRewardedAd").size(), loadsBefore + 1) << c.name << ": the next ad is loaded";
        // Revenue is reported in both cases: closing early loses the reward, but the ad was still
        // paid for.
        const auto revenue = Reports();
        ASSERT_EQ(revenue.size(), 1u) << c.name;
        EXPECT_EQ(revenue[0]->adNetwork, "LocalNetwork") << c.name;
        EXPECT_EQ(revenue[0]->placement, "Chest") << c.name;
        EXPECT_DOUBLE_EQ(revenue[0]->amountUsd, LocalAdSdk::kRevenue) << c.name;
        EXPECT_FALSE(revenue[0]->isBidding) << c.name;
        EXPECT_EQ(revenue[0]->appKey, "") << c.name;
        // The held ad info is cleared once its revenue has been sent, which keeps a later close
        // from sending it again.
        EXPECT_FALSE(mediator->adInfo().has_value()) << c.name;
    }
}

TEST_F(MaxMediatorTest, ARefusedWatchingEventShowsNoAdAndFails) {
    StartLoaded();
    mediator->ShowRewarded(Placement("Chest"));
    auto refusal = korv::SharedMessage();
    refusal.Error = std::make_shared<korv::SharedError>();
    refusal.Error->Type = korv::ErrorType::NotEnoughResources;
    sender->Answer(refusal);
    // Longer than a whole show, so a late show or a second result would be caught here.
    RunFor(LocalAdSdk::kShowSeconds + 1);
    EXPECT_TRUE(CallTimes("ShowRewardedAd").empty());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].info.result, AdsRewardResult::Failure);
    EXPECT_EQ(results[0].type, AdsType::Rewarded);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MaxMediatorTest, DisplayFailuresFailAndLoadTheNext) {
    StartLoaded();
    RunFor(0.5f);
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case& c : {Case{"rewarded", true}, Case{"interstitial", false}}) {
        results.clear();
        const std::string load = c.rewarded ? "LoadRewardedAd" : "LoadInterstitial";
        const std::size_t loadsBefore = CallTimes(load).size();
        sdk->FailNextDisplay();
        if (c.rewarded) {
            mediator->ShowRewarded(Placement("Chest"));
            AnswerRequests();
        } else {
            mediator->ShowInterstitial(Placement("Quest"));
        }
        RunFor(0.5f);
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].info.result, AdsRewardResult::Failure) << c.name;
        EXPECT_EQ(results[0].type, c.rewarded ? AdsType::Rewarded : AdsType::Interstitial) << c.name;
        EXPECT_EQ(CallTimes(load).size(), loadsBefore + 1) << c.name;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MaxMediatorTest, AClosedInterstitialSucceedsWithItsOwnNetwork) {
    StartLoaded();
    mediator->ShowInterstitial(Placement("Quest"));
    RunFor(LocalAdSdk::kShowSeconds + 0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, AdsType::Interstitial);
    EXPECT_EQ(results[0].info.result, AdsRewardResult::Success);
    EXPECT_EQ(results[0].info.networkName, LocalAdSdk::kNetworkName);
    EXPECT_EQ(results[0].info.placementName, kInterUnit);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0]->adUnit, "INTER");
}

TEST_F(MaxMediatorTest, NoRevenueReportWhilePausedTheNextCloseSendsIt) {
    StartLoaded();
    mediator->OnApplicationPause(true);
    mediator->ShowInterstitial(Placement("Quest"));
    RunFor(LocalAdSdk::kShowSeconds + 0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(Reports().empty());
    // The close while paused delivers the result but sends no revenue; the ad info stays held.
    EXPECT_TRUE(mediator->adInfo().has_value());
    mediator->OnApplicationPause(false);
    // The first close already asked for the next ad, so by the end of this wait it has had its
    // full load time.
    RunFor(LocalAdSdk::kLoadSeconds);
    mediator->ShowInterstitial(Placement("Quest"));
    RunFor(LocalAdSdk::kShowSeconds + 0.3f);
    // Two ads have closed but one report went out: the close made while paused sent none.
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(logger->Contains("MAX :: on application pause True"));
}

TEST_F(MaxMediatorTest, TheLastLoadedAdIsKeptInLocalStorage) {
    // Changing the storage key would lose the records already stored under it, so the key is
    // spelled out here.
    EXPECT_EQ(MaxMediatorImpl::MaxAdsStorage::Key(), "MaxMediatorImpl.MaxAdsStorage");
    StartLoaded();
    const auto& stored = LocalStorage::Get<MaxMediatorImpl::MaxAdsInfo>("MaxMediatorImpl.MaxAdsStorage");
    ASSERT_TRUE(stored.lastLoadedAdsInfo.has_value());
    EXPECT_NE(stored.lastLoadedAdsInfo->find(kRewardedUnit), std::string::npos);
    EXPECT_EQ(mediator->GetLog(), "MAX :: " + *stored.lastLoadedAdsInfo);
}

TEST_F(MaxMediatorTest, TheSdkRaisesItsEventsFromItsOwnThread) {
    StartLoaded();
    mediator->ShowRewarded(Placement("Chest"));
    AnswerRequests();
    RunFor(LocalAdSdk::kShowSeconds + 0.3f);
    ASSERT_FALSE(postingThreads.empty());
    for (const std::thread::id thread : postingThreads) EXPECT_NE(thread, std::this_thread::get_id());
    const std::vector<std::string> order = {"MAX :: rewarded video displayed", "MAX :: revenue received",
                                            "MAX :: reward received", "MAX :: rewarded video hidden"};
    std::vector<std::string> seen;
    for (const auto& entry : logger->Entries()) {
        // Matches by prefix, as a log entry may go on after these words. Other entries are
        // skipped, but a repeated or misplaced one of the four makes seen differ from order.
        for (const std::string& line : order) {
            if (entry.text.rfind(line, 0) == 0) seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, order);
}

}  // namespace
}  // namespace tamrows::client::testing
