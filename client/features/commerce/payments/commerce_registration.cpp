#include "client/features/commerce/payments/commerce_registration.h"

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/screens/home/common/home_services.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The commerce library's reflected types and client systems.
void RegisterCommerceReflection(korv::TypeRegistrar& registrar) { RegisterPaymentFlowReflection(registrar); }

}  // namespace

void RegisterCommerceClientTypes(engine::content::ContentTypes& types) {
    RegisterPurchaseInProgressScreenTypes(types);
    RegisterPurchaseButtonTypes(types);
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

void InstallCommerce() { HomeServices::Current().bindPurchaseButton = BindPurchaseButton; }

}  // namespace tamrows::client
