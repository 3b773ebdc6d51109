/*
 * Checks the reward row of the cat bed's screen and the message box that offers a video for a
 * reward. CatBedWorld loads a placement with four rewards, builds the screen's objects in code and
 * replaces the rewarded show with a function that stores the placement and the callback until
 * Answer delivers an outcome. A test writes a progress record first, because the show count
 * decides the looks in the row and the next show time decides the no-ads notice. Then it opens the
 * screen or the box, acts, and reads looks, tooltips or claims.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "engine/content/content_types.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/placements/screens/ads_message_box_popup.h"
#include "client/sdk/placements/screens/meatball_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {
namespace {

// The ads world with the cat bed's placement "bed" (one reward per view, four stacks of coins)
// played locally, the text tooltip as a loaded template, and the rewarded show captured: the test
// ends each show with Answer.
class CatBedWorld : public AdsWorld {
public:
    CatBedWorld() {
        world.sender->runLocally = true;
        profile.inventory.level = 1;
        balance->moneyIcon = std::make_shared<Icon>(korv::Guid::Parse("7c1d2e3f4a5468798a9b0c1d2e3f4a01"));
        IEconomyBalance::SetCurrent(balance);
        bed = configs::testing::MakeItem<configs::AdvertisementData>(720, "bed");
        bed->placement = "bed";
        bed->enableForStores = PlatformStore::GooglePlay;
        bed->rewardPerShowCount = true;
        for (int i = 0; i < 4; ++i) {
            configs::WeightedItem<configs::ItemStack> reward;
            reward.weight = 1;
            // The stacks are worth 10, 20, 30 and 40, in the order of the views that earn them.
            reward.item = configs::ItemStack::Money(10 * (i + 1));
            bed->weightedRewards.push_back(reward);
        }
        world.configs->Reload({world.home, world.lagoon, config, coupon, chest, bed});
        advertisement.day = korv::ProfileDay(korv::Timestamp::Now().Day(korv::Duration::Zero));

        engine::core::SceneObject& tooltip = world.table().Create("Text tooltip");
        tooltip.SetActive(false);
        GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &tooltip.Add<TextTooltip>();
        WorldObjectServices::Current().showRewarded = [this](const std::shared_ptr<configs::AdvertisementData>& data,
                                                             std::function<void(const WatchedAdInfo&)> callback) {
            // Nothing is played: the callback waits here, so a test can act between the start of a
            // video and its outcome, for example destroy the box.
            shownPlacement = data;
            pendingShow = std::move(callback);
        };
    }
    // The template map points into this world's object table and the slot function captures the
    // world, so both are cleared while the world still exists.
    ~CatBedWorld() {
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        WorldObjectServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
    }
    void Record(std::int32_t nextShow, std::int32_t showCount) {
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = bed;
        record->nextShowTime = korv::Timestamp(nextShow);
        record->showCount = showCount;
        advertisement.advertisements.Set(bed, record);
    }
    // Ends the captured show with the outcome (nothing when none is pending).
    void Answer(const WatchedAdInfo& info) {
        // The callback is taken out and the member emptied before the call. A show started from
        // inside the callback is therefore kept, and a second Answer without a new show calls
        // nothing.
        auto callback = std::move(pendingShow);
        pendingShow = nullptr;
        if (callback) callback(info);
        Frames();
    }
    // The template was created without a parent, so it is not among the children searched here;
    // the count covers the tooltips opened under the screens.
    int Tooltips() const { return static_cast<int>(screens->Owner().FindAllInChildren<TextTooltip>(true).size()); }
    std::vector<modules::Advertisement::TakeReward*> Claims() const { return world.Sent<modules::Advertisement::TakeReward>(); }

    // The cat bed on the home and its screen, built from code: a row template of one reward view
    // (its three looks, its step icon and one stack icon) and `stepCount` step sprites.
    MeatballScreen& Screen(int stepCount) {
        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& bedObject = table.Create("Cat bed");
        // Inactive until the placement is set, so that the behaviour does not become active
        // without one.
        bedObject.SetActive(false);
        bedObject.Add<EntityController>();
        catBed = &bedObject.Add<CatBedEntityBehaviour>();
        catBed->placement = bed;
        bedObject.SetActive(true);

        engine::core::SceneObject& root =
            table.Create("Meatball screen", &screens->Owner().FindInChildren<engine::ui::Canvas>(true)->Owner());
        // The whole tree is built while the root is inactive; the screen becomes active only when
        // its row, buttons and steps are in place.
        root.SetActive(false);
        MeatballScreen& screen = root.Add<MeatballScreen>();
        root.Add<engine::ui::UiRect>();
        engine::core::SceneObject& row = table.Create("Row", &root);
        engine::core::SceneObject& cell = table.Create("Reward", &row);
        cell.Add<engine::ui::UiRect>();
        cell.Add<engine::ui::Button>();
        // Read as a scene file adds it, so that the row's copies point at their own looks.
        MeatballPlacementReward& reward =
            cell.AttachUnread(std::make_unique<MeatballPlacementReward>(), &engine::content::detail::CopyDescribed<MeatballPlacementReward>,
                              &engine::content::detail::RemapDescribed<MeatballPlacementReward>);
        reward.active = &table.Create("Active", &cell);
        reward.locked = &table.Create("Locked", &cell);
        reward.locked->Add<engine::ui::UiRect>();
        reward.completed = &table.Create("Completed", &cell);
        reward.icon = &table.Create("Icon", &cell).Add<engine::ui::SpriteImage>();
        reward.rewardIcons = {&table.Create("Stack icon", &cell).Add<engine::ui::SpriteImage>()};
        reward.lockedColor = engine::math::Color{0.5f, 0.5f, 0.5f, 1};
        reward.completedColor = engine::math::Color{0, 1, 0, 1};
        // Ends the read that AttachUnread began. It comes after the looks, icons and colors are
        // assigned, so the component is finished with its references filled in.
        table.FinishRead(cell, cell.ActiveSelf(), {&reward});
        // The cell serves as the template from which the row makes one view per reward.
        screen.rewards.view = &reward;
        screen.button = &table.Create("Video button", &root).Add<RewardVideoButton>();
        engine::core::SceneObject& noAds = table.Create("No ads", &root);
        screen.noAdsButton = &noAds.Add<engine::ui::UiRect>();
        for (int i = 0; i < stepCount; ++i) {
            auto sprite = std::make_shared<engine::render::Sprite>();
            // Kept in the world too, so that a test can compare the sprite an icon shows with the
            // one it was given.
            sprites.push_back(sprite);
            screen.steps.push_back(SpriteField{{}, sprite});
        }
        root.SetActive(true);
        // Hands over the bed, whose placement supplies both the rewards of the row and the video
        // button's data.
        screen.SetData(*catBed);
        return screen;
    }
    static std::string Look(const MeatballPlacementReward& view) {
        // The first object found active decides, in the order active, locked, completed.
        if (view.active->ActiveSelf()) return "active";
        if (view.locked->ActiveSelf()) return "locked";
        if (view.completed->ActiveSelf()) return "completed";
        return "none";
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    std::shared_ptr<configs::AdvertisementData> bed;
    CatBedEntityBehaviour* catBed = nullptr;
    std::vector<std::shared_ptr<engine::render::Sprite>> sprites;
    std::shared_ptr<configs::AdvertisementData> shownPlacement;
    std::function<void(const WatchedAdInfo&)> pendingShow;
};

TEST(MeatballScreen, TheRowShowsTakenNextAndLockedRewardsAndALockedPressAsksForThePreviousFirst) {
    CatBedWorld w;
    // Two views are taken and the next is due, so positions 0 and 1 are completed, 2 is the next
    // one and 3 is locked.
    w.Record(w.now - 1, 2);
    MeatballScreen& screen = w.Screen(2);
    screen.Refresh();
    const std::vector<MeatballPlacementReward*> row = screen.rewards.Elements();
    ASSERT_EQ(row.size(), 4u);
    const std::vector<std::string> looks{"completed", "completed", "active", "locked"};
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CatBedWorld::Look(*row[i]), looks[i]);
        // Two step sprites for four positions: the last positions reuse the last sprite.
        EXPECT_EQ(row[i]->icon->sprite, w.sprites[i < 1 ? i : 1].get());
    }
    EXPECT_EQ(row[0]->icon->color, row[0]->completedColor);
    EXPECT_EQ(row[2]->icon->color, row[2]->activeColor);
    EXPECT_EQ(row[3]->icon->color, row[3]->lockedColor);
    EXPECT_EQ(screen.button->currentData(), w.bed) << "the video button plays the bed's placement";

    // The presses that must stay silent come first, so the single tooltip counted at the end can
    // only come from the locked reward.
    for (const std::size_t pressed : {std::size_t{0}, std::size_t{2}}) row[pressed]->OnPress();
    EXPECT_EQ(w.Tooltips(), 0) << "taken and next rewards explain nothing";
    row[3]->OnPress();
    EXPECT_EQ(w.Tooltips(), 1);
}

TEST(MeatballScreen, WithoutStepSpritesTheRewardIconShowsNone) {
    CatBedWorld w;
    w.Record(w.now - 1, 0);
    // With no sprites at all there is no last one to fall back on, so each icon must end up empty.
    MeatballScreen& screen = w.Screen(0);
    screen.Refresh();
    for (MeatballPlacementReward* view : screen.rewards.Elements()) EXPECT_EQ(view->icon->sprite, nullptr);
}

TEST(MeatballScreen, TheNoAdsNoticeShowsOnlyOnceTheNextShowTimeHasPassed) {
    struct Case {
        const char* name;
        std::int32_t nextShowFromNow;
        int tooltips;
    };
    for (const Case& c : {Case{"cooling down", 60, 0}, Case{"passed", -1, 1}}) {
        SCOPED_TRACE(c.name);
        CatBedWorld w;
        // With 60 the cooldown still runs and the notice must stay away; with -1 it ended a second
        // ago, so a view is due and the notice appears.
        w.Record(w.now + c.nextShowFromNow, 1);
        MeatballScreen& screen = w.Screen(1);
        screen.NoAdsMessage();
        EXPECT_EQ(w.Tooltips(), c.tooltips);
    }
}

TEST(MeatballScreen, AWatchedVideoRedrawsTheRowAndTellsTheBedAFailedOneChangesNothing) {
    CatBedWorld w;
    // One view is taken, so position 1 is the next reward until the record changes.
    w.Record(w.now - 1, 1);
    MeatballScreen& screen = w.Screen(1);
    w.catBed->OnSpawn();
    screen.Refresh();
    // The event is raised by hand, so no claim runs and the record changes only where the test
    // writes it.
    screen.button->onRewarded.Invoke(false);
    EXPECT_EQ(CatBedWorld::Look(*screen.rewards.Elements()[1]), "active");
    // Stands in for what an accepted claim leaves behind: a second view counted and the next one
    // 300 seconds away.
    w.Record(w.now + 300, 2);
    screen.button->onRewarded.Invoke(true);
    // The elements are fetched again after the event, so the check does not depend on views from
    // before the redraw. The count of 2 moves the next reward from position 1 to 2, which shows as
    // active although the cooldown still runs.
    EXPECT_EQ(CatBedWorld::Look(*screen.rewards.Elements()[1]), "completed");
    EXPECT_EQ(CatBedWorld::Look(*screen.rewards.Elements()[2]), "active");
    ASSERT_NE(w.catBed->timer(), nullptr);
    EXPECT_EQ(w.catBed->timer()->curTime(), korv::Timestamp(w.now + 300)) << "the bed waits for the next view";
}

// The message box opened through the screen stack for the bed's placement.
AdsMessageBoxPopup& OpenBox(CatBedWorld& w, korv::Task<void>* closed = nullptr) {
    // The loaded box is kept by reference, and the check below confirms that Show opened this very
    // object.
    AdsMessageBoxPopup& box = LoadBareScreen<AdsMessageBoxPopup>(w.world.table(), "AdsMessageBoxPopup");
    const GUIPromise<AdsMessageBoxPopup> shown = AdsMessageBoxPopup::Show(korv::localization::LString::FromText("More moves?"), korv::localization::LString::FromText("+3"),
                                   w.bed);
    // The close task is passed out before the promise goes out of scope, for tests that follow
    // when the box closes.
    if (closed != nullptr) *closed = shown.CloseTask();
    w.Frames(10);
    EXPECT_EQ(w.screens->GetTopScreen<AdsMessageBoxPopup>(), &box);
    EXPECT_EQ(box.data, w.bed);
    return box;
}

TEST(AdsMessageBoxPopup, TheVideosOutcomeDecidesTheClaimAndTheAnswer) {
    struct Case {
        const char* name;
        WatchedAdInfo info;
        bool coupon;
        std::size_t claims;
        bool skipped;
        bool open;
        bool result;
    };
    // After the name and outcome come the coupon, the number of claims, the claim's skip flag,
    // whether the box stays open, and its result. A skip sends a claim either way: with a coupon
    // it is accepted and the box closes with true, without one it is rejected and the box stays
    // open with false. A failed video sends no claim and closes the box with false.
    const Case cases[] = {
        {"skipped with the coupon", WatchedAdInfo::Skipped, true, 1, true, false, true},
        {"watched", WatchedAdInfo::Success("LocalNetwork", "bed", 0.25f), false, 1, false, false, true},
        {"rejected claim (a skip without a coupon)", WatchedAdInfo::Skipped, false, 1, true, true, false},
        {"failed", WatchedAdInfo::Failed, false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatBedWorld w;
        w.Record(w.now - 1, 0);
        if (c.coupon) w.GiveCoupon();
        korv::Task<void> closed;
        AdsMessageBoxPopup& box = OpenBox(w, &closed);
        box.OnWatchAds();
        EXPECT_EQ(w.shownPlacement, w.bed);
        w.Answer(c.info);
        w.Frames(10);
        const std::vector<modules::Advertisement::TakeReward*> claims = w.Claims();
        // Stops the test on a wrong count, so the first claim is read below only when the expected
        // number was sent.
        ASSERT_EQ(claims.size(), c.claims);
        if (!claims.empty()) {
            EXPECT_EQ(claims[0]->isSkipped, c.skipped);
            // The network name and the cost must reach the claim just as the video reported them,
            // 0.25 in the watched case.
            EXPECT_EQ(claims[0]->networkName, c.info.networkName);
            EXPECT_FLOAT_EQ(claims[0]->costUsd, c.info.costUsd);
        }
        // The close task completes exactly when the box has closed, so it is the opposite of the
        // expected open state.
        EXPECT_EQ(closed.IsCompleted(), !c.open) << static_cast<int>(box.state());
        EXPECT_EQ(box.result, c.result);
        if (c.open) {
            // The box a rejected claim leaves open is closed here, so the wait for its close ends
            // before the world goes.
            box.Close();
            w.Frames(10);
            EXPECT_TRUE(closed.IsCompleted());
        }
    }
}

TEST(AdsMessageBoxPopup, ABoxDestroyedDuringTheVideoOrTheClaimDropsTheAnswer) {
    for (const bool duringClaim : {false, true}) {
        SCOPED_TRACE(duringClaim ? "during the claim" : "during the video");
        CatBedWorld w;
        w.Record(w.now - 1, 0);
        AdsMessageBoxPopup& box = OpenBox(w);
        box.OnWatchAds();
        if (duringClaim) {
            // Turned off just before the outcome arrives, so that the claim goes out but stays
            // unanswered until AnswerRequests.
            w.world.sender->runLocally = false;
            w.Answer(WatchedAdInfo::Success("LocalNetwork", "bed", 0));
            ASSERT_EQ(w.world.sender->pending.size(), 1u);
        }
        // Removes the box while one answer is still due: the claim's in the first variant, the
        // video's in the second.
        w.world.table().Destroy(&box.Owner());
        w.Frames();
        if (duringClaim) {
            w.world.AnswerRequests();
        } else {
            // The world still holds the callback of the destroyed box, so this call must return
            // without touching it.
            w.Answer(WatchedAdInfo::Success("LocalNetwork", "bed", 0));
        }
        w.Frames();
        // A claim sent before the box went stays counted as 1; an outcome arriving after it must
        // not add one, which leaves 0.
        EXPECT_EQ(w.Claims().size(), duringClaim ? 1u : 0u) << "nothing is claimed for a box that is gone";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
