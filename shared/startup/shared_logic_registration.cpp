/*
 * Hands the game's libraries to the reflection start-up pass. The two supporting libraries
 * register first, then the game's own, whose types are grouped by area in one callback that fills
 * the registrar. ReflectionInitialization::Initialize has to follow before the types are looked
 * up.
 */
#include "shared/startup/shared_logic_registration.h"

#include "shared/configs/catalog/core/config_registration.h"
#include "shared/configs/catalog/registration.h"
#include "shared/configs/itemsmap/registration.h"
#include "shared/runtime/extended_registration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/localization/localization_registration.h"
#include "shared/modules/registration.h"
#include "shared/cheats/cheat_award.h"
#include "shared/economy/registration.h"
#include "shared/profile/registration.h"

namespace tamrows {

void RegisterSharedLogic() {
    korv::RegisterExtendedLibrary();
    korv::localization::RegisterLocalization();
    // The braces name the libraries this one builds on; the extended and localization ones come
    // from the two calls above.
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.Shared", {"Korv.Core", "Korv.Extended", "Korv.Localization"},
                                                    [](korv::TypeRegistrar& registrar) {
                                                        RegisterProfileTypes(registrar);
                                                        configs::RegisterCatalogTypes(registrar);
                                                        RegisterEconomyTypes(registrar);
                                                        configs::RegisterItemsMapTypes(registrar);
                                                        configs::RegisterConfigTypes(registrar);
                                                        RegisterCheatEconomyTypes(registrar);
                                                        // A module left out of this call is unknown to the
                                                        // server, which deletes stored modules with
                                                        // unregistered names.
                                                        modules::RegisterModuleTypes(registrar);
                                                    });
}

}  // namespace tamrows
