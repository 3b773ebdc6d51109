#include "shared/profile/registration.h"

#include "shared/framework/extended/reflection_initialization.h"
#include "shared/profile/rng.h"

namespace tamrows {

void RegisterProfileTypes(korv::TypeRegistrar& registrar) { registrar.Type<RNG>("RNG", "tamrows::RNG"); }

void RegisterProfileLibrary() {
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.Shared", {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                    RegisterProfileTypes);
}

}  // namespace tamrows
