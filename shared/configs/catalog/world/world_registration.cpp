#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// Scenes, the cloud grid, obstacles, entities, production, orders, the plane, the trader, the new-player experience, audio and exchange collections.
void RegisterWorldConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    (void)configs;
}

}  // namespace tamrows::configs::detail
