// The purchase-in-progress screen opened in the client's window from the packed sample over the
// home, following a payment the store has not answered yet: its header, the wait text and the
// progress marks, the close button still hidden.
#include <gtest/gtest.h>

#include <memory>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/payments/payment_state.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class PurchaseInProgressWindowTest : public testing::ScreenWindowTest {
protected:
    PurchaseInProgressWindowTest() : ScreenWindowTest("purchase-in-progress-window") {}
};

// TAMROWS_PURCHASE_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(PurchaseInProgressWindowTest, TheScreenShowsThePaymentUnderWay) {
    auto payment = std::make_shared<PaymentState>();
    payment->state = PaymentState::State::ClientPending;
    const testing::ScreenCase c{"purchase_in_progress_screen",
                                [payment] {
                                    (void)PurchaseInProgressScreen::Show(payment);
                                    return true;
                                },
                                [] { return TopScreen<PurchaseInProgressScreen>(); },
                                {"Purchase in progress", "Waiting for the store to confirm your payment"}};
    testing::RunScreenCase(c, folder, "TAMROWS_PURCHASE_SCREENSHOTS");
    EXPECT_EQ(payment->changed.size(), 0u) << "the closed screen no longer follows the payment";
}

}  // namespace
}  // namespace tamrows::client
