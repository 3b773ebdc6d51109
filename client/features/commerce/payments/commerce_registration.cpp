#include "client/features/commerce/payments/commerce_registration.h"

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/features/retention/common/retention_services.h"
#include "client/kernel/server_push_notification_handler.h"
#include "shared/framework/core/logger.h"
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
    // The mailbox's web-shop payments complete through the purchase flow; without a payment
    // system (not yet made in this initialisation) nothing is awarded.
    RetentionServices::Current().xsollaPurchase = [](const modules::XsollaWebPaymentMail& mail) {
        PaymentSystem* system = PaymentSystem::Instance();
        if (system == nullptr) {
            korv::Logger::Current().LogWarning("[XSolla] A payment mail arrived before the payment system; nothing awarded");
            return korv::Task<std::vector<configs::ItemStack>>::FromResult(std::vector<configs::ItemStack>());
        }
        return system->XSollaPurchase(mail);
    };
    InstallOfferServices();
    // The admin offers' and the global data's pushes refresh the administrator start-ups.
    ServerPushSeams::Current().updateAdminOffers = [] {
        if (AdminStartupSystem* system = AdminStartupSystem::Instance()) (void)system->UpdateAdminOffers();
    };
    InstallActiveOfferServices();
}

}  // namespace tamrows::client
