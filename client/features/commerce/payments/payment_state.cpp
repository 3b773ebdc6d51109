/*
 * Classifies, cancels and names the states of a purchase. The state only raises its own event in
 * Changed; a cancel hands the change to the global payment system to dispatch.
 */
#include "client/features/commerce/payments/payment_state.h"

#include "client/features/commerce/payments/global_payment_system.h"

namespace tamrows::client {

bool PaymentState::InProgress(State state) noexcept {
    // ServerFailed counts as running, so PaymentSystem::GetStatus answers InProgress for it and no
    // second purchase starts. Failed does not count.
    return state == State::ClientPending || state == State::ClientAcknowledged || state == State::ServerPending ||
           state == State::ServerFailed;
}

void PaymentState::Changed() { changed(*this); }

void PaymentState::Cancel() {
    // State and reason are both set before the dispatch, so a listener never sees one without the
    // other.
    state = State::Failed;
    clientFailReason = engine::purchase::PurchaseFailureReason::UserCancelled;
    GlobalPaymentSystem::Instance().DispatchChanged(*this);
}

const char* NameOf(PaymentState::State state) {
    switch (state) {
        case PaymentState::State::None: return "None";
        case PaymentState::State::ClientPending: return "ClientPending";
        case PaymentState::State::ClientAcknowledged: return "ClientAcknowledged";
        case PaymentState::State::ServerPending: return "ServerPending";
        case PaymentState::State::Completed: return "Completed";
        case PaymentState::State::Failed: return "Failed";
        case PaymentState::State::ServerFailed: return "ServerFailed";
        case PaymentState::State::Duplicate: return "Duplicate";
        case PaymentState::State::UnknownPricepointTarget: return "UnknownPricepointTarget";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return "Unknown";
}

}  // namespace tamrows::client
