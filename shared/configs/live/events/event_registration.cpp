#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// Ratings, game events, their start-ups, schedulers, scoring, kinds and event economy.
void RegisterEventConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    (void)configs;
}

}  // namespace tamrows::configs::detail
