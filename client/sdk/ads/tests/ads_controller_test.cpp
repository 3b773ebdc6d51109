/*
 * Drives AdsController through its rewarded and interstitial flows inside an AdsWorld, whose
 * mediator reports a result only when a test calls Report. A usual test shows the "chest"
 * placement, runs frames, reports a result, runs frames again and then compares what was recorded:
 * callback results, mediator calls, sound switches and telemetry counts. The frames in between
 * matter, because neither the show nor the reported result is expected to take full effect within
 * the call itself. The last test reaches the same controller through the service slots that world
 * objects and the login use.
 */
#include "client/sdk/ads/ads_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/connection_seams.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/ads/ads_slots.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {
namespace {

using testing::AdsWorld;
using Result = AdsRewardResult;

// Shows the world's placement and records what the callback got, with whether the no-ad box was
// still open then.
struct Shown {
    std::vector<Result> results;
    std::vector<bool> boxOpen;
    std::vector<bool> sceneLoaded;
};
// Samples the world inside the callback, so a test can check the state at that moment and not only
// after the frames that follow. The lambda keeps references to both arguments, so they must
// outlive the pending show.
void ShowChest(AdsWorld& w, Shown& shown) {
    w.controller->ShowRewarded(w.chest, [&w, &shown](const WatchedAdInfo& info) {
        shown.results.push_back(info.result);
        shown.boxOpen.push_back(w.TopBox() != nullptr);
        shown.sceneLoaded.push_back(w.world.controller->currentScene() != nullptr);
    });
}

TEST(AdsRewarded, ACouponWithoutConfirmationSkipsAtOnceWithNothingShownOrMuted) {
    AdsWorld w;
    w.GiveCoupon();
    Shown shown;
    ShowChest(w, shown);
    // Compared before any frame has run, so the Skip must be delivered inside ShowRewarded itself.
    EXPECT_EQ(shown.results, std::vector<Result>{Result::Skip});
    w.Frames();
    EXPECT_EQ(w.TopBox(), nullptr) << "no dialog";
    EXPECT_TRUE(w.sound.empty()) << "nothing muted";
    // The single "init" comes from the world's own set-up; any show or load would add a second
    // entry.
    EXPECT_EQ(w.mediator->calls, std::vector<std::string>{"init"}) << "no ad";
    EXPECT_EQ(w.Events("adResult"), 0);
    EXPECT_TRUE(w.controller->LastShowTimes().empty());
}

// The popup decides first and the coupon only afterwards: a refusal gives Failure even with a
// coupon in the inventory, and a confirmed coupon gives Skip without reaching the mediator. Only
// the row with confirmation and no coupon shows an ad, so only that one mutes, restores and logs
// an adResult.
TEST(AdsRewarded, TheConfirmationRefusedFailsAndConfirmedShowsOrSkips) {
    struct Case {
        const char* name;
        bool coupon, confirm;
        Result result;
        std::vector<std::string> sound;
        bool shows;
    };
    const Case cases[] = {
        {"refused", false, false, Result::Failure, {}, false},
        {"refused with a coupon", true, false, Result::Failure, {}, false},
        {"confirmed with a coupon", true, true, Result::Skip, {}, false},
        {"confirmed", false, true, Result::Success, {"music off", "sound off", "music on", "sound on"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.chest->needConfirmation = true;
        if (c.coupon) w.GiveCoupon();
        Shown shown;
        ShowChest(w, shown);
        w.Frames();
        MessageBoxPopup* box = w.TopBox();
        ASSERT_NE(box, nullptr) << "the confirmation opens";
        EXPECT_TRUE(shown.results.empty()) << "nothing before the answer";
        c.confirm ? box->CloseOk() : box->CloseCancel();
        w.Frames();
        // The other rows must produce their result without the mediator, so reporting one for them
        // would hide a missing callback.
        if (c.shows) {
            EXPECT_EQ(w.mediator->calls.back(), "show chest");
            w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.02f), AdsType::Rewarded);
            w.Frames();
        }
        EXPECT_EQ(shown.results, std::vector<Result>{c.result});
        EXPECT_EQ(w.sound, c.sound);
        EXPECT_EQ(w.Events("adResult"), c.shows ? 1 : 0);
    }
}

TEST(AdsRewarded, NoAdReadyOpensTheNoAdBoxFailsBeforeItClosesAndAsksForALoad) {
    AdsWorld w;
    w.mediator->rewardedReady = false;
    Shown shown;
    ShowChest(w, shown);
    w.Frames();
    EXPECT_EQ(shown.results, std::vector<Result>{Result::Failure});
    ASSERT_NE(w.TopBox(), nullptr) << "the box is still open after the callback";
    // The load is the mediator's last call, which also proves that no show was attempted after it.
    EXPECT_EQ(w.mediator->calls.back(), "load chest");
    EXPECT_TRUE(w.sound.empty());
    EXPECT_EQ(w.Events("adRequested"), 1);
}

TEST(AdsRewarded, ALowMemoryDeviceUnloadsTheWorldAndReloadsItBeforeTheCallback) {
    for (const bool unloadScene : {true, false}) {
        SCOPED_TRACE(unloadScene ? "placement unloads" : "placement keeps the world");
        AdsWorld w;
        // The world's device has 4096 MB, equal to this limit, so the first case also pins the
        // boundary: a device exactly at the limit counts as low on memory.
        w.config->androidLowDeviceRam = 4096;
        w.config->enableUnloadForAndroid = true;
        w.chest->unloadScene = unloadScene;
        // A scene must be loaded first; otherwise currentScene() would be null at the show whether
        // or not anything was unloaded.
        w.world.Run(w.world.controller->LoadScene(*w.world.home, nullptr, ""));
        std::optional<bool> loadedAtShow;
        // Runs inside the mediator's ShowRewarded, the one moment at which the unload must already
        // be finished. The optional stays empty if the show never gets that far, which the
        // assertion below tells apart from an unloaded scene.
        w.mediator->onShow = [&] { loadedAtShow = w.world.controller->currentScene() != nullptr; };
        Shown shown;
        ShowChest(w, shown);
        w.Frames(30);
        ASSERT_TRUE(loadedAtShow.has_value()) << "the ad was shown";
        EXPECT_EQ(*loadedAtShow, !unloadScene);
        w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.01f), AdsType::Rewarded);
        // Reloading takes a number of frames the test does not fix, so it steps one at a time
        // until the callback arrives and gives up after 600.
        for (int i = 0; i < 600 && shown.results.empty(); ++i) w.Frames(1);
        ASSERT_EQ(shown.results, std::vector<Result>{Result::Success});
        EXPECT_TRUE(shown.sceneLoaded.front()) << "the player's scene is back before the callback";
    }
}

// The expected lists cover muting and restoring together: with music disabled, only "sound off"
// and "sound on" may appear, since a later "music on" would override the player's choice. The
// reported result is a failure, so the restore is shown not to depend on success.
TEST(AdsRewarded, AChannelThePlayerSwitchedOffStaysOff) {
    struct Case {
        const char* name;
        std::vector<ProfileFlag> flags;
        std::vector<std::string> sound;
    };
    const Case cases[] = {
        {"both on", {}, {"music off", "sound off", "music on", "sound on"}},
        {"music off", {ProfileFlag::MusicDisabled}, {"sound off", "sound on"}},
        {"both off", {ProfileFlag::MusicDisabled, ProfileFlag::SoundDisabled}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        for (const ProfileFlag flag : c.flags) w.extra.flags.Set(static_cast<std::int32_t>(flag), true);
        Shown shown;
        ShowChest(w, shown);
        w.Frames();
        w.mediator->Report(WatchedAdInfo::Failed, AdsType::Rewarded);
        w.Frames();
        EXPECT_EQ(shown.results, std::vector<Result>{Result::Failure});
        EXPECT_EQ(w.sound, c.sound);
    }
}

// Both shows are requested before a frame runs, and the one pending slot goes to the later caller.
// The first Report answers that caller; the second finds no show waiting, so it may switch the
// sound back on but must not log or count anything.
TEST(AdsRewarded, AResultNoShowWaitsForRestoresOnlyAndASecondShowTakesTheSlot) {
    AdsWorld w;
    Shown first, second;
    ShowChest(w, first);
    ShowChest(w, second);
    w.Frames();
    w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.01f), AdsType::Rewarded);
    w.Frames();
    EXPECT_TRUE(first.results.empty()) << "the replaced caller is never called back";
    EXPECT_EQ(second.results, std::vector<Result>{Result::Success});
    const int results = w.Events("adResult");
    // Drops the off and on entries of the real show, so that what is compared next comes from the
    // stray report alone.
    w.sound.clear();
    w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.01f), AdsType::Rewarded);
    w.Frames();
    EXPECT_EQ(w.sound, (std::vector<std::string>{"music on", "sound on"}));
    EXPECT_EQ(w.Events("adResult"), results) << "no telemetry";
    // The 1 stems from the first report; counting the stray one as well would give 2.
    EXPECT_EQ(w.controller->showInfo().count, 1) << "not counted";
}

TEST(AdsSixRewarded, SentOnceOnTheSixthSuccessOfTheFirstDay) {
    struct Case {
        const char* name;
        std::int32_t age;  // seconds since the account was created
        int successes;
        bool interstitials;
        int count;
        int sent;
    };
    // An age of 3600 is well inside the first day, while 86400 is already outside it, so nothing
    // is counted there. The count stops at 6: a seventh success leaves it at 6 and sends no second
    // event.
    const Case cases[] = {
        {"five", 3600, 5, false, 5, 0},
        {"the sixth", 3600, 6, false, 6, 1},
        {"a seventh", 3600, 7, false, 6, 1},
        {"interstitials count", 3600, 6, true, 6, 1},
        {"after the first day", 86400, 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.SetNow(AdsWorld::kStart + c.age);
        // Interstitials of a young account, back to back.
        w.config->installTimeout = korv::Duration();
        w.config->rewardVideoTimeout = korv::Duration();
        for (int i = 0; i < c.successes; ++i) {
            if (c.interstitials) {
                w.controller->ShowInterstitial(w.chest, nullptr);
            } else {
                w.controller->ShowRewarded(w.chest, nullptr);
            }
            // Each round completes its show before the next begins; without these frames a new
            // show could take the slot of the one still pending.
            w.Frames(1);
            w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.01f), c.interstitials ? AdsType::Interstitial : AdsType::Rewarded);
            w.Frames(1);
        }
        EXPECT_EQ(w.controller->showInfo().count, c.count);
        // An assertion that ends the test, because front() below must not be called on an empty
        // list.
        ASSERT_EQ(static_cast<int>(w.attribution.size()), c.sent);
        if (c.sent > 0) {
            EXPECT_EQ(w.attribution.front(), "SixRewareded24h");
        }
    }
}

// Each row starts from a world in which an interstitial is allowed and spoils one condition.
// IsInterstitialAvailable and ShowInterstitial must agree, so the test checks both the answer and
// whether the call reached the mediator.
TEST(AdsInterstitial, NoneForAPayerAYoungAccountAnExcludedCountryOrTooSoon) {
    struct Case {
        const char* name;
        std::function<void(AdsWorld&)> arrange;
        bool available;
    };
    // Fifteen days in seconds, 1,296,000. The "younger" row moves the clock back two days, to an
    // age of thirteen, and so lands below the configured time-out.
    const std::int32_t old = 15 * 86400;
    const Case cases[] = {
        {"an old account", [](AdsWorld&) {}, true},
        {"a payer", [](AdsWorld& w) { w.payments.history.emplace_back(); }, false},
        {"younger than the install time-out", [&](AdsWorld& w) { w.SetNow(AdsWorld::kStart + old - 2 * 86400); }, false},
        {"an excluded country", [](AdsWorld& w) { w.config->excludeCountries = {Country::DE}; }, false},
        {"the mediator has none", [](AdsWorld& w) { w.mediator->interstitialReady = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.SetNow(AdsWorld::kStart + old);
        // Runs after the default clock is set, since a row may replace that time with its own.
        c.arrange(w);
        EXPECT_EQ(w.controller->IsInterstitialAvailable(), c.available);
        w.controller->ShowInterstitial(w.chest, [](const WatchedAdInfo&) {});
        w.Frames(1);
        EXPECT_EQ(w.mediator->calls.back() == "interstitial chest", c.available);
    }
}

// The gap is 24 hours, or 86,400 seconds, from the first show. At 86,399 the next is refused, at
// 86,400 it is allowed, so the limit itself already counts as enough.
TEST(AdsInterstitial, TwoAreTheRewardVideoTimeOutApart) {
    AdsWorld w;
    const std::int32_t start = AdsWorld::kStart + 15 * 86400;
    w.SetNow(start);
    std::vector<Result> results;
    const auto show = [&] { w.controller->ShowInterstitial(w.chest, [&](const WatchedAdInfo& info) { results.push_back(info.result); }); };
    show();
    w.Frames(1);
    w.mediator->Report(WatchedAdInfo::Success("Net", "unit", 0.01f), AdsType::Interstitial);
    w.Frames(1);
    EXPECT_EQ(w.Events("adResultInterst"), 1);
    w.SetNow(start + 24 * 3600 - 1);
    EXPECT_FALSE(w.controller->IsInterstitialAvailable());
    show();
    w.Frames(1);
    EXPECT_EQ(results, std::vector<Result>{Result::Success}) << "the second is not shown and not called back";
    w.SetNow(start + 24 * 3600);
    EXPECT_TRUE(w.controller->IsInterstitialAvailable());
    // The refused attempt must leave no show time behind, as that could push the next allowed
    // moment further out.
    EXPECT_EQ(w.controller->LastShowTimes().size(), 1u);
}

TEST(AdsInterstitial, TheQueuedOneShowsWhenThePlacementIsAvailable) {
    AdsWorld w;
    w.SetNow(AdsWorld::kStart + 15 * 86400);
    AdsController::ShowInterstitialLater later(w.chest);
    EXPECT_EQ(later.screenPriority(), 0);
    // The queued screen finishes at once even though it shows nothing, so it does not hold up a
    // queue that waits for its task.
    EXPECT_TRUE(later.ShowScreen().IsCompleted());
    w.Frames(1);
    EXPECT_EQ(w.mediator->calls.back(), "init") << "no progress record for the placement: nothing shown";
}

}  // namespace
}  // namespace tamrows::client

namespace tamrows::client {
namespace {

// InstallAdsSlots fills services that live outside the world, and the test then calls those slots
// instead of the controller, to prove that each is wired to it.
TEST(AdsSlots, TheWorldObjectsAndTheLoginReachTheController) {
    testing::AdsWorld w;
    InstallAdsSlots();
    WorldObjectServices& world = WorldObjectServices::Current();
    EXPECT_TRUE(world.rewardedAvailable());
    w.mediator->rewardedReady = false;
    EXPECT_FALSE(world.rewardedAvailable());

    int told = 0;
    const std::shared_ptr<void> handle = world.onAdsAvailable([&] { ++told; });
    w.controller->AdsAvailable();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w.Events("adLoaded"), 1);

    std::vector<AdsRewardResult> results;
    world.showRewarded(w.chest, [&](const WatchedAdInfo& info) { results.push_back(info.result); });
    w.Frames();
    EXPECT_EQ(results, std::vector<AdsRewardResult>{AdsRewardResult::Failure}) << "no ad ready";

    w.device.ramMb = 1024;
    // The device now has 1024 MB against a required 2048, so Google Play is refused. The entry
    // names that store only, which leaves the App Store unaffected by the same device.
    w.config->adsRestrictions.front().restrictions = {{PlatformStore::GooglePlay, true, 2048, 0}};
    EXPECT_FALSE(ConnectionSeams::Current().deviceAvailableForAds(PlatformStore::GooglePlay, Country::DE));
    EXPECT_TRUE(ConnectionSeams::Current().deviceAvailableForAds(PlatformStore::AppStore, Country::DE));
    // These services are shared by the whole process and their slots lead to a controller that
    // goes away with the world, so they are emptied before the next test. The checks above are all
    // EXPECTs, so a failing one still gets here.
    WorldObjectServices::Reset();
    ConnectionSeams::Current() = ConnectionSeams();
    HomeServices::Reset();
}

}  // namespace
}  // namespace tamrows::client
