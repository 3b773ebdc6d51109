#pragma once

#include <cstdint>
#include <memory>

#include "shared/configs/live/offers/offer_base.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// What an offer screen's interaction with its offer brought: whether the server took it, and
// its rewards response (null after a refusal).
struct OfferInteraction {
    bool ok = false;
    std::shared_ptr<Inventory::RewardsResponse> response;
};

// Sends Offers.InteractWithOffer for the offer with `p` (a rung or step, 0 where the offer takes
// none) and awaits it; a refusal or a lost request is logged and answered with ok false. The
// caller holds the screen lock around it. Main thread.
korv::Task<OfferInteraction> InteractWithOfferLogged(std::shared_ptr<configs::OfferBase> offer, std::int32_t p = 0);

}  // namespace tamrows::client
