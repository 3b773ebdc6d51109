#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/live/events/detail/event_registration_parts.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// Ratings, game events, their start-ups, schedulers, scoring, kinds and event economy. Bases are
// declared before the classes deriving from them.
void RegisterEventConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    RegisterEventDefinition(configs);
    RegisterStartups(configs);
    RegisterRatings(configs);
    RegisterScoring(configs);
    RegisterChainAndDrops(configs);
    RegisterEventKinds(configs);
    RegisterEventEconomy(configs);
}

}  // namespace tamrows::configs::detail
