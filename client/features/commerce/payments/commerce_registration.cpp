#include "client/features/commerce/payments/commerce_registration.h"

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/kernel/server_push_notification_handler.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The commerce library's reflected types and client systems.
void RegisterCommerceReflection(korv::TypeRegistrar& registrar) {
    RegisterPaymentFlowReflection(registrar);
    RegisterOfferSystemReflection(registrar);
    RegisterAdminStartupReflection(registrar);
    RegisterActiveOfferReflection(registrar);
}

}  // namespace

void RegisterCommerceClientTypes(engine::content::ContentTypes& types) {
    RegisterPurchaseInProgressScreenTypes(types);
    RegisterCommerceLibrary();
}

void RegisterCommerceLibrary() {
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Commerce", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterCommerceReflection);
        return true;
    }();
    (void)registered;
}

void InstallCommerce() {
    InstallOfferServices();
    // The admin offers' and the global data's pushes refresh the administrator start-ups.
    ServerPushSeams::Current().updateAdminOffers = [] {
        if (AdminStartupSystem* system = AdminStartupSystem::Instance()) (void)system->UpdateAdminOffers();
    };
    InstallActiveOfferServices();
}

}  // namespace tamrows::client
