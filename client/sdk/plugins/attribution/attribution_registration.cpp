/*
 * Hands the reflection start-up a callback that registers the attribution client system, filed
 * under the library's own name with its two dependencies.
 */
#include "client/sdk/plugins/attribution/attribution_registration.h"

#include "client/sdk/plugins/attribution/external_analytics.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {
namespace {
void RegisterAttributionSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<ExternalAnalytics>(registrar, "ExternalAnalytics", "tamrows::client::ExternalAnalytics");
}
}  // namespace

void RegisterAttributionSystems() {
    // The function-local static runs its initialiser only once, so a repeated call does not
    // register the library again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Attribution", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterAttributionSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
