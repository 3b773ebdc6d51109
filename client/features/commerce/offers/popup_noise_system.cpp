#include "client/features/commerce/offers/popup_noise_system.h"

#include "client/features/commerce/offers/active_offer.h"
#include "client/gui/core/auto_screens.h"

namespace tamrows::client {

void PopupNoiseSystem::TryShowDirectly(const std::shared_ptr<OfferSystem::ActiveOffer>& offer, bool /*lastChance*/) {
    if (offer != nullptr) AutoScreens::ShowLater(offer, true, false);
}

}  // namespace tamrows::client
