// The purchase results opened in the client's window from the packed sample over the home: the
// purchase-complete screen with what a cash pack gave, and the reject screen of a failed purchase
// with its support button.
#include <gtest/gtest.h>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/payments/payment_result_screens.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class PaymentResultWindowTest : public testing::ScreenWindowTest {
protected:
    PaymentResultWindowTest() : ScreenWindowTest("payment-result-window") {}
};

// TAMROWS_PAYMENT_RESULT_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_F(PaymentResultWindowTest, TheCompleteScreenListsTheRewards) {
    const testing::ScreenCase c{"payment_complete_screen",
                                [] {
                                    (void)PaymentComplete::Show({}, {configs::ItemStack::Cash(10), configs::ItemStack::Money(250)}, false);
                                    return true;
                                },
                                [] { return TopScreen<PaymentComplete>(); },
                                {"Thank you for your purchase!", "You got:", "Great"}};
    testing::RunScreenCase(c, folder, "TAMROWS_PAYMENT_RESULT_SCREENSHOTS");
}

TEST_F(PaymentResultWindowTest, TheRejectScreenOffersSupportForAFailure) {
    const testing::ScreenCase c{"payment_reject_screen",
                                [] {
                                    (void)PaymentRejectScreen::Show(false);
                                    return true;
                                },
                                [] { return TopScreen<PaymentRejectScreen>(); },
                                {"Purchase failed", "Tap the button to ask for help", "Support"}};
    testing::RunScreenCase(c, folder, "TAMROWS_PAYMENT_RESULT_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
