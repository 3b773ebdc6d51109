/*
 * Runs the registration of each configuration area in a fixed sequence, passing the same registrar
 * through, so a new area needs its own call here.
 */
#include "shared/configs/catalog/core/config_registration.h"

#include "shared/configs/catalog/core/detail/area_registration.h"

namespace tamrows::configs {

void RegisterConfigTypes(korv::TypeRegistrar& registrar) {
    detail::RegisterCoreConfigs(registrar);
    detail::RegisterWorldConfigs(registrar);
    detail::RegisterProgressionConfigs(registrar);
    detail::RegisterExpeditionConfigs(registrar);
    detail::RegisterAbTestConfigs(registrar);
    detail::RegisterEventConfigs(registrar);
    detail::RegisterOfferConfigs(registrar);
}

}  // namespace tamrows::configs
