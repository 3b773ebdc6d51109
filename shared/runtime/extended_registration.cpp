/*
 * Declares the request base and the config base types through a callback, which
 * RegisterExtendedLibrary hands to the start-up pass together with the library's dependency on
 * "Korv.Core".
 */
#include "shared/runtime/extended_registration.h"

#include "shared/runtime/game_item_base.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"

namespace korv {

void RegisterExtendedTypes(TypeRegistrar& registrar) {
    registrar.Type<RequestBase<void>>("RequestBase", "korv::RequestBase");
    RegisterConfigBaseTypes(registrar);
}

void RegisterExtendedLibrary() {
    ReflectionInitialization::RegisterLibrary("Korv.Extended", {"Korv.Core"}, RegisterExtendedTypes);
}

}  // namespace korv
