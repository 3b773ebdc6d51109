#pragma once

#include <memory>

#include "client/features/commerce/offers/offer_system.h"

namespace tamrows::client {

// The direct way of an offer to the automatic-popup queue. Until popup rationing is built every
// showing goes straight to the queue, main-screen only and not at its head.
class PopupNoiseSystem {
public:
    // Offers the client offer for display; `lastChance` marks a last-chance showing.
    static void TryShowDirectly(const std::shared_ptr<OfferSystem::ActiveOffer>& offer, bool lastChance);
};

}  // namespace tamrows::client
