#include "client/features/commerce/offer_screens/starter_daily_bonus_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/gui/text/ltime_left.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using modules::Offers;

// A starter daily bonus of three days (10, 20 and 30 coins), its screen built as its scene is (a
// picture per day, a day view template with its three backgrounds, the next reward, the timer
// group, the collect button), and its record Active.
class StarterDailyBonusScreenTest : public ::testing::Test {
protected:
    StarterDailyBonusScreenTest() {
        offer = configs::testing::MakeItem<configs::StarterDailyBonus>(0x7c10, "Starter");
        offer->daysRewards = {ItemStack::Money(10), ItemStack::Money(20), ItemStack::Money(30)};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<StarterDailyBonusScreen>(table, "StarterDailyBonusScreen", [&](StarterDailyBonusScreen& o, engine::core::SceneObject& root) {
            // The sprites are borrowed, so the images point into the pictures vector. Tests
            // compare against those addresses, and the vector must not be resized after this.
            for (const engine::render::Sprite& picture : pictures) o.dayRewards.push_back(BorrowedSprite(picture));
            engine::core::SceneObject& splash = table.Create("Splash", &root);
            o.splash = &splash.Add<engine::ui::SpriteImage>();
            engine::core::SceneObject& days = table.Create("Days", &root);
            engine::core::SceneObject& item = table.Create("Day", &days);
            auto& view = AddRead<StarterDailyBonusDayView>(item);
            view.image = &table.Create("Image", &item).Add<engine::ui::SpriteImage>();
            view.day = &table.Create("Number", &item).Add<LText>();
            view.reward = &table.Create("Caption", &item).Add<LText>();
            view.bgActive = &table.Create("Active", &item);
            view.bgCompleted = &table.Create("Completed", &item);
            view.bgFuture = &table.Create("Future", &item);
            // The one view built above is the template; the list makes a view per day from it,
            // which Days and Elements then read.
            o.daysView.view = &view;
            o.nextRewardView = &AddRead<ItemStackView>(table.Create("Next", &root));
            engine::core::SceneObject& group = table.Create("Timer group", &root);
            o.nextRewardTimerGroup = &group;
            // The timer text sits inside the group, so switching the group off hides the text as
            // well.
            o.nextRewardTimer = &table.Create("Timer", &group).Add<LText>();
            o.l7 = &table.Create("Last day", &root).Add<LText>();
            o.button = &table.Create("Collect", &root);
        });
    }

    // The record with `collected` days and the next reward at `next`, then the screen opened.
    void Open(float collected, korv::Timestamp next) {
        // The offer itself never ends, so the time of the next reward is the only clock that
        // matters in these tests. The record must be complete before Show, since the screen builds
        // its first look from it.
        record = s.w.Record(offer, configs::OfferState::Active, korv::Timestamp::Never);
        record->f = collected;
        record->t = next;
        (void)StarterDailyBonusScreen::Show(offer);
        s.Frames();
        // A failed ASSERT returns from this helper only, not from the test that called it. It also
        // needs a void function, so Open can't return a value.
        ASSERT_TRUE(screen->IsFullyOpened());
    }
    std::int32_t Money() const { return s.w.flow.profile.inventory.money(); }
    // Each day view's look: 'a' today with a reward, 'c' collected, 'f' to come.
    std::string Days() const {
        std::string looks;
        for (StarterDailyBonusDayView* view : screen->daysView.Elements()) {
            // Exactly one background may be on. With two on, or none, the whole answer becomes
            // "?", which matches no expected string, so one bad day view fails the check.
            const int shown = (view->bgActive->ActiveSelf() ? 1 : 0) + (view->bgCompleted->ActiveSelf() ? 1 : 0) + (view->bgFuture->ActiveSelf() ? 1 : 0);
            if (shown != 1) return "?";
            looks += view->bgActive->ActiveSelf() ? 'a' : view->bgCompleted->ActiveSelf() ? 'c' : 'f';
        }
        return looks;
    }
    // Each of the two checks wants one part on and the other off. With both on, or both off,
    // TimerShown and ButtonShown are both false.
    bool TimerShown() const { return screen->nextRewardTimerGroup->ActiveSelf() && !screen->button->ActiveSelf(); }
    bool ButtonShown() const { return screen->button->ActiveSelf() && !screen->nextRewardTimerGroup->ActiveSelf(); }

    // Declared above the stage, so it is destroyed after it and the borrowed sprites outlive the
    // screen that uses them.
    std::vector<engine::render::Sprite> pictures = std::vector<engine::render::Sprite>(3);
    OfferScreenStage s;
    std::shared_ptr<configs::StarterDailyBonus> offer;
    std::shared_ptr<configs::OfferInfo> record;
    StarterDailyBonusScreen* screen = nullptr;
};

TEST_F(StarterDailyBonusScreenTest, TheFirstOpeningCollectsDayOneThenShowsTheTimerToTheNextDay) {
    // With nothing collected and a null time, day one is due at once: "a" for it and "f" for the
    // two days after it.
    Open(0, korv::Timestamp::Null);
    EXPECT_EQ(Days(), "aff");
    EXPECT_TRUE(ButtonShown()) << "the first reward waits from the start";
    EXPECT_EQ(screen->nextRewardView->stack(), ItemStack::Money(10));
    EXPECT_EQ(screen->daysView.Elements()[1]->image->sprite, &pictures[1]);
    // Tests compare with the balance before the click, so they don't depend on what the profile
    // starts with.
    const std::int32_t before = Money();
    screen->UpgradeClick();
    s.Frames(2);
    EXPECT_TRUE(s.Locked());
    s.PlayLocally<Offers::InteractWithOffer>();
    s.Frames(5);
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(Money(), before + 10);
    EXPECT_EQ(record->f, 1.0f);
    ASSERT_GT(record->t, s.w.Now()) << "the next reward waits for the next game day";
    EXPECT_TRUE(screen->IsFullyOpened());
    // Day two is still "f" and not "a", because its time lies ahead. It turns active only once
    // that time has passed, as in the closing test below.
    EXPECT_EQ(Days(), "cff");
    EXPECT_TRUE(TimerShown());
    // Checks the kind of text and not its words, which would change with the clock.
    const auto* left = dynamic_cast<const LTimeLeft*>(screen->nextRewardTimer->text().get());
    EXPECT_NE(left, nullptr) << "the time left to the next day";
    EXPECT_EQ(screen->nextRewardView->stack(), ItemStack::Money(20));
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u);
    screen->Close();
    s.Frames();
    EXPECT_TRUE(screen->IsCompleted());
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u) << "nothing waits: closing collects nothing";
}

TEST_F(StarterDailyBonusScreenTest, ClosingWithARewardWaitingCollectsItFirst) {
    // One day collected and a time one second in the past make day two the waiting reward, hence
    // "caf".
    Open(1, s.w.Now() - korv::Duration::Seconds(1));
    EXPECT_EQ(Days(), "caf");
    const std::int32_t before = Money();
    // Close does not finish here: it sends the collection first, and the screen completes only
    // after the answer.
    screen->Close();
    s.Frames(2);
    ASSERT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u);
    EXPECT_FALSE(screen->IsCompleted()) << "the screen waits for the collection";
    s.PlayLocally<Offers::InteractWithOffer>();
    s.Frames(5);
    EXPECT_EQ(Money(), before + 20);
    EXPECT_TRUE(screen->IsCompleted());
    EXPECT_FALSE(s.Locked());
}

TEST_F(StarterDailyBonusScreenTest, CollectingTheLastDayCompletesTheOfferAndShowsTheReward) {
    Open(2, s.w.Now() - korv::Duration::Seconds(1));
    EXPECT_EQ(Days(), "cca");
    const std::int32_t before = Money();
    screen->UpgradeClick();
    // No frames run between the click and this call, so the request has to be pending as soon as
    // UpgradeClick returns.
    s.PlayLocally<Offers::InteractWithOffer>();
    s.Frames(5);
    EXPECT_EQ(record->state, configs::OfferState::Completed);
    EXPECT_EQ(Money(), before + 30);
    EXPECT_TRUE(screen->IsCompleted()) << "the offer screen closed";
    EXPECT_TRUE(s.RewardShownUnder(GlobalKeys::Reward));
    EXPECT_FALSE(s.Locked());
}

TEST_F(StarterDailyBonusScreenTest, TheNextRewardIsClampedToTheConfiguredDays) {
    const struct {
        float collected;
        std::int32_t shown;
        // The time is ahead in every case, so no day is "a". The expected reward is at the
        // collected count, capped at the last index, 2: a count of 0 gives 10, while 2, 3 and 7
        // all give 30. A count past the end marks all three days collected.
        const char* days;
    } cases[] = {{0, 10, "fff"}, {2, 30, "ccf"}, {3, 30, "ccc"}, {7, 30, "ccc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        Open(c.collected, s.w.In(3600));
        EXPECT_EQ(screen->nextRewardView->stack(), ItemStack::Money(c.shown));
        EXPECT_EQ(Days(), c.days);
        EXPECT_TRUE(TimerShown());
        EXPECT_EQ(screen->l7->text()->Text(), std::optional<std::string>("4")) << "the pictures before the last day, plus one";
        screen->Close();
        s.Frames();
        EXPECT_TRUE(screen->IsCompleted());
    }
    // Four closes and no request: closing collects only when a reward is due.
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 0u);
}

TEST_F(StarterDailyBonusScreenTest, ARefusedCollectionReleasesTheLockAndKeepsTheDay) {
    Open(0, korv::Timestamp::Null);
    const std::int32_t before = Money();
    screen->UpgradeClick();
    s.Frames(2);
    // The request fails without being played on the profile, so the record and the money must stay
    // exactly as they were.
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(record->f, 0.0f);
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Days(), "aff");
    EXPECT_TRUE(ButtonShown());
    // The button works again.
    screen->UpgradeClick();
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_EQ(Money(), before + 10);
    screen->Close();
    s.Frames();
}

// The player is never held on the screen: a refused collection on closing still closes, and the
// reward stays waiting on the server.
TEST_F(StarterDailyBonusScreenTest, ARefusedCollectionOnClosingStillCloses) {
    Open(1, s.w.Now() - korv::Duration::Seconds(1));
    screen->Close();
    s.Frames(2);
    s.Refuse<Offers::InteractWithOffer>();
    // The extra frames leave room for a second attempt, which the count at the end would catch.
    s.Frames(5);
    EXPECT_TRUE(screen->IsCompleted());
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(record->f, 1.0f);
    EXPECT_EQ(s.SentCount<Offers::InteractWithOffer>(), 1u) << "one try, not one per close";
}

}  // namespace
}  // namespace tamrows::client::testing
