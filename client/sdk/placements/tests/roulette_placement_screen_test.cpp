/*
 * Plays the roulette screen from the press to the stopped wheel and checks where it stops, what is
 * claimed and whether the input lock is released. The fixture builds the placement, its record and
 * a wired screen; a test sets the record's pre-picked index, starts a free spin or a video view,
 * and runs frames until wheel and claims are done. Index and prize amounts are chosen so that the
 * inventory shows which sector was paid. The index must be written before the spin or press,
 * because that is when the sector is fixed.
 */
#include "client/sdk/placements/screens/roulette_placement_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/placements/screens/roulette_reward_button.h"
#include "client/kernel/resource_fake_system.h"
#include "client/sdk/ads/ads_slots.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/pointer_data.h"
#include "engine/math/quaternion.h"
#include "engine/ui/controls.h"
#include "shared/economy/registration.h"
#include "shared/profile/rng.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client::testing {
namespace {

// The ads world played locally with a roulette placement of eight item rewards (a random-reward
// placement, no cap, no cooldown) and extra rewards at three and five views, a record of today
// that the test gives its pre-picked index, and the roulette screen loaded with a wheel, a
// free-spin button and a video button.
class RouletteWorld : public AdsWorld {
public:
    // The screen is loaded last, when the placement, the configs and the record are in place.
    RouletteWorld() {
        // The answers carry their awarded stacks only once the economy's types are known.
        RegisterEconomyLibrary();
        korv::ReflectionInitialization::Initialize();
        world.sender->runLocally = true;
        profile.Add(rng);
        balance->levels = 10;
        IEconomyBalance::SetCurrent(balance);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        InstallAdsSlots();
        profile.inventory.level = 1;
        advertisement.day = korv::ProfileDay(korv::Timestamp::Now().Day(korv::Duration::Zero));
        roulette = configs::testing::MakeItem<configs::AdvertisementData>(720, "roulette");
        roulette->placement = "roulette";
        roulette->enableForStores = PlatformStore::GooglePlay;
        roulette->randomReward = true;
        std::vector<std::shared_ptr<korv::GameItemBase>> items{world.home, world.lagoon, config, coupon, chest, roulette};
        for (int i = 0; i < 8; ++i) {
            auto item = configs::testing::MakeItem<configs::ItemData>(730 + i, "prize" + std::to_string(i));
            prizes.push_back(item);
            items.push_back(item);
            // Prize i is given 10 + i times, so the count alone identifies it: index 3 leaves 13
            // of its item.
            roulette->weightedRewards.push_back({1.0f, configs::ItemStack::Item(item.get(), 10 + i)});
        }
        extra = configs::testing::MakeItem<configs::ItemData>(740, "extra");
        items.push_back(extra);
        for (const std::int32_t score : {3, 5}) {
            configs::GameEventScoreAward award;
            award.score = score;
            // The amount equals the score, so claiming the awards at 3 and 5 once each adds up to
            // 8, a sum that one award alone cannot give.
            award.awards = {configs::ItemStack::Item(extra.get(), score)};
            roulette->extraRewards.push_back(award);
        }
        config->roulettePlacement = roulette;
        // The world's own items are listed again beside the new ones, since the reload is given
        // the whole set.
        world.configs->Reload(items);
        record = std::make_shared<modules::AdvertisementProgress>();
        record->key = roulette;
        record->nextShowTime = korv::Timestamp(now - 10);
        // The profile and the fixture share this object: a test's write to `record` is seen by the
        // rules, and the views they count can be read back from it.
        advertisement.advertisements.Set(roulette, record);
        screen = &LoadScreen();
    }

    // Clears the global services while the fixture's members still exist, as this body runs before
    // they are destroyed.
    ~RouletteWorld() {
        WorldObjectServices::Reset();
        ResourceFakeSystem::Instance()->Dispose();
        IEconomyBalance::SetCurrent(nullptr);
    }

    // Objects are created in the current root scene, so the new scene takes that place while the
    // screen is built and the previous one is put back before the load is announced. The root
    // stays inactive throughout; it is Show that brings the screen up.
    RoulettePlacementScreen& LoadScreen() {
        engine::core::ObjectTable& table = world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        table.SetRootScene(scene);
        engine::core::SceneObject& root = table.Create("RoulettePlacementScreen");
        root.SetActive(false);
        engine::core::SceneObject& wheel = table.Create("Wheel", &root);
        engine::core::SceneObject& free = table.Create("Free spin", &root);
        free.Add<engine::ui::Button>();
        engine::core::SceneObject& video = table.Create("Video", &root);
        engine::core::SceneObject& face = table.Create("Face", &video);
        button = &video.Add<RouletteRewardButton>();
        button->content = &face;
        auto& made = root.Add<RoulettePlacementScreen>();
        made.rouletteValues = &wheel;
        made.freeSpinButton = &free;
        made.rewardButton = button;
        // Screen and button refer to each other, so both links are needed: the screen offers the
        // button, and the button reports to the screen.
        button->screen = &made;
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<RoulettePlacementScreen>(scene);
        return made;
    }
    void Open() {
        (void)RoulettePlacementScreen::Show();
        Frames(10);
        ASSERT_EQ(screens->GetTopScreen<RoulettePlacementScreen>(), screen);
    }
    // Frames until the wheel has stopped and an extra reward has been claimed.
    void Spin() { Frames(7 * 60); }
    // A paid view: the press on the shown button, the ad played by the mediator and reported.
    void WatchAd(std::int32_t extraIndex) {
        // The index is written before the refresh and the press, because the press fixes the
        // sector the wheel will stop on.
        record->extra = extraIndex;
        button->Refresh();
        ASSERT_TRUE(button->shown());
        engine::ui::PointerData press;
        button->OnPointerClick(press);
        Frames(5);
        // Checked first, as reading the last element of an empty list would be undefined.
        ASSERT_FALSE(mediator->calls.empty());
        ASSERT_EQ(mediator->calls.back(), "show roulette");
        mediator->Report(WatchedAdInfo::Success("LocalNetwork", "roulette", 0.01f), AdsType::Rewarded);
        Spin();
    }
    // Counts all extra-reward requests sent in this world so far, not those of the latest spin.
    std::size_t Extras() const { return world.Sent<modules::Advertisement::TakeExtraReward>().size(); }

    RNG rng;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    std::shared_ptr<configs::AdvertisementData> roulette;
    std::vector<std::shared_ptr<configs::ItemData>> prizes;
    std::shared_ptr<configs::ItemData> extra;
    std::shared_ptr<modules::AdvertisementProgress> record;
    // The object table owns the screen and the button; once a test has destroyed the screen's
    // object, neither pointer may be used.
    RoulettePlacementScreen* screen = nullptr;
    RouletteRewardButton* button = nullptr;
};

// Eight sectors give 360 / 8 = 45 degrees each. Index 3 lies at 3 * 45 = 135 degrees, and five
// full turns backwards lead to 135 - 1800 = -1665, which is the same direction as 135.
TEST(RoulettePlacementScreen, EightRewardsGiveFortyFiveDegreeSectorsAndTheWheelStopsOnThePickedOne) {
    RouletteWorld w;
    w.Open();
    EXPECT_FLOAT_EQ(w.screen->sectorAngle, 45.0f);
    EXPECT_FLOAT_EQ(w.screen->halfSectorAngle, 22.5f);
    w.record->extra = 3;
    w.screen->FreeSpin();
    EXPECT_TRUE(w.screens->locked()) << "the input is locked while the wheel turns";
    w.Spin();
    EXPECT_FLOAT_EQ(w.screen->angle(), -1665.0f);
    EXPECT_FLOAT_EQ(w.screen->curAngle(), -1665.0f) << "the last step lands on the target";
    EXPECT_NEAR(w.screen->rouletteValues->localRotation.ToEuler().z, 135.0f, 0.01f);
    EXPECT_GT(w.screen->pointerTicks(), 0);
    // 1665 / 45 is 37 sectors, so the bound of 38 allows 37 ticks at most.
    EXPECT_LT(w.screen->pointerTicks(), 1665 / 45 + 1) << "at most one tick per sector passed";
    EXPECT_EQ(w.profile.inventory.Count(configs::ItemStack::Item(w.prizes[3].get(), 1)), 13) << "the picked reward";
    EXPECT_FALSE(w.screens->locked());
}

// A record without views offers the free spin. It is claimed like an ad with the network name
// "skipped" and without a cooldown, yet not flagged as skipped. As the next show time stays in the
// past, the video can be watched right after it.
TEST(RoulettePlacementScreen, TheFirstSpinOfADayIsFreeThenTheVideoButtonIsOffered) {
    RouletteWorld w;
    w.Open();
    EXPECT_TRUE(w.screen->freeSpinButton->ActiveSelf());
    EXPECT_FALSE(w.button->Owner().ActiveSelf());
    w.screen->FreeSpin();
    w.Spin();
    const auto sent = w.world.Sent<modules::Advertisement::TakeReward>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->networkName, std::optional<std::string>("skipped"));
    EXPECT_TRUE(sent[0]->skipCooldown);
    EXPECT_FALSE(sent[0]->isSkipped);
    EXPECT_EQ(w.record->showCount, 1);
    EXPECT_EQ(w.record->nextShowTime, korv::Timestamp(w.now - 10)) << "the free spin starts no cooldown";
    EXPECT_FALSE(w.screen->freeSpinButton->ActiveSelf());
    EXPECT_TRUE(w.button->Owner().ActiveSelf());
}

TEST(RoulettePlacementScreen, ExtraRewardsAtThreeAndFiveAreClaimedOnTheThirdAndFifthViewOnly) {
    RouletteWorld w;
    w.Open();
    w.screen->FreeSpin();
    w.Spin();
    // Extra claims so far after views 2, 3, 4 and 5. The free spin was view 1, so the loop starts
    // at 2 and reads entry view - 2: view 3 brings the first claim, view 4 adds none, view 5
    // brings the second.
    const std::vector<std::size_t> expected{0, 1, 1, 2};
    for (int view = 2; view <= 5; ++view) {
        SCOPED_TRACE("view " + std::to_string(view));
        w.WatchAd(view % 8);
        EXPECT_EQ(w.record->showCount, view);
        EXPECT_EQ(w.Extras(), expected[static_cast<std::size_t>(view - 2)]);
        EXPECT_EQ(w.screen->rewardIndex, view % 8) << "the press fixed the sector";
        EXPECT_EQ(w.world.Sent<modules::Advertisement::TakeReward>().back()->networkName, std::optional<std::string>("LocalNetwork"));
    }
    EXPECT_EQ(w.profile.inventory.Count(configs::ItemStack::Item(w.extra.get(), 1)), 3 + 5);
    EXPECT_FALSE(w.screens->locked());
}

// Index 0 is set against its neighbour and the last index. The sounds are compared by address, so
// the test tells which of the screen's two fields was played.
TEST(RoulettePlacementScreen, OnlyTheFirstRewardStackPlaysTheBigRewardSound) {
    for (const std::int32_t index : {0, 1, 7}) {
        SCOPED_TRACE("index " + std::to_string(index));
        RouletteWorld w;
        w.Open();
        w.record->extra = index;
        w.screen->FreeSpin();
        w.Spin();
        EXPECT_EQ(w.screen->mainRewardGranted(), index == 0);
        EXPECT_EQ(w.screen->lastRewardSound(), index == 0 ? &w.screen->bigRewardSound : &w.screen->commonRewardSound);
    }
}

// The screen takes the input lock when the spin is requested, so it has to give it back even when
// it goes away before the answer or with the wheel still turning; otherwise the input would stay
// locked.
TEST(RoulettePlacementScreen, AScreenGoneDuringAClaimOrTheWheelDropsTheAnswerAndTheLock) {
    for (const bool duringSpin : {false, true}) {
        SCOPED_TRACE(duringSpin ? "during the spin" : "during the request");
        RouletteWorld w;
        w.Open();
        // With local answering off the claim stays open and the screen goes during the request;
        // with it on, 30 frames are enough to have the wheel turning.
        w.world.sender->runLocally = duringSpin;
        w.screen->FreeSpin();
        w.Frames(duringSpin ? 30 : 1);
        EXPECT_TRUE(w.screens->locked());
        w.world.table().Destroy(&w.screen->Owner());
        w.Frames(2);
        // The answer arrives only now, after the screen has gone.
        if (!duringSpin) w.world.AnswerRequests();
        // As long as a full spin, so anything left over from the wheel would have run by now.
        w.Frames(7 * 60);
        EXPECT_FALSE(w.screens->locked());
    }
}

TEST(RoulettePlacementScreen, AScreenGoneDuringTheAdClaimsNothing) {
    RouletteWorld w;
    w.Open();
    // One counted view uses up the free spin without playing it. The screen is refreshed first, so
    // that it offers the video button, and then the button itself.
    w.record->showCount = 1;
    w.screen->Refresh();
    w.button->Refresh();
    ASSERT_TRUE(w.button->shown());
    engine::ui::PointerData press;
    w.button->OnPointerClick(press);
    w.Frames(5);
    ASSERT_EQ(w.mediator->calls.back(), "show roulette");
    w.world.table().Destroy(&w.screen->Owner());
    w.Frames(2);
    w.mediator->Report(WatchedAdInfo::Success("LocalNetwork", "roulette", 0.01f), AdsType::Rewarded);
    w.Frames(7 * 60);
    // No free spin was claimed either, so the list has to be completely empty.
    EXPECT_TRUE(w.world.Sent<modules::Advertisement::TakeReward>().empty());
    EXPECT_FALSE(w.screens->locked());
}

}  // namespace
}  // namespace tamrows::client::testing

