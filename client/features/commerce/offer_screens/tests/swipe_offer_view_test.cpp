/*
 * Feeds pages of offer data to a swipe card and checks what it shows: the split of rewards, the
 * purchase pair's state, the style colours and the swipe geometry. The fixture builds one card by
 * hand in a popup scene and wires the references that the view reads, so no loaded scene is
 * involved. Each case passes data through SetData and then reads the result back from the scene
 * objects. The same card serves all cases of a test, so a later case also shows that nothing
 * visible is left over from an earlier one.
 */
#include "client/features/commerce/offer_screens/swipe_offer_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/purchases.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A swipe card as a daily offers page holds it: the timer, two styled frames, the cash and energy
// views, the extra rewards group with its list, the purchase pair, the badge and the counter.
class SwipeOfferViewTest : public PopupTest {
protected:
    SwipeOfferViewTest() {
        engine::core::SceneObject& card = world.gui.Object("Card", &canvas);
        card.Add<engine::ui::UiRect>();
        view = &card.Add<SwipeOfferView>();
        view->timerText = &world.gui.Object("Timer", &card).Add<LText>();
        view->frame = &world.gui.Object("Frame", &card).Add<engine::ui::SpriteImage>();
        view->timerBg = &world.gui.Object("TimerBg", &card).Add<engine::ui::SpriteImage>();
        view->cashView = ListTemplate(card, "Cash");
        view->energyView = ListTemplate(card, "Energy");
        // The list template sits under the group object, so switching the group off hides the list
        // with it.
        engine::core::SceneObject& extra = world.gui.Object("Extra", &card);
        view->extraRewardsGroup = &extra;
        view->extraRewards.view = ListTemplate(extra, "List");
        engine::core::SceneObject& buttons = world.gui.Object("Pair", &card);
        engine::core::SceneObject& buy = world.gui.Object("Buy", &buttons);
        buy.Add<engine::ui::UiRect>();
        auto& button = buy.Add<PurchaseButton>();
        auto& pair = buttons.Add<PurchaseButtonPair>();
        pair.purchaseButton = &button;
        view->pair = &pair;
        engine::core::SceneObject& badge = world.gui.Object("Badge", &card);
        auto& discount = badge.Add<OfferDiscountView>();
        discount.amount = &world.gui.Object("Amount", &badge).Add<LText>();
        discount.mode = &world.gui.Object("Mode", &badge).Add<LText>();
        view->discountView = &discount;
        view->buyCounterText = &world.gui.Object("Counter", &card).Add<LText>();
        // The two frames differ in both the red and the blue channel, so reading those two is
        // enough to tell which style was taken.
        view->styles.resize(2);
        view->styles[0].frameColor = {1, 0, 0, 1};
        view->styles[1].frameColor = {0, 0, 1, 1};
        view->styles[1].timerBgColor = {0, 1, 0, 1};
        // Comes after the template view is assigned above, so that the list starts with a template
        // to work from.
        view->extraRewards.InitOnCreate();
        world.Frames();
    }

    // offerData is a raw pointer into the purchase member, and each call replaces that purchase.
    // Data from an earlier call must therefore not be used after a later one.
    SwipeOfferView::Data Page(std::vector<ItemStack> rewards, std::int32_t remain, std::int32_t max) {
        purchase = std::make_shared<configs::OfferPurchaseData>();
        purchase->purchaseId = "daily.page";
        purchase->rewards = std::move(rewards);
        SwipeOfferView::Data data;
        data.offerData = purchase.get();
        data.remainBuyCounter = remain;
        data.maxBuyCounter = max;
        // Every page carries a discount of 30, which is why the badge is expected to be visible in
        // each case, even with no buys left.
        data.displayMode = configs::DiscountDisplayMode::Discount;
        data.extraInfoValue = 30;
        return data;
    }

    SwipeOfferView* view = nullptr;
    // Owns the purchase that the page data refers to by raw pointer, so it has to outlive the
    // SetData call and the checks after it.
    std::shared_ptr<configs::OfferPurchaseData> purchase;
};

// In the second case the cash entries add up to 5 + 7 = 12 and the normal energy gives 20. The
// secondary energy is not added to that 20: it stays in the extra list with the item, in the order
// of the rewards.
TEST_F(SwipeOfferViewTest, RewardsSplitIntoCashEnergyAndTheRestAndTheCounterGatesThePurchase) {
    const auto item = ItemStack(configs::StackType::Item, 2, static_cast<korv::ItemId>(0x6401));
    const auto energy = ItemStack::Energy(configs::EnergyType::Normal, 20);
    const auto secondary = ItemStack::Energy(configs::EnergyType::Secondary, 4);
    const struct {
        const char* name;
        std::vector<ItemStack> rewards;
        std::int32_t remain, max;
        std::int32_t cash, energy;  // 0: the view hidden
        std::vector<ItemStack> extra;
        bool purchasable;
        const char* counter;
    } cases[] = {
        {"cash only", {ItemStack::Cash(50)}, 2, 3, 50, 0, {}, true, "Relative 2 3"},
        {"totals summed, the rest listed", {ItemStack::Cash(5), item, energy, ItemStack::Cash(7), secondary}, 1, 1, 12, 20,
         {item, secondary}, true, "Relative 1 1"},
        {"no buys left", {energy}, 0, 3, 0, 20, {}, false, "Relative 0 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetData(Page(c.rewards, c.remain, c.max));
        world.Frames();
        EXPECT_EQ(view->cashView->Owner().ActiveSelf(), c.cash > 0);
        // The amount is compared only for a view expected to be visible, because a hidden one may
        // still hold the stack of an earlier case.
        if (c.cash > 0) {
            EXPECT_EQ(view->cashView->stack().amount, c.cash);
        }
        EXPECT_EQ(view->energyView->Owner().ActiveSelf(), c.energy > 0);
        if (c.energy > 0) {
            EXPECT_EQ(view->energyView->stack().amount, c.energy);
        }
        EXPECT_EQ(view->extraRewardsGroup->ActiveSelf(), !c.extra.empty());
        EXPECT_EQ(Shown(view->extraRewards), c.extra);
        // Compared by address: the pair must hold this very purchase, even with 0 buys remaining,
        // when only its purchasable flag turns false.
        EXPECT_EQ(view->pair->product(), purchase.get()) << "the pair keeps its price either way";
        EXPECT_EQ(view->pair->purchasable(), c.purchasable);
        EXPECT_EQ(Caption(*view->buyCounterText), c.counter);
        EXPECT_TRUE(view->discountView->Owner().ActiveSelf()) << "the badge shows the page's value";
    }
}

// With two styles the index wraps around: 2 gives style 0 (red) again, and 5 gives 5 % 2 = 1
// (blue).
TEST_F(SwipeOfferViewTest, StylesAreTakenCyclically) {
    const struct {
        std::int32_t index;
        engine::math::Color frame;
    } cases[] = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}, {2, {1, 0, 0, 1}}, {5, {0, 0, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SwipeOfferView::Data data = Page({ItemStack::Cash(1)}, 1, 1);
        data.styleIndex = c.index;
        view->SetData(data);
        EXPECT_EQ(view->frame->color.b, c.frame.b);
        EXPECT_EQ(view->frame->color.r, c.frame.r);
    }
}

// The expected scale loses a tenth of the distance from the centre, and that distance stops
// counting at 1: 0.5 gives 0.95, while both 1 and -2 give 0.9. The position is not limited that
// way: it follows 0.5 + progress / 2, so -2 gives -0.5.
TEST_F(SwipeOfferViewTest, ASideCardShrinksAndSlides) {
    const struct {
        float progress, scale, position;
    } cases[] = {{0, 1.0f, 0.5f}, {0.5f, 0.95f, 0.75f}, {1, 0.9f, 1.0f}, {-2, 0.9f, -0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // The call returns the position and sets the card's scale as a side effect, so it has to
        // run before the scale is read.
        EXPECT_FLOAT_EQ(view->UpdateSwipeProperties(c.progress, 0, 3), c.position);
        EXPECT_FLOAT_EQ(view->Owner().localScale.x, c.scale);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
