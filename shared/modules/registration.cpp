#include "shared/modules/registration.h"

#include "shared/modules/expeditions/expedition_registration.h"
#include "shared/modules/home/scenes_registration.h"

namespace tamrows::modules {

void RegisterModuleTypes(korv::TypeRegistrar& registrar) {
    RegisterScenesTypes(registrar);
    RegisterExpeditionTypes(registrar);
}

}  // namespace tamrows::modules
