/*
 * Taps a cash button and counts how often its click action runs, which must happen only once the
 * cash check has let the tap through. The tests steer that check through the player's cash and
 * through the screen hooks for the confirmation and the bank. Where the confirmation matters, its
 * task is completed by the test itself, so the state between the tap and the answer can be
 * examined.
 */
#include "client/widgets/cash_button.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/widgets/tests/support/widget_world.h"

namespace tamrows::client::testing {
namespace {

// A cash button "Canvas/Buy" with its price label; its click actions count.
class CashButtonTest : public WidgetTest {
protected:
    CashButtonTest() {
        engine::core::SceneObject& object = Tappable("Buy");
        button = &object.Add<CashButton>();
        button->amount = &world.gui.Object("Price", &object).Add<LText>();
        clicks_ = button->onClick.AddListener([this] { ++clicks; });
        world.Frames();
    }

    CashButton* button = nullptr;
    int clicks = 0;

private:
    engine::core::Subscription clicks_;
};

TEST_F(CashButtonTest, AFreeButtonShowsFreeAndPassesTheClickAtOnce) {
    // A price of 0 or below is shown through a text key, so the key source is what gets compared;
    // a price of 12 is plain digits and is compared as text.
    for (std::int32_t price : {0, -3}) {
        button->SetCash(price);
        ASSERT_NE(button->amount->text()->keySource(), nullptr);
        EXPECT_EQ(button->amount->text()->keySource()->debugValue(), "Free") << price;
    }
    button->SetCash(0);
    Tap("Canvas/Buy");
    EXPECT_EQ(clicks, 1);
    button->SetCash(12);
    EXPECT_EQ(button->amount->text()->Text(), "12");
}

TEST_F(CashButtonTest, ADoubleTapWhileTheCashCheckIsOpenPassesOnce) {
    // This sets the player's cash, while the button's own SetCash sets the price: 50 covers the 10
    // asked, so the bank plays no part.
    SetCash(50);
    int confirmations = 0;
    // A completion source takes one result, so each confirmation emplaces a new one; the second
    // tap below could not be answered through the first.
    std::optional<korv::TaskCompletionSource<bool>> answer;
    UserGlobal::Screens().cashSpendConfirmEnabled = [] { return true; };
    UserGlobal::Screens().confirmCash = [&](std::int32_t) {
        ++confirmations;
        answer.emplace();
        return answer->GetTask();
    };
    button->SetCash(10);
    Tap("Canvas/Buy", 2);
    EXPECT_EQ(confirmations, 1) << "the second tap is ignored while the first check is open";
    EXPECT_TRUE(button->pending());
    EXPECT_EQ(clicks, 0);
    // The waiting click resumes inside SetResult, so the count is checked without running a frame.
    answer->SetResult(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pending());
    // A refused confirmation passes nothing, and the button takes clicks again.
    Tap("Canvas/Buy");
    EXPECT_EQ(confirmations, 2);
    answer->SetResult(false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pending());
}

TEST_F(CashButtonTest, ShortCashOffersTheBankAndPassesNothingWhenStillShort) {
    SetCash(3);
    int banks = 0;
    // The bank finishes at once and leaves the cash at 3, so the price of 10 still cannot be paid
    // when the check goes on.
    UserGlobal::Screens().showBank = [&](const ISourceTag*) {
        ++banks;
        return korv::Task<void>::Completed();
    };
    button->SetCash(10);
    Tap("Canvas/Buy");
    EXPECT_EQ(banks, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pending());
}

}  // namespace
}  // namespace tamrows::client::testing
