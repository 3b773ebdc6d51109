/*
 * Registers this library by name, together with the library name Korv.Core, and passes
 * RegisterExtendedTypes as the callback that adds the request type and the config base types.
 */
#include "shared/framework/extended/extended_registration.h"

#include "shared/framework/extended/game_item_base.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/request_base.h"

namespace korv {

void RegisterExtendedTypes(TypeRegistrar& registrar) {
    registrar.Type<RequestBase<void>>("RequestBase", "korv::RequestBase");
    RegisterConfigBaseTypes(registrar);
}

void RegisterExtendedLibrary() {
    ReflectionInitialization::RegisterLibrary("Korv.Extended", {"Korv.Core"}, RegisterExtendedTypes);
}

}  // namespace korv
