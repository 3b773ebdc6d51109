#pragma once

#include <vector>

#include "client/kernel/delegate.h"
#include "engine/purchase/purchase.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The purchase state of one store product: created on first use by the global payment system and
// never removed, so it outlives client re-initialisations. Main thread.
class PaymentState {
public:
    enum class State {
        None = 0,
        ClientPending = 1,
        ClientAcknowledged = 2,
        ServerPending = 3,
        Completed = 4,
        Failed = 5,
        ServerFailed = 6,
        Duplicate = 7,
        UnknownPricepointTarget = 8,
    };

    // The store product as of the last store answer about it: its transaction id and receipt are
    // those of the purchase being processed (a transaction redelivered from an earlier run carries
    // its own).
    engine::purchase::Product product;
    State state = State::None;
    // What the server awarded with result 1.
    std::vector<configs::ItemStack> rewards;
    // The store's reason of the last failure.
    engine::purchase::PurchaseFailureReason clientFailReason = engine::purchase::PurchaseFailureReason::Unknown;
    // Raised with the state on every dispatched change.
    MulticastDelegate<PaymentState&> changed;

    // ClientPending, ClientAcknowledged, ServerPending and ServerFailed.
    bool purchaseInProgress() const noexcept { return InProgress(state); }
    static bool InProgress(State state) noexcept;
    // Raises changed.
    void Changed();
    // Failed with the reason user cancelled; the change is dispatched through the global payment
    // system.
    void Cancel();
};

// The state's name ("ServerPending").
const char* NameOf(PaymentState::State state);

}  // namespace tamrows::client
