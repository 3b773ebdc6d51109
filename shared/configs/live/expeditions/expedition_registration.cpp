#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// Expeditions and their node kinds.
void RegisterExpeditionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    (void)configs;
}

}  // namespace tamrows::configs::detail
