#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"
#include "shared/configs/live/expeditions/node_event_listeners.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs::detail {

// The event types declared at or below the configuration model that node kinds listen to, and
// those node_events.h declares for the counters that read their fields. The other events of
// node_events.h are declared by the modules that raise them; each such module registers its event
// types in its own registration, which runs before any configuration loads.
void RegisterNodeEventTypes() {
    NodeEventListeners::RegisterEventType<FuelProductionData>();
    NodeEventListeners::RegisterEventType<Inventory::ItemStackAwarding>();
    NodeEventListeners::RegisterEventType<Inventory::ItemStackSpending>();
    NodeEventListeners::RegisterEventType<SceneClearEvent>();
    NodeEventListeners::RegisterEventType<AnimalCollectEvent>();
    NodeEventListeners::RegisterEventType<DecorAwardCollectEvent>();
    NodeEventListeners::RegisterEventType<RecipeCompleteEvent>();
    NodeEventListeners::RegisterEventType<ClothesChangedEvent>();
    NodeEventListeners::RegisterEventType<PartyCompletedEvent>();
    NodeEventListeners::RegisterEventType<CraftClothesEvent>();
    NodeEventListeners::RegisterEventType<WatchAdsEvent>();
    NodeEventListeners::RegisterEventType<PurchasePatternEvent>();
    NodeEventListeners::RegisterEventType<DecorRechargeEvent>();
    NodeEventListeners::RegisterEventType<RecipeStartEvent>();
    NodeEventListeners::RegisterEventType<Order>();
    NodeEventListeners::RegisterEventType<TraderOrder>();
    NodeEventListeners::RegisterEventType<OfferPurchaseEvent>();
}

}  // namespace tamrows::configs::detail
