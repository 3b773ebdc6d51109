#include "client/features/commerce/payments/commerce_registration.h"

#include "client/features/commerce/payments/payment_result_screens.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/features/commerce/payments/web_shop.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The commerce library's reflected types and client systems.
void RegisterCommerceReflection(korv::TypeRegistrar& registrar) {
    RegisterPaymentFlowReflection(registrar);
    RegisterWebShopReflection(registrar);
    RegisterPaymentResultReflection(registrar);
}

}  // namespace

void RegisterCommerceClientTypes(engine::content::ContentTypes& types) {
    RegisterPurchaseInProgressScreenTypes(types);
    RegisterWebShopTypes(types);
    RegisterPaymentResultTypes(types);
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

void InstallCommerce() {}

}  // namespace tamrows::client
