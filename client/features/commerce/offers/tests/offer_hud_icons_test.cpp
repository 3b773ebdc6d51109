/*
 * Checks the HUD icons of the lab offer and the energy marathon: their banners, the lab's badge,
 * the marathon's fill and its claim of a complete step. LabIconWorld and MarathonWorld build an
 * offer with its icon and cover the main screen, so that banners pile up in the static popup
 * queue. The tests change the progress, refresh or tap the icon, and read the queue through
 * QueuedBanners. The claim test also answers the sent command, first with a failure and then by
 * playing it locally.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/lab_world.h"
#include "client/features/commerce/offers/energy_marathon_hud_icon.h"
#include "client/features/commerce/offers/lab_offer_main_icon.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/energy_marathon_notification.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using GenericBanner = MainScreenNotificationSchedule<MainScreenNotificationViewGenericProgress, MainScreenNotificationGenericProgress>;
using MarathonBanner = MainScreenNotificationSchedule<EnergyMarathonNotificationView, EnergyMarathonNotificationTask>;

// A plain screen over the main screen: banners wait in the popup queue, where the tests read them.
class CoverScreen : public UIScreen<> {};

void CoverTheMainScreen(OfferWorld& w) {
    (void)LoadBareScreen<CoverScreen>(w.flow.world.table(), "Cover");
    (void)UIScreen<>::ShowRaw<CoverScreen>();
    w.flow.world.Frames(5);
}

// The banners of a kind queued so far, in order.
template <class TSchedule>
auto QueuedBanners() {
    // The element type is the declared type of the schedule's data member, so the same helper
    // serves the generic and the marathon banners.
    std::vector<decltype(std::declval<TSchedule&>().data)> found;
    for (const auto& screen : AutoScreens::ShowLaterQueue) {
        if (auto banner = std::dynamic_pointer_cast<TSchedule>(screen)) found.push_back(banner->data);
    }
    return found;
}

// The lab world with the lab's HUD icon: a badge holding the count text.
class LabIconWorld : public LabWorld {
public:
    LabIconWorld() {
        engine::core::ObjectTable& table = w.flow.world.table();
        engine::core::SceneObject& object = table.Create("LabIcon");
        object.Add<engine::ui::UiRect>();
        icon = &object.Add<LabOfferMainIcon>();
        badge = &table.Create("Badge", &object);
        // The text sits under the badge, so hiding the badge hides the count with it.
        icon->countText = &table.Create("Count", badge).Add<LText>();
        icon->labOffer = lab;
        CoverTheMainScreen(w);
    }
    // Refreshes at the progress; the banners it queued.
    std::vector<std::shared_ptr<MainScreenNotificationGenericProgress>> RefreshAt(std::int32_t energy, std::int32_t step) {
        Record(energy, step, {0, 0, 0}, {0, 0, 0});
        const std::size_t before = QueuedBanners<GenericBanner>().size();
        icon->Refresh();
        auto banners = QueuedBanners<GenericBanner>();
        // Drops the banners that were queued before the refresh: with two waiting and two added,
        // the first two of four go. This needs a queue that grows at its end and loses nothing in
        // between, which is why no frames run between the two readings.
        banners.erase(banners.begin(), banners.begin() + static_cast<std::ptrdiff_t>(before));
        return banners;
    }

    LabOfferMainIcon* icon = nullptr;
    engine::core::SceneObject* badge = nullptr;
};

// The counts fit a price of five energy a step: 10 makes two steps ready, 15 three and 5 one.
TEST(LabOfferMainIcon, BannersComeOnlyWhenTheReadyCountRisesAndATapCountsAfresh) {
    LabIconWorld lab;
    // Energy for two steps at the first refresh: the badge shows 2, no banner.
    EXPECT_TRUE(lab.RefreshAt(10, 0).empty());
    EXPECT_TRUE(lab.badge->ActiveSelf());
    EXPECT_EQ(lab.icon->countText->text()->Text(), "2");
    // Three: the pair of the step just ready (checked) and the next one (new).
    const auto rise = lab.RefreshAt(15, 0);
    // One more ready step gives two banners, in this order; the checks below rely on the finished
    // step coming first.
    ASSERT_EQ(rise.size(), 2u);
    EXPECT_TRUE(rise[0]->hasCheckmark);
    EXPECT_FALSE(rise[0]->isNew);
    EXPECT_TRUE(rise[1]->isNew);
    EXPECT_EQ(rise[0]->resourceAmount->Text(), "6");
    // The same count again, then none ready: no banner, the badge hides.
    EXPECT_TRUE(lab.RefreshAt(15, 0).empty());
    EXPECT_TRUE(lab.RefreshAt(0, 0).empty());
    EXPECT_FALSE(lab.badge->ActiveSelf());
    // A tap counts from 0 and opens the lab screen; one ready award then announces again.
    engine::ui::PointerData tap;
    lab.icon->OnPointerClick(tap);
    EXPECT_EQ(lab.icon->awardCount, 0);
    lab.w.flow.world.Frames(5);
    EXPECT_EQ(lab.screen->offer(), lab.lab);
    lab.screen->Close();
    lab.w.flow.world.Frames(5);
    // The ready count goes from 0 to 1 here, and the rise queues the same pair as the one from 2
    // to 3 did.
    EXPECT_EQ(lab.RefreshAt(5, 0).size(), 2u);
}

TEST(LabOfferMainIcon, TheLastEnergyStepsSecondBannerIsAZeroStep) {
    LabIconWorld lab;
    (void)lab.RefreshAt(0, 3);
    // The refresh at 0 energy has set a count of none ready. Without it, this would be the icon's
    // first count, which queues no banner, as the test above shows.
    const auto banners = lab.RefreshAt(5, 3);
    ASSERT_EQ(banners.size(), 2u);
    // No energy step follows the last one, yet the pair stays complete: its second banner shows an
    // amount of 0 and the icon of the first tube's points.
    EXPECT_EQ(banners[1]->resourceAmount->Text(), "0");
    EXPECT_EQ(banners[1]->resourceIcon, lab.lab->GetTubePointsIcon(configs::LabOffer::LabOfferTubeType::TubePoints1));
}

// The offer world with an energy marathon of two steps (10 tokens paying 7 cash, then 20), its
// client offer and its HUD icon (a fill with a margin of 0.1).
class MarathonWorld {
public:
    MarathonWorld() {
        marathon = configs::testing::MakeItem<configs::EnergyMarathonOffer>(0x7A11, "Marathon");
        configs::EnergyMarathonOffer::Segment segment;
        segment.steps = {{10, korv::Duration::Hours(1), {configs::ItemStack::Cash(7)}}, {20, korv::Duration::Hours(1), {configs::ItemStack::Cash(9)}}};
        marathon->segments = {segment};
        w.flow.world.configs->Reload(
            {w.flow.world.home, w.flow.world.lagoon, w.flow.pricepoints, w.flow.purchases, w.simple, w.other, w.rush, w.noAds, marathon});
        record = w.Record(marathon, configs::OfferState::Active, w.In(3600));
        client = std::dynamic_pointer_cast<EnergyMarathonActiveOffer>(OfferSystem::ActiveOfferFactory(marathon));
        // The client offer works on the same record the tests hold, so they set the tokens through
        // record->f and read the step reached from record->variant.
        client->Init(marathon, record);

        engine::core::ObjectTable& table = w.flow.world.table();
        engine::core::SceneObject& object = table.Create("MarathonIcon");
        object.Add<engine::ui::UiRect>();
        icon = &object.Add<EnergyMarathonHudIcon>();
        icon->progress = &table.Create("Fill", &object).Add<engine::ui::SpriteImage>();
        // The margin is kept at both ends and progress is spread over the rest, so the fill is 0.1
        // + 0.8 * tokens / needed. With 7 of 10 tokens that makes 0.66, where a mere clamp would
        // leave 0.7.
        icon->trashHold = 0.1f;
        CoverTheMainScreen(w);
    }
    // The tokens must be in the record before SetData, which makes the icon's first refresh from
    // them; a full step is claimed right here.
    void Start(float tokens) {
        record->f = tokens;
        icon->SetData(client);
        w.flow.world.Frames(3);
    }
    float Fill() const { return icon->progress->fillAmount; }

    OfferWorld w;
    std::shared_ptr<configs::EnergyMarathonOffer> marathon;
    std::shared_ptr<configs::OfferInfo> record;
    std::shared_ptr<EnergyMarathonActiveOffer> client;
    EnergyMarathonHudIcon* icon = nullptr;
};

TEST(EnergyMarathonHudIcon, TheFillKeepsItsMarginAndCapsAtTheStepsTokens) {
    MarathonWorld m;
    m.Start(5);
    EXPECT_TRUE(m.icon->innited);
    EXPECT_NEAR(m.Fill(), 0.5f, 1e-4);
    EXPECT_EQ(QueuedBanners<MarathonBanner>().size(), 1u) << "the first data announces the task";
    // The amounts go straight to Refresh while the record stays at 5. 25 of 10 tokens counts as a
    // full step and gives 0.9, and the last case shows that the fill can come down again.
    const std::pair<std::int32_t, float> cases[] = {{0, 0.1f}, {10, 0.9f}, {25, 0.9f}, {5, 0.5f}};
    for (const auto& [amount, fill] : cases) {
        (void)m.icon->Refresh(amount);
        EXPECT_NEAR(m.Fill(), fill, 1e-4) << amount;
    }
}

TEST(EnergyMarathonHudIcon, AModuleChangeRefreshesOnlyAtZeroProgress) {
    const struct {
        float progress;
        float fillAfter;
    } cases[] = {{5, 0.66f}, {0, 0.1f}};
    for (const auto& c : cases) {
        MarathonWorld m;
        m.Start(5);
        (void)m.icon->Refresh(7);
        // The fill stands at 0.66 from the 7 tokens above. A refresh from the record's 5 would
        // make it 0.5, so an unchanged 0.66 proves that the change was passed over; at 0 the
        // refresh does run and brings the fill to 0.1.
        m.record->f = c.progress;
        m.w.Changed();
        EXPECT_NEAR(m.Fill(), c.fillAfter, 1e-4) << c.progress;
    }
}

TEST(EnergyMarathonHudIcon, ATapWhileItsBannerShowsClosesIt) {
    MarathonWorld m;
    m.Start(5);
    engine::core::ObjectTable& table = m.w.flow.world.table();
    engine::core::SceneObject& object = table.Create("Banner");
    object.Add<engine::ui::UiRect>();
    auto& view = object.Add<EnergyMarathonNotificationView>();
    view.Setup(m.icon->Owner(), TooltipPosition::Top);
    // Set by hand, because under the cover screen the marathon's own banner stays in the queue and
    // is never put on display.
    MainScreenNotificationView::current = &view;
    const std::size_t queued = QueuedBanners<MarathonBanner>().size();
    engine::ui::PointerData tap;
    m.icon->OnPointerClick(tap);
    EXPECT_TRUE(view.closing);
    EXPECT_EQ(QueuedBanners<MarathonBanner>().size(), queued) << "no second banner";
    // The pointer is static and would outlive the view, which belongs to this test's world.
    // Clearing it also sets up the next tap, which must find no banner on display.
    MainScreenNotificationView::current = nullptr;
    // Without a banner on display a tap announces the task.
    m.icon->OnPointerClick(tap);
    EXPECT_EQ(QueuedBanners<MarathonBanner>().size(), queued + 1);
}

TEST(EnergyMarathonHudIcon, ACompleteStepIsClaimedAndAFailedClaimLetsLaterRefreshesRun) {
    MarathonWorld m;
    m.Start(10);
    // Ten tokens fill the first step, so Start alone sends the claim, without a tap.
    ASSERT_EQ(m.w.flow.world.Sent<modules::Offers::InteractWithOffer>().size(), 1u);
    EXPECT_TRUE(m.icon->refreshing);
    EXPECT_TRUE(ScreenController::Instance()->locked()) << "the claim holds the screens";
    m.w.flow.world.sender->FailPending("lost");
    m.w.flow.world.Frames(3);
    // Both the flag and the screen lock have to be released on failure too: a flag left set would
    // hold back later refreshes, and a lock left on would keep the screens blocked.
    EXPECT_FALSE(m.icon->refreshing);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_TRUE(m.w.flow.world.Logged("[EnergyMarathonHudIcon] The step's claim failed: lost"));
    // The next refresh claims again, and this time the step is paid and the next one shown.
    (void)m.icon->Refresh(10);
    // The list still holds the failed claim, so two entries mean one new attempt.
    ASSERT_EQ(m.w.flow.world.Sent<modules::Offers::InteractWithOffer>().size(), 2u);
    while (!m.w.flow.world.sender->pending.empty()) m.w.flow.world.PlayNextLocally();
    m.w.flow.world.Frames(30);
    EXPECT_FALSE(m.icon->refreshing);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_EQ(m.record->variant, 1);
    EXPECT_EQ(m.client->GetCurrentStep()->tokens, 20);
    // The new step starts from nothing, at the bare margin. Had the ten tokens been carried over
    // to the step of 20, the fill would be 0.5.
    EXPECT_NEAR(m.Fill(), 0.1f, 1e-4);
}

}  // namespace
}  // namespace tamrows::client::testing
