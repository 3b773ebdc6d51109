/*
 * Connects service slots to the flash offer, package and energy bank screens, so that code which
 * runs out of something can open them without including them.
 */
#include "client/features/commerce/payments/shortage_offer_installation.h"

#include <memory>

#include "client/features/commerce/bank/energy_bank_screen.h"
#include "client/features/commerce/offer_screens/flash_offer_screen.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/purchase_package_screen.h"
#include "client/widgets/widget_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

void InstallShortageOfferServices() {
    CommerceServices& commerce = CommerceServices::Current();
    commerce.tryShowFlashOfferScreen = &FlashOfferScreen::TryShowFlashOfferScreen;
    // The three package slots differ in what they give back: energy returns a task for the close
    // without saying whether a pack was bought, money drops the promise, and dynamite goes through
    // Result, so its caller learns true or false.
    commerce.purchaseEnergy = [](configs::EnergyType type) { return PurchasePackageScreen::PurchaseEnergy(type).CloseTask(); };

    WidgetServices::Current().purchaseMoney = [] { (void)PurchasePackageScreen::PurchaseMoney(); };

    WorldObjectServices& world = WorldObjectServices::Current();
    world.purchaseDynamite = [] { return PurchasePackageScreen::Result(PurchasePackageScreen::PurchaseDynamite()); };
    world.showEnergySourceOffers = [](configs::EnergyType type) { (void)EnergyBankScreen::ShowEnergySourceOffers(type); };
    world.tryShowFlashOffer = [](const std::shared_ptr<configs::OfferPurchaseData>& purchase) {
        return FlashOfferScreen::TryShowFlashOfferScreen(purchase, configs::DiscountDisplayMode::Value, true);
    };
}

}  // namespace tamrows::client
