#pragma once

namespace tamrows::client {

// Fills the slots of the shortage moments with the flash offer screen and the package screen:
// CommerceServices::tryShowFlashOfferScreen and purchaseEnergy, WidgetServices::purchaseMoney,
// WorldObjectServices::purchaseDynamite, showEnergySourceOffers and tryShowFlashOffer (a chest's
// flash offer: Value mode, shown whatever the time since the last payment). Called by
// InstallCommerce.
void InstallShortageOfferServices();

}  // namespace tamrows::client
