/*
 * Drives the rewarded-video widgets (the button, its ring variant, the bank's teaser card and the
 * roulette teaser) against a locally answered server, a fake mediator and a clock the tests move.
 * A test writes a placement record, creates a widget over it, then pushes it on with the clock,
 * frames, a mediator report or the system's update event. Results are read from the widget's own
 * state and from the requests the world recorded. Writing a record tells nobody, so a widget that
 * already exists keeps its look until something refreshes it. VideoWorld installs process-wide
 * services and clears them in its destructor, so only one may live at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/text/ltime_left.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/sdk/ads/ads_slots.h"
#include "client/sdk/ads/mediators/local_ad_sdk.h"
#include "client/sdk/ads/mediators/max_mediator_impl.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "client/sdk/placements/placement_services.h"
#include "client/sdk/placements/placement_slots.h"
#include "client/sdk/placements/placement_teasers.h"
#include "client/sdk/placements/reward_video_circle_button.h"
#include "client/world_objects/world_object_services.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/tests/support/economy_world.h"

namespace tamrows::client::testing {
namespace {

// The ads world played locally (the shared rules answer every request at once) with the world
// objects' ad slots over its controller, the game callbacks and the placement slots; the
// placement system starts on demand. The world's placement "chest" has a reward of 5 money; the economy's test balance
// is installed for the reward requests.
class VideoWorld : public AdsWorld {
public:
    // The default member initializers run before this body, so `balance` already exists here
    // although it is declared at the end of the class.
    VideoWorld() {
        IEconomyBalance::SetCurrent(balance);
        world.sender->runLocally = true;
        profile.inventory.level = 1;
        chest->enableForStores = PlatformStore::GooglePlay;
        chest->weightedRewards = {{1.0f, configs::ItemStack::Currency(configs::CurrencyType::Money, 5)}};
        chest->Init();
        // Today with a zero day offset, so that the view counts a test puts into a record stand
        // for views made today.
        advertisement.day = korv::ProfileDay(korv::Timestamp::Now().Day(korv::Duration::Zero));
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        InstallAdsSlots();
        InstallPlacementSlots();
        PlacementServices::Reset();
    }
    // Runs before the members and the base world are destroyed, so the services are shut down
    // while the data they were given still exists. The placement system is there only in tests
    // that called StartPlacements, hence the null check; the game callbacks were made by the
    // constructor and need none.
    ~VideoWorld() {
        if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        PlacementServices::Reset();
        WorldObjectServices::Reset();
        HomeServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
    }
    // The record of the world's placement (or `data`).
    modules::AdvertisementProgress& Record(std::int32_t nextShow, std::int32_t showCount = 0,
                                           std::shared_ptr<configs::AdvertisementData> data = nullptr) {
        // Each call stores a new object for the placement, so a reference returned by an earlier
        // call no longer names the record in use. `nextShow` is an absolute time: tests pass `now`
        // plus or minus seconds, where a time in the past means the placement is open.
        if (!data) data = chest;
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = data;
        record->nextShowTime = korv::Timestamp(nextShow);
        record->showCount = showCount;
        advertisement.advertisements.Set(data, record);
        return *record;
    }
    // The frames after Init let the start's own requests go out and be answered. A test that
    // counts updates must therefore take its starting count after this call.
    AdsPlacementSystem& StartPlacements() {
        AdsPlacementSystem::CreateSystem();
        AdsPlacementSystem::Instance()->Init();
        Frames();
        return *AdsPlacementSystem::Instance();
    }
    // A button of type T bound to the world's placement in the layout, with its content and its
    // timeout, created active.
    template <class T = RewardVideoButton>
    T& Button(std::shared_ptr<configs::AdvertisementData> data = nullptr, engine::core::SceneObject* parent = nullptr) {
        // The object stays inactive until content, timeout, data and the subscription are all set,
        // so the first activation already finds them and reads the record once, completely wired.
        // Record, cap and ad readiness should be set up before calling this, or the test has to
        // refresh the button itself.
        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& object = table.Create("Video button", parent);
        object.SetActive(false);
        engine::core::SceneObject& content = table.Create("Content", &object);
        LText& timeout = table.Create("Timeout", &object).Add<LText>();
        T& button = object.Add<T>();
        button.content = &content;
        button.timeout = &timeout;
        button.data = data ? data : chest;
        // Collects each reported outcome in order; an attempt that ends without a report leaves no
        // entry, which the tests tell apart from a reported false.
        subscriptions.push_back(button.onRewarded.Subscribe([this](bool isOk) { rewarded.push_back(isOk); }));
        object.SetActive(true);
        return button;
    }
    // Where the button's timeout counts down to (none when it shows no countdown).
    static std::optional<korv::Timestamp> CountdownOf(const RewardVideoButton& button) {
        // The cast gives null both for a label without a text source and for one showing another
        // kind of text, so either reads as "no countdown".
        const auto* left = dynamic_cast<const LTimeLeft*>(button.timeout.Get()->locale().get());
        return left != nullptr ? std::optional<korv::Timestamp>(left->ts()) : std::nullopt;
    }
    // Built anew from the recorded requests on each call. A request counts as soon as it is sent,
    // whether or not the rules then accept it.
    std::vector<modules::Advertisement::TakeReward*> Claims() const { return world.Sent<modules::Advertisement::TakeReward>(); }
    std::vector<modules::Advertisement::Update*> Updates() const { return world.Sent<modules::Advertisement::Update>(); }

    std::shared_ptr<::tamrows::testing::TestBalance> balance = std::make_shared<::tamrows::testing::TestBalance>();
    std::vector<bool> rewarded;
    // Declared after `rewarded` and so destroyed before it: the callbacks that write into
    // `rewarded` go first.
    std::vector<korv::Subscription> subscriptions;
};

// Covers the choice between the three looks: shown, hidden with a wait, or hidden with nothing to
// wait for. The last two rows differ only in the cap: three views against a cap of 3 push the
// countdown to the day's end, while the same three views without a cap leave it at the next show
// time.
TEST(RewardVideoButton, ItShowsWaitsOrCountsDownByThePlacementsRecord) {
    struct Case {
        const char* name;
        bool record;
        // `ahead` is the distance in seconds from now to the next show time, negative when it has
        // passed. A `cap` of 0 leaves the placement's daily limit unset rather than setting it to
        // zero views.
        std::int32_t ahead, showCount, cap;
        // `waits` stands for a wait token being held. A missing ad gives neither `shown` nor
        // `waits`, because no point in time would bring the button back.
        bool adReady, shown, waits;
        // The countdown's end from now: none, the next show time, or the day's end.
        enum { None, NextShow, DayEnd } countdown;
    };
    const Case cases[] = {
        {"no record", false, 0, 0, 0, true, false, false, Case::None},
        {"available", true, -10, 0, 0, true, true, false, Case::None},
        {"available, no ad ready", true, -10, 0, 0, false, false, false, Case::None},
        {"next show 90 s ahead", true, 90, 0, 0, true, false, true, Case::NextShow},
        {"cap 3 reached", true, 90, 3, 3, true, false, true, Case::DayEnd},
        {"cap 0 keeps the countdown", true, 90, 3, 0, true, false, true, Case::NextShow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoWorld w;
        // The cap, the record and the ad's readiness are all in place before the button is made,
        // so its first activation decides the look and no refresh is involved.
        if (c.cap != 0) w.chest->countPerDay = {{1, c.cap}};
        if (c.record) w.Record(w.now + c.ahead, c.showCount);
        w.mediator->rewardedReady = c.adReady;
        RewardVideoButton& button = w.Button();
        EXPECT_EQ(button.shown(), c.shown);
        EXPECT_EQ(!button.waitToken().empty(), c.waits);
        const std::optional<korv::Timestamp> countdown = VideoWorld::CountdownOf(button);
        switch (c.countdown) {
            case Case::None: EXPECT_FALSE(countdown); break;
            case Case::NextShow: EXPECT_EQ(countdown, korv::Timestamp(w.now + c.ahead)); break;
            case Case::DayEnd: EXPECT_EQ(countdown, w.advertisement.dayEndTime()); break;
        }
        EXPECT_TRUE(w.Updates().empty()) << "showing asks the server nothing";
    }
}

// Checks the two ways back for a hidden button: its own timed wait, and the controller's notice
// that ads are available. Neither path calls Refresh from the test.
TEST(RewardVideoButton, AHiddenButtonReturnsAtItsNextShowTimeAndWhenAnAdLoads) {
    VideoWorld w;
    w.Record(w.now + 90);
    RewardVideoButton& button = w.Button();
    w.SetNow(w.now + 89);
    w.Frames();
    EXPECT_FALSE(button.shown());
    // SetNow has already moved `now` by 89, so one more second makes the full 90 since the record
    // was written.
    w.SetNow(w.now + 1);
    w.Frames();
    EXPECT_TRUE(button.shown()) << "back after 90 s";

    // Without an ad it stays hidden until one loads.
    w.Record(w.now - 1);
    w.mediator->rewardedReady = false;
    // Neither the new record nor the mediator's flag notifies the button, so it has to be
    // refreshed by hand to notice that no ad is ready.
    button.Refresh();
    EXPECT_FALSE(button.shown());
    w.mediator->rewardedReady = true;
    // Setting the flag alone changes nothing on screen; this notice is what makes the button look
    // again.
    w.controller->AdsAvailable();
    EXPECT_TRUE(button.shown());
}

// The placement is open by its time but used up by its cap, so the button stays hidden and waits
// for the window to close instead of for a show time. At that point it asks the server for an
// update of this one placement.
TEST(RewardVideoButton, AShowWindowItCannotUseEndsWithTheServerRestartingTheCooldown) {
    VideoWorld w;
    w.chest->showDuration = korv::Duration::Seconds(60);
    w.chest->countPerDay = {{1, 3}};
    w.chest->cooldown = {{1, korv::Duration::Seconds(600)}};
    // The window opened 10 s ago, but today's three views are used up.
    w.Record(w.now - 10, 3);
    RewardVideoButton& button = w.Button();
    EXPECT_FALSE(button.shown());
    EXPECT_FALSE(button.waitToken().empty()) << "waits for the window's end";
    // The window is 60 s long and opened 10 s ago, so it ends 50 s from now.
    w.SetNow(w.now + 50);
    w.Frames();
    ASSERT_EQ(w.Updates().size(), 1u);
    EXPECT_FALSE(w.Updates()[0]->initial);
    ASSERT_EQ(w.Updates()[0]->placements.size(), 1u);
    EXPECT_EQ(w.Updates()[0]->placements[0], w.chest);
    EXPECT_FALSE(button.shown());
}

// Feeds outcomes straight into the callback, leaving the mediator out, to check three separate
// things: whether a claim is sent, what it carries, and what listeners are told.
TEST(RewardVideoButton, EachOutcomeClaimsOrNotAndIsReported) {
    struct Case {
        const char* name;
        WatchedAdInfo info;
        bool coupon;
        // `claims` means that a request was sent, not that it was granted: the refused row expects
        // a claim and still an empty `rewarded` list.
        bool claims, skipped;
        std::vector<bool> rewarded;
    };
    const Case cases[] = {
        {"success", WatchedAdInfo::Success("Net", "chest", 0.02f), false, true, false, {true}},
        {"skip with the skip item", WatchedAdInfo::Skipped, true, true, true, {true}},
        {"unavailable with reward", {AdsRewardResult::UnavailableWithReward, std::string("lowdevice"), 0, {}}, false, true, false, {true}},
        {"failure", WatchedAdInfo::Failed, false, false, false, {false}},
        // The shared rule refuses a skip without the item: the attempt ends unreported.
        {"refused claim", WatchedAdInfo::Skipped, false, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoWorld w;
        if (c.coupon) w.GiveCoupon();
        w.Record(w.now - 10);
        RewardVideoButton& button = w.Button();
        button.RewardedCallback(c.info);
        // The answer is delivered with the frames, so neither the claim's result nor the report
        // may be checked before them.
        w.Frames();
        ASSERT_EQ(w.Claims().size(), c.claims ? 1u : 0u);
        if (c.claims) {
            EXPECT_EQ(w.Claims()[0]->data, w.chest);
            EXPECT_EQ(w.Claims()[0]->isSkipped, c.skipped);
            EXPECT_FALSE(w.Claims()[0]->skipCooldown);
            // Network and cost have to arrive in the claim exactly as the ad reported them,
            // including their values for a skipped ad.
            EXPECT_EQ(w.Claims()[0]->networkName, c.info.networkName);
            EXPECT_FLOAT_EQ(w.Claims()[0]->costUsd, c.info.costUsd);
        }
        EXPECT_EQ(w.rewarded, c.rewarded);
    }
}

// Follows the whole path: press, controller, mediator, report, claim, payment and refresh. The
// view pays the chest's 5 money, raises the view count from 0 to 1 and starts the 300 s cooldown,
// which hides the button again.
TEST(RewardVideoButton, APressPlaysTheAdThroughTheControllerAndAWatchedOneIsPaidAndRefreshed) {
    VideoWorld w;
    w.chest->cooldown = {{1, korv::Duration::Seconds(300)}};
    w.Record(w.now - 10);
    RewardVideoButton& button = w.Button();
    int clicks = 0;
    const korv::Subscription clicked = button.onClick.Subscribe([&clicks] { ++clicks; });
    ASSERT_TRUE(button.shown());
    const std::int32_t moneyBefore = w.profile.inventory.money();
    engine::ui::PointerData pointer;
    button.OnPointerClick(pointer);
    // The show reaches the mediator only through these frames; the click event and the call are
    // checked afterwards.
    w.Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.mediator->calls.back(), "show chest");
    w.mediator->Report(WatchedAdInfo::Success("Net", "chest", 0.02f), AdsType::Rewarded);
    w.Frames();
    ASSERT_EQ(w.Claims().size(), 1u);
    EXPECT_EQ(w.rewarded, std::vector<bool>{true});
    EXPECT_EQ(w.profile.inventory.money(), moneyBefore + 5);
    EXPECT_EQ(w.advertisement.GetProgress(*w.chest)->showCount, 1);
    EXPECT_FALSE(button.shown()) << "the cooldown hides it";
    EXPECT_EQ(VideoWorld::CountdownOf(button), korv::Timestamp(w.now + 300));

    // A press on the hidden button does nothing.
    button.OnPointerClick(pointer);
    w.Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.mediator->calls.back(), "show chest");
    // The last call alone proves nothing here, since a second show would leave the same text at
    // the end; the count shows that the hidden button started none.
    EXPECT_EQ(std::count(w.mediator->calls.begin(), w.mediator->calls.end(), "show chest"), 1);
}

// Replaces the world's fake with the real mediator class over a local SDK that works on its own
// thread, so loading, showing and claiming run in simulated time.
TEST(RewardVideoButton, OverLocalPlaysAdSdkItAppearsWhenTheAdLoadsAndClaimsWithTheAdsNetwork) {
    VideoWorld w;
    // Events the SDK's thread posts, run on this thread after each frame as the hand-over does.
    std::mutex lock;
    std::vector<std::function<void()>> posted;
    auto sdk = std::make_shared<LocalAdSdk>([&lock, &posted](std::function<void()> event) {
        // Called on the SDK's thread while the test's thread may be taking events out, so both
        // sides hold the lock when they touch `posted`.
        const std::lock_guard guard(lock);
        posted.push_back(std::move(event));
    });
    MaxMediatorImpl::Settings settings;
    settings.sdkKey = "local";
    settings.adUnitGp = "LocalRewarded";
    settings.adUnitInterGp = "LocalInterstitial";
    // From here the controller talks to the mediator over the local SDK; `w.mediator` plays no
    // part in this test.
    w.controller->SetDummyMediator();
    w.controller->SetMediator(std::make_shared<MaxMediatorImpl>(sdk, settings));
    double time = 0;
    // Advances SDK and game together in steps of 0.1 s. `time` is kept between calls, so a second
    // run continues where the first stopped. The 1e-6 absorbs rounding: ten additions of 0.1 give
    // slightly less than 1.0, and without it a one-second run would take an eleventh step.
    const auto run = [&](double seconds) {
        for (double end = time + seconds; time < end - 1e-6;) {
            time += 0.1;
            sdk->Advance(time);
            // Waits until the SDK's thread has handled this step, so its events are already in
            // `posted` when the batch is taken and the outcome does not depend on thread timing.
            sdk->WaitIdle();
            w.world.Frames(1, 0.1f);
            std::vector<std::function<void()>> batch;
            {
                const std::lock_guard guard(lock);
                // The events are swapped out under the lock and run after it is released. An event
                // may make the SDK post again, which would block for good if this thread still
                // held the mutex.
                batch.swap(posted);
            }
            for (auto& event : batch) event();
        }
    };
    w.Record(w.now - 10);
    RewardVideoButton& button = w.Button();
    EXPECT_FALSE(button.shown()) << "no ad has loaded yet";
    // The extra second leaves room for the loaded event to travel from the SDK's thread to the
    // button.
    run(LocalAdSdk::kLoadSeconds + 1);
    ASSERT_TRUE(button.shown()) << "the loaded ad shows it";
    engine::ui::PointerData pointer;
    button.OnPointerClick(pointer);
    run(LocalAdSdk::kShowSeconds + 1);
    ASSERT_EQ(w.Claims().size(), 1u);
    EXPECT_EQ(w.Claims()[0]->networkName, std::optional<std::string>(LocalAdSdk::kNetworkName));
    EXPECT_FLOAT_EQ(w.Claims()[0]->costUsd, static_cast<float>(LocalAdSdk::kRevenue));
    EXPECT_FALSE(w.Claims()[0]->isSkipped);
    EXPECT_EQ(w.rewarded, std::vector<bool>{true});
    // `posted` and `lock` are destroyed before `w`, whose controller still holds the SDK through
    // the mediator, so the SDK is stopped while they still exist.
    sdk->Stop();
}

// The replaced record moves the next show 60 s ahead without any notice, so the button still looks
// available; the system's event alone makes it read the record again.
TEST(RewardVideoButton, ThePlacementUpdatesOfTheSystemRefreshIt) {
    VideoWorld w;
    w.Record(w.now - 10);
    AdsPlacementSystem& system = w.StartPlacements();
    RewardVideoButton& button = w.Button();
    ASSERT_TRUE(button.shown());
    w.Record(w.now + 60);
    EXPECT_TRUE(button.shown()) << "nothing told it yet";
    system.placementsUpdated.Invoke();
    EXPECT_FALSE(button.shown());
    EXPECT_EQ(VideoWorld::CountdownOf(button), korv::Timestamp(w.now + 60));
}

// Destroys the button at each point where something is still pending for it: the mediator's
// report, the server's answer or its own timer. When that arrives later, it must neither reach the
// button nor be reported to its listeners.
TEST(RewardVideoButton, ADestroyedButtonDropsTheAnswerOfTheShowTheClaimAndItsWait) {
    for (const char* when : {"during the show", "during the claim", "with a wait"}) {
        SCOPED_TRACE(when);
        VideoWorld w;
        const std::string phase = when;
        // The wait phase needs a placement that is still closed; the other two need an open one.
        w.Record(phase == "with a wait" ? w.now + 30 : w.now - 10);
        RewardVideoButton& button = w.Button();
        // Taken while the button lives, since the object is what gets destroyed.
        engine::core::SceneObject& object = button.Owner();
        if (phase == "during the show") {
            engine::ui::PointerData pointer;
            button.OnPointerClick(pointer);
            w.Frames();
            w.world.table().DestroyNow(&object);
            w.mediator->Report(WatchedAdInfo::Success("Net", "chest", 0.02f), AdsType::Rewarded);
            w.Frames();
            EXPECT_TRUE(w.Claims().empty()) << "nothing is claimed for a button that is gone";
        } else if (phase == "during the claim") {
            // With local answering off the claim stays pending, which opens the gap between
            // request and answer in which the button is destroyed. PlayNextLocally then answers
            // it, and the profile still gets its view although nobody is left to be told.
            w.world.sender->runLocally = false;
            button.RewardedCallback(WatchedAdInfo::Success("Net", "chest", 0.02f));
            ASSERT_EQ(w.Claims().size(), 1u);
            w.world.table().DestroyNow(&object);
            w.world.PlayNextLocally();
            w.Frames();
            EXPECT_EQ(w.advertisement.GetProgress(*w.chest)->showCount, 1) << "the reward is the player's";
        } else {
            ASSERT_FALSE(button.waitToken().empty());
            w.world.table().DestroyNow(&object);
            // Moves to the moment the wait would have ended; a wait left behind would fire now.
            w.SetNow(w.now + 30);
            w.Frames();
        }
        EXPECT_TRUE(w.rewarded.empty());
        EXPECT_TRUE(w.Updates().empty());
    }
}

// The window lasts 2 s and opened 1 s ago, so the ring starts half full. It drains with the
// frames' time, while the placement's end follows the game clock, so the test has to move both.
TEST(RewardVideoCircleButton, TheRingEmptiesOverTheShowWindowAndThenHidesTheButton) {
    VideoWorld w;
    w.chest->showDuration = korv::Duration::Seconds(2);
    w.chest->cooldown = {{1, korv::Duration::Seconds(600)}};
    w.Record(w.now - 1);
    engine::core::ObjectTable& table = w.world.table();
    auto& ring = table.Create("Ring").Add<engine::ui::SpriteImage>();
    auto& amount = table.Create("Amount").Add<LText>();
    auto& circle = w.Button<RewardVideoCircleButton>();
    circle.roundTimerImage = &ring;
    circle.amount = &amount;
    // Ring and amount are bound only after Button has activated the object, so Show is called
    // again to fill them.
    circle.Show();
    ASSERT_TRUE(circle.shown());
    EXPECT_FLOAT_EQ(circle.duration, 2);
    EXPECT_FLOAT_EQ(circle.current, 1) << "a second of the window is gone";
    ASSERT_NE(amount.locale(), nullptr);
    ASSERT_NE(amount.locale()->keySource(), nullptr);
    EXPECT_EQ(amount.locale()->keySource()->debugValue(), "x [value]");
    // The amount comes from the chest's reward of 5 money and is put in for the key's value.
    EXPECT_EQ(amount.RawText(), "5");
    // Thirty frames of 1/60 s take half a second off the remaining one, leaving 0.5 of 2 s, a fill
    // of 0.25.
    w.world.Frames(30, 1.0f / 60);
    EXPECT_NEAR(ring.fillAmount, 0.25f, 0.02f);
    EXPECT_TRUE(circle.shown());
    // The game clock reaches the window's end with the frames.
    w.SetNow(w.now + 1);
    // Forty frames are about 0.67 s, more than the half second left on the ring.
    w.world.Frames(40, 1.0f / 60);
    EXPECT_FALSE(circle.shown());
    ASSERT_EQ(w.Updates().size(), 1u) << "the emptied ring has the server restart the cooldown";
    EXPECT_EQ(w.advertisement.GetProgress(*w.chest)->nextShowTime, korv::Timestamp(w.now + 600));
}

// The placement has no show duration, so there is no end to count towards: after 120 frames, 2 s,
// the ring is still full and the server has not been asked.
TEST(RewardVideoCircleButton, WithoutAShowWindowTheRingStaysFullAndNeverCountsDown) {
    VideoWorld w;
    w.Record(w.now - 100);
    auto& ring = w.world.table().Create("Ring").Add<engine::ui::SpriteImage>();
    auto& circle = w.Button<RewardVideoCircleButton>();
    circle.roundTimerImage = &ring;
    circle.Show();
    w.world.Frames(120, 1.0f / 60);
    EXPECT_TRUE(circle.shown());
    EXPECT_FLOAT_EQ(ring.fillAmount, 1);
    EXPECT_TRUE(w.Updates().empty());
}

// A bank screen stand-in that counts its list refills.
class TeaserBank final : public engine::core::Component, public IAdsTeaserOwner {
public:
    void FillLists() override { ++filled; }
    // This and the next two overrides pass the interface's calls on to the component's own table
    // entry. The qualified names matter: an unqualified call would enter the same override again
    // without end.
    engine::core::ObjectTable& Table() const override { return engine::core::TableEntry::Table(); }
    std::uint32_t Slot() const override { return engine::core::TableEntry::Slot(); }
    std::uint32_t Generation() const override { return engine::core::TableEntry::Generation(); }
    int filled = 0;
};

// A teaser card of `data` under a bank, created active, with its video button.
RewardedVideoTeaser& Teaser(VideoWorld& w, TeaserBank*& bank, const std::shared_ptr<configs::AdvertisementData>& data) {
    // Returns the teaser and hands the bank back through `bank`. The teaser is never given the
    // bank; their only link is that the card's object sits under the bank's. The card is activated
    // last, when data, button and timer are set, and may switch itself off in that very call, so
    // callers check ActiveSelf.
    engine::core::ObjectTable& table = w.world.table();
    engine::core::SceneObject& bankObject = table.Create("Bank");
    bank = &bankObject.Add<TeaserBank>();
    engine::core::SceneObject& card = table.Create("Teaser", &bankObject);
    card.SetActive(false);
    RewardVideoButton& button = w.Button(data, &card);
    RewardedVideoTeaser& teaser = card.Add<RewardedVideoTeaser>();
    teaser.data = data;
    teaser.videoButton = &button;
    teaser.timer = &table.Create("Timer", &card).Add<LText>();
    card.SetActive(true);
    return teaser;
}

// A window of 120 s that opened 20 s ago has 100 s left, which is what the timer shows. With the
// next show 20 s ahead the card turns itself off during activation.
TEST(RewardedVideoTeaser, ACardEnabledWhileItsPlacementIsUnavailableDeactivatesItself) {
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "available" : "not available");
        VideoWorld w;
        w.chest->isTeaser = true;
        w.chest->showDuration = korv::Duration::Seconds(120);
        w.Record(available ? w.now - 20 : w.now + 20);
        TeaserBank* bank = nullptr;
        RewardedVideoTeaser& teaser = Teaser(w, bank, w.chest);
        EXPECT_EQ(teaser.Owner().ActiveSelf(), available);
        if (available) {
            const auto* left = dynamic_cast<const LTimeLeft*>(teaser.timer.Get()->locale().get());
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->ts(), korv::Timestamp(w.now + 100)) << "the window's end";
            EXPECT_TRUE(teaser.videoButton->shown());
        }
    }
}

// One watched video has to reach three places: the system's teaser pass, the card and the bank
// that lists it.
TEST(RewardedVideoTeaser, AWatchedTeaserAdRefreshesTheTeasersAndTheCard) {
    VideoWorld w;
    w.chest->isTeaser = true;
    w.chest->showDuration = korv::Duration::Seconds(120);
    w.chest->cooldown = {{1, korv::Duration::Seconds(600)}};
    w.Record(w.now - 20);
    AdsPlacementSystem& system = w.StartPlacements();
    ASSERT_EQ(system.teasers().size(), 1u);
    TeaserBank* bank = nullptr;
    RewardedVideoTeaser& teaser = Teaser(w, bank, w.chest);
    ASSERT_TRUE(teaser.Owner().ActiveSelf());
    // The start may already have sent updates of its own, so only the increase is checked.
    const std::size_t updatesBefore = w.Updates().size();
    teaser.videoButton->RewardedCallback(WatchedAdInfo::Success("Net", "chest", 0.01f));
    w.Frames();
    ASSERT_EQ(w.Claims().size(), 1u);
    // The teaser pass asked for the now closed teaser and re-armed its timer at the next show.
    ASSERT_EQ(w.Updates().size(), updatesBefore + 1);
    EXPECT_FALSE(w.Updates().back()->initial);
    EXPECT_EQ(system.refreshTeaserTimer()->curTime(), w.advertisement.GetProgress(*w.chest)->nextShowTime);
    // The next show moved the window's end ahead: the card stays while its button waits.
    EXPECT_TRUE(teaser.Owner().ActiveSelf());
    // With the 600 s cooldown the next window runs from now + 600 to now + 720. The card goes by
    // the end of the window and stays, the button by its start and hides.
    EXPECT_FALSE(teaser.videoButton->shown());
    EXPECT_EQ(bank->filled, 1) << "the bank refills its lists";

    // A failed video changes nothing.
    teaser.WatchAd(false);
    EXPECT_EQ(bank->filled, 1);
}

// Steps one teaser through no record, closed, open and disabled. It is told of each change by the
// system's event, as a new record alone notifies nobody.
TEST(RoulettePlacementTeaser, LockedWhileClosedActiveWhileAvailableAndUnchangedWithoutARecord) {
    VideoWorld w;
    // Set before the system starts, so that the start already sees the chest as the roulette's
    // placement.
    w.config->roulettePlacement = w.chest;
    AdsPlacementSystem& system = w.StartPlacements();
    // The start made a record; the first case wants none.
    w.advertisement.advertisements.Remove(w.chest);
    engine::core::ObjectTable& table = w.world.table();
    engine::core::SceneObject& object = table.Create("Roulette teaser");
    object.SetActive(false);
    engine::core::SceneObject& active = table.Create("Active", &object);
    engine::core::SceneObject& locked = table.Create("Locked", &object);
    engine::core::SceneObject& mark = table.Create("Mark", &object);
    LText& timer = table.Create("Timer", &object).Add<LText>();
    auto& teaser = object.Add<RoulettePlacementTeaser>();
    teaser.active = &active;
    teaser.locked = &locked;
    teaser.notification = &mark;
    teaser.timer = &timer;
    object.SetActive(true);
    EXPECT_TRUE(active.ActiveSelf() && locked.ActiveSelf() && mark.ActiveSelf()) << "no record: the authored look stays";

    w.Record(w.now + 45);
    system.placementsUpdated.Invoke();
    EXPECT_FALSE(active.ActiveSelf());
    EXPECT_TRUE(locked.ActiveSelf());
    EXPECT_FALSE(mark.ActiveSelf());
    const auto* left = dynamic_cast<const LTimeLeft*>(timer.locale().get());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->ts(), korv::Timestamp(w.now + 45));

    w.Record(w.now - 1);
    system.placementsUpdated.Invoke();
    EXPECT_TRUE(active.ActiveSelf());
    EXPECT_FALSE(locked.ActiveSelf());
    EXPECT_TRUE(mark.ActiveSelf());

    // A disabled teaser no longer follows the updates.
    object.SetActive(false);
    w.Record(w.now + 45);
    system.placementsUpdated.Invoke();
    // The record is closed again, so a teaser still following the event would have switched
    // `active` off; it keeps the state of the step before.
    EXPECT_TRUE(active.ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client::testing
