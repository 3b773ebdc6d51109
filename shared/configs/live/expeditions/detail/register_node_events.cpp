#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"
#include "shared/configs/live/expeditions/node_event_listeners.h"
#include "shared/profile/economy/inventory.h"

namespace tamrows::configs::detail {

// The event types declared at or below the configuration model that node kinds listen to. The
// events of node_events.h are declared by the modules that raise them; each such module registers
// its event types in its own registration, which runs before any configuration loads.
void RegisterNodeEventTypes() {
    NodeEventListeners::RegisterEventType<FuelProductionData>();
    NodeEventListeners::RegisterEventType<Inventory::ItemStackAwarding>();
    NodeEventListeners::RegisterEventType<Inventory::ItemStackSpending>();
}

}  // namespace tamrows::configs::detail
