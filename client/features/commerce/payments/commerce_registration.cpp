#include "client/features/commerce/payments/commerce_registration.h"

#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The commerce library's reflected types and client systems.
void RegisterCommerceReflection(korv::TypeRegistrar& registrar) { (void)registrar; }

}  // namespace

void RegisterCommerceClientTypes(engine::content::ContentTypes& types) {
    (void)types;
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
