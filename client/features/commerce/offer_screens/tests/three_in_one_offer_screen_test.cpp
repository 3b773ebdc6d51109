/*
 * Drives the three-in-one screen through opening, buying, claiming the bonus and tapping the gift
 * button, on a stage that collects the sent commands. Which packages are bought is set as bits in
 * the record's variant before the screen opens, or changed later and announced through the module.
 * A claim stays unanswered until the test plays it locally or refuses it, which leaves room to
 * check the lock and the number of claims in between. The fixture keeps one screen object and
 * opens it again for each case.
 */
#include "client/features/commerce/offer_screens/three_in_one_offer_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using modules::Offers;

// A three-in-one offer of three packages with a bonus of 50 cash, its screen built as its scene
// is (a package view with its active and bought looks and a purchase pair, a box bar, the bonus
// button), and the offer's record on sale with the three packages.
class ThreeInOneOfferScreenTest : public ::testing::Test {
protected:
    ThreeInOneOfferScreenTest() {
        packages = {s.Package(0x7a11, "three.one", 1), s.Package(0x7a12, "three.two", 2), s.Package(0x7a13, "three.three", 3)};
        offer = configs::testing::MakeItem<configs::ThreeInOneOffer>(0x7a10, "ThreeInOne");
        configs::ThreeInOneOffer::PaymentGroupConfig group;
        group.purchases = {packages.begin(), packages.end()};
        group.bonus = {configs::ItemStack::Cash(50)};
        offer->groups = {group};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<ThreeInOneOfferScreen>(table, "ThreeInOneOfferScreen", [&](ThreeInOneOfferScreen& o, engine::core::SceneObject& root) {
            engine::core::SceneObject& list = table.Create("Packages", &root);
            engine::core::SceneObject& item = table.Create("Package", &list);
            auto& view = AddRead<ThreeInOneOfferView>(item);
            view.active = &table.Create("Active", &item);
            view.purchased = &table.Create("Purchased", &item);
            view.button = &s.Pair(item);
            // Only one package view is built here. The list makes its elements from it, which is
            // why the tests find three views after an opening.
            o.elements.view = &view;
            engine::core::SceneObject& bar = table.Create("Bar", &root);
            engine::core::SceneObject& box = table.Create("Box", &bar);
            auto& element = AddRead<CheckBoxProgressBarElement>(box);
            // The lit look is the one part of a box that is wired, and BoxesOn reads the bar's
            // count from it.
            element.stateOn = &table.Create("On", &box);
            o.progress.view = &element;
            engine::core::SceneObject& bonus = table.Create("Bonus", &root);
            bonus.Add<engine::ui::UiRect>();
            o.extraRewardButton = &bonus.Add<engine::ui::Button>();
        });
    }

    // The record on sale with the bought bits, then the screen opened.
    std::shared_ptr<configs::OfferInfo> Open(std::int32_t bought) {
        record = s.w.Record(offer, configs::OfferState::Active, s.w.In(600));
        std::vector<const IPurchaseData*> onSale;
        for (const auto& package : packages) onSale.push_back(package.get());
        // The order matters: the position of a package in this list is the number of its bit in
        // the variant, so packages[2] belongs to 0b100.
        record->purchases = onSale;
        // Set before the screen is shown, so that the first refresh already sees the bits. With
        // 0b011 the first two packages are bought and the third is on sale.
        record->variant = bought;
        (void)ThreeInOneOfferScreen::Show(offer);
        s.Frames();
        return record;
    }
    // Runs frames after closing so that the close is done before the next case opens the same
    // screen.
    void CloseScreen() {
        screen->Close();
        s.Frames();
    }
    int BoxesOn() const {
        int on = 0;
        for (CheckBoxProgressBarElement* box : screen->progress.Elements()) on += box->stateOn->ActiveSelf() ? 1 : 0;
        return on;
    }
    // Counts the claims sent since the fixture was built, not since the last opening, so a second
    // claim in the same test reads as 2.
    std::size_t Claims() const { return s.SentCount<Offers::InteractWithOffer>(); }

    OfferScreenStage s;
    std::vector<std::shared_ptr<configs::OfferPurchaseData>> packages;
    std::shared_ptr<configs::ThreeInOneOffer> offer;
    std::shared_ptr<configs::OfferInfo> record;
    ThreeInOneOfferScreen* screen = nullptr;
};

// The 0b101 case shows that set bits are counted, not the highest one. In the last case the mask
// for three packages is 0b111, so 0b1010 is cut to 0b010 and one box lights up.
TEST_F(ThreeInOneOfferScreenTest, TheBarCountsThePackagesBitsAndOnlyUnboughtPackagesSell) {
    const struct {
        const char* name;
        std::int32_t bought;
        int boxesOn;
        std::vector<bool> selling;
    } cases[] = {
        {"nothing bought", 0b000, 0, {true, true, true}},
        {"two of three", 0b011, 2, {false, false, true}},
        {"the first and the last", 0b101, 1 + 1, {false, true, false}},
        {"a bit above the packages counts nothing", 0b1000 | 0b010, 1, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.bought);
        ASSERT_TRUE(screen->IsFullyOpened());
        const std::vector<ThreeInOneOfferView*> views = screen->elements.Elements();
        ASSERT_EQ(views.size(), 3u);
        ASSERT_EQ(screen->progress.Elements().size(), 3u);
        EXPECT_EQ(BoxesOn(), c.boxesOn);
        for (std::size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->active->ActiveSelf(), c.selling[i]) << i;
            EXPECT_EQ(views[i]->purchased->ActiveSelf(), !c.selling[i]) << i;
            // The product is checked only for packages on sale, because a bought view returns
            // before it hands the purchase to its pair.
            if (c.selling[i]) {
                EXPECT_EQ(views[i]->button->product(), packages[i].get()) << i;
            }
        }
        // No case has all three package bits set, so none of these openings may ask for the gift.
        EXPECT_EQ(Claims(), 0u);
        CloseScreen();
    }
}

TEST_F(ThreeInOneOfferScreenTest, BuyingTheLastPackageClaimsTheGiftOnceClosesAndShowsIt) {
    Open(0b011);
    // Taken before the claim, so the bonus is checked as a difference of 50 whatever the profile
    // started with.
    const std::int32_t cashBefore = s.w.flow.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count;
    // The purchase's patch sets the bit and raises the module's change; the pair reports it too.
    record->variant = 0b111;
    // First of two refreshes: the module's change makes the screen see 0b111 and start the claim.
    s.w.Changed();
    // Second refresh, through the subscription of the package view. Index 2 is the package that
    // was still unbought at 0b011. The claim is already in flight, so this must not send another.
    screen->elements.Elements()[2]->button->purchaseButton->InvokePurchasedEvent();
    s.Frames();
    ASSERT_EQ(Claims(), 1u) << "the second refresh of the purchase asks nothing";
    // The claim has been sent but not answered, so the screen lock is still held.
    EXPECT_TRUE(s.Locked());
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_EQ(Claims(), 1u);
    EXPECT_EQ(record->state, configs::OfferState::Completed);
    EXPECT_EQ(s.w.flow.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count, cashBefore + 50);
    EXPECT_TRUE(screen->IsCompleted()) << "the screen closed";
    EXPECT_FALSE(s.Locked());
    EXPECT_TRUE(s.RewardShownUnder(ThreeInOneOfferScreen::RewardForAllOffers));
}

TEST_F(ThreeInOneOfferScreenTest, AnOpeningWithEverythingBoughtClaimsOnceAndAFailedClaimKeepsTheScreen) {
    Open(0b111);
    ASSERT_EQ(Claims(), 1u) << "the first refresh and the opening's module callback claim once";
    EXPECT_TRUE(s.Locked());
    // The refusal ends the claim without success, which clears the in-flight flag and leaves the
    // record Active with all its bits.
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked()) << "a refused claim releases the lock";
    EXPECT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(record->state, configs::OfferState::Active);
    EXPECT_EQ(record->variant, 0b111);
    EXPECT_EQ(BoxesOn(), 3);
    EXPECT_FALSE(s.reward->IsFullyOpened());
    // A later change claims again; played locally it completes the offer.
    s.w.Changed();
    s.Frames();
    // The total rises from 1 to 2 only because the refused claim cleared the flag; had it stayed
    // set, this refresh would send nothing.
    ASSERT_EQ(Claims(), 2u);
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_TRUE(screen->IsCompleted()) << "the screen closed";
    EXPECT_TRUE(s.RewardShownUnder(ThreeInOneOfferScreen::RewardForAllOffers));
}

TEST_F(ThreeInOneOfferScreenTest, EachTapOnTheBonusButtonSendsOneGiftClick) {
    Open(0b001);
    // Two taps tell one event per tap apart from one event per opening.
    for (int tap = 0; tap < 2; ++tap) {
        engine::ui::PointerData data;
        data.button = engine::ui::PointerButton::Left;
        screen->extraRewardButton->OnPointerClick(data);
        s.Frames(2);
    }
    int clicks = 0;
    for (const auto* sent : s.w.flow.world.Sent<Offers::SendOfferClientAnalytics>()) {
        // Other analytics events may be among the sent ones, so only the gift clicks are counted.
        if (sent->evt != modules::OfferClientAnalyticsEvent::OfferGiftClicked) continue;
        ++clicks;
        EXPECT_EQ(sent->offer, offer);
        // The click names no package. A missing list is accepted the same way as an empty one.
        EXPECT_TRUE(sent->purchases.value_or(std::vector<const IPurchaseData*>{}).empty());
    }
    EXPECT_EQ(clicks, 2);
    CloseScreen();
}

}  // namespace
}  // namespace tamrows::client::testing
