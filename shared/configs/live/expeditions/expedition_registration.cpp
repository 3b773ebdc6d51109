/*
 * Registers the expedition configuration types, passing one ConfigTypes object through each group
 * of node kinds in turn. The last steps work without that object: they register the node event
 * types, install the handler for expedition item stacks and add GameDataCache as a system, using
 * the registrar directly.
 */
#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"
#include "shared/configs/live/expeditions/expedition_item_stacks.h"
#include "shared/configs/live/expeditions/game_data_cache.h"
#include "shared/runtime/config_types.h"
#include "shared/profile/system_registration.h"

namespace tamrows::configs::detail {

// Expeditions and their node kinds.
void RegisterExpeditionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    RegisterExpeditionGraph(configs);
    RegisterExpeditionFamilies(configs);
    RegisterExpeditionEventKinds(configs);
    RegisterExpeditionWorkKinds(configs);
    RegisterExpeditionPlaceKinds(configs);
    RegisterExpeditionEventsAndMinigames(registrar, configs);
    RegisterNodeEventTypes();
    ExpeditionItemStackHandler::Install();
    RegisterSystem<GameDataCache>(registrar, "GameDataCache", "tamrows::configs::GameDataCache");
}

}  // namespace tamrows::configs::detail
