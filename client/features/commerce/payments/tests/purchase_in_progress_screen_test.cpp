#include "client/features/commerce/payments/purchase_in_progress_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/features/commerce/payments/tests/support/payment_flow_world.h"

namespace tamrows::client::testing {
namespace {

using State = PaymentState::State;

// The world with the in-progress screen open on a payment state of its own.
struct ProgressStage {
    ProgressStage() {
        state->state = State::ClientPending;
        (void)PurchaseInProgressScreen::Show(state);
        w.world.Frames(3);
    }
    bool Open() const { return w.Top() == w.progress; }
    bool CloseButtonShown() const { return w.progress->closeButton.Get()->ActiveSelf(); }
    void Change(State to) {
        state->state = to;
        state->Changed();
        w.world.Frames(3);
    }

    PaymentFlowWorld w;
    std::shared_ptr<PaymentState> state = std::make_shared<PaymentState>();
};

// The screen follows its payment: it stays while the store or the server still works on it and
// closes once the payment ended either way.
TEST(PurchaseInProgressScreen, ClosesWhenThePaymentIsNoLongerPending) {
    struct Case {
        State to;
        bool stays;
    };
    const Case cases[] = {{State::ClientAcknowledged, true}, {State::ServerPending, true}, {State::Completed, false},
                          {State::Duplicate, false},         {State::Failed, false},       {State::ServerFailed, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(NameOf(c.to));
        ProgressStage stage;
        ASSERT_TRUE(stage.Open());
        stage.Change(c.to);
        EXPECT_EQ(stage.Open(), c.stays);
        if (!c.stays) {
            EXPECT_EQ(stage.w.progress->payment, nullptr) << "closing forgets the state";
        }
    }
}

// For its first ten seconds the screen cannot be dismissed: the close button is hidden and a tap
// outside does nothing; then both close it. A payment held back without a change event (no
// recorded pre-check) leaves it open until the player closes it.
TEST(PurchaseInProgressScreen, CanBeClosedOnlyAfterItsTimer) {
    ProgressStage stage;
    stage.state->state = State::UnknownPricepointTarget;  // set without a change, as the flow does
    EXPECT_FALSE(stage.CloseButtonShown());
    EXPECT_FALSE(stage.w.progress->canClose);
    stage.w.Seconds(9.5f);
    stage.w.progress->OutsideClick();
    stage.w.world.Frames(3);
    EXPECT_TRUE(stage.Open()) << "not before 10 s";
    EXPECT_FALSE(stage.CloseButtonShown());
    stage.w.Seconds(1);
    EXPECT_TRUE(stage.w.progress->canClose);
    EXPECT_TRUE(stage.CloseButtonShown());
    stage.w.progress->OutsideClick();
    stage.w.world.Frames(3);
    EXPECT_FALSE(stage.Open());
    stage.state->Changed();
    EXPECT_EQ(stage.state->changed.size(), 0u) << "a closed screen no longer follows the state";
}

// A payment that ended before the screen came up (a pre-check refused at once) closes it at once.
TEST(PurchaseInProgressScreen, AnEndedPaymentClosesTheScreenAtOnce) {
    PaymentFlowWorld w;
    auto state = std::make_shared<PaymentState>();
    state->state = State::Failed;
    (void)PurchaseInProgressScreen::Show(state);
    w.world.Frames(3);
    EXPECT_EQ(w.Top(), w.hud);
}

}  // namespace
}  // namespace tamrows::client::testing
