/*
 * Registers the types the configuration model's tests need and then runs the reflection
 * initialisation, at most once per process however many fixtures ask for it.
 */
#include "shared/configs/catalog/world/tests/support/config_model_test.h"

#include "shared/configs/catalog/core/config_registration.h"
#include "shared/configs/catalog/registration.h"
// The catalog tests' loaded-configuration helper, built into the configuration model's tests too.
#include "shared/configs/catalog/tests/support/loaded_configs.cpp"
#include "shared/configs/itemsmap/registration.h"
#include "shared/runtime/extended_registration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/localization/localization_registration.h"
#include "shared/economy/registration.h"
#include "shared/profile/registration.h"
#include "shared/profile/scenes.h"

namespace tamrows::configs::testing {

void RegisterConfigModelOnce() {
    // A function-local static runs its initialiser on the first call only, and concurrent first
    // callers wait for it to finish. If the lambda throws, the static stays uninitialised and the
    // next call starts again from the top.
    static const bool registered = [] {
        korv::RegisterExtendedLibrary();
        korv::localization::RegisterLocalization();
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Shared", {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                        [](korv::TypeRegistrar& registrar) {
                                                            RegisterProfileTypes(registrar);
                                                            RegisterCatalogTypes(registrar);
                                                            RegisterEconomyTypes(registrar);
                                                            RegisterItemsMapTypes(registrar);
                                                            RegisterConfigTypes(registrar);
                                                            // The scenes module sits above the config model;
                                                            // its stand-in takes the name.
                                                            registrar.Type<tamrows::Scenes>("Scenes", "tamrows::Scenes");
                                                            korv::Serialization::RegisterType<tamrows::Scenes>();
                                                        });
        // Comes last, once the libraries and the type callback have been handed over.
        korv::ReflectionInitialization::Initialize();
        // The value carries no information. It gives the static something to hold, and the cast to
        // void below avoids an unused-variable warning.
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::configs::testing
