#include "shared/profile/registration.h"

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/cheat.h"
#include "shared/profile/rng.h"
#include "shared/profile/status_registration.h"
#include "shared/profile/system_manager.h"

namespace tamrows {

void RegisterProfileTypes(korv::TypeRegistrar& registrar) {
    // Modules are read and written by run-time type when the profile loads and saves them.
    registrar.Type<RNG>("RNG", "tamrows::RNG");
    korv::Serialization::RegisterType<RNG>();
    RegisterStatusTypes(registrar);
    // The system manager hooks the creation of every system to the initialisation event.
    registrar.Type<SystemManager>("SystemManager", "tamrows::SystemManager")
        .Marker(korv::InitializeTypeAttribute{})
        .StaticInitializer(&SystemManager::Start);
    // Only where the entry point allowed cheats.
    RegisterCheatTypes(registrar);
}

void RegisterProfileLibrary() {
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.Shared", {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                    RegisterProfileTypes);
}

}  // namespace tamrows
