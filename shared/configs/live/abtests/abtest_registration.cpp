#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// A/B tests, their actions and test kinds.
void RegisterAbTestConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    (void)configs;
}

}  // namespace tamrows::configs::detail
