#include "shared/modules/registration.h"

#include "shared/modules/commerce/commerce_registration.h"
#include "shared/modules/home/scenes_registration.h"

namespace tamrows::modules {

void RegisterModuleTypes(korv::TypeRegistrar& registrar) {
    RegisterScenesTypes(registrar);
    RegisterCommerceTypes(registrar);
}

}  // namespace tamrows::modules
