/*
 * Registers the node kinds that advance on module events, together with a few time, clothing and
 * bonus kinds, under the names the configuration uses for them. Each event has its own instance of
 * the counter template, a distinct class, so it is registered separately and ahead of the kind
 * built on it. The order of the calls therefore matters, and a new counted kind needs its counter
 * line first. The node kinds also have a matching instance line at the end, which makes the
 * description their header only declares extern.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The kinds that count module events, each after its closed counter.
void RegisterExpeditionEventCountedKinds(korv::ConfigTypes& configs) {
    // A plain config type, not a node kind, registered ahead of the party kind further down.
    configs.Type<PartyCompleteResult>("PartyCompleteResult");
    // The macro joins its string arguments into the registered names, here
    // "ENodeEventCounter<Inventory.ItemStackAwarding>" and
    // "tamrows::configs::ENodeEventCounter<tamrows::Inventory::ItemStackAwarding>". Both must be
    // string literals, since they are pasted together at compile time. The counter is marked
    // abstract, so it serves as a base and the concrete kind follows it.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, Inventory::ItemStackAwarding, "Inventory.ItemStackAwarding",
                                     "tamrows::Inventory::ItemStackAwarding");
    configs.Type<ENodeAcquireItemFromSource>("ENodeAcquireItemFromSource");
    // The C++ type is written without its module, while the strings carry the Advertisement
    // prefix. The compiler does not compare the two, so a misspelt string would still build and
    // register the counter under the wrong name.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, WatchAdsEvent, "Advertisement.WatchAdsEvent",
                                     "tamrows::Advertisement::WatchAdsEvent");
    configs.Type<ENodeAdvertisementWatched>("ENodeAdvertisementWatched");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, AnimalCollectEvent, "AnimalCollectEvent",
                                     "tamrows::AnimalCollectEvent");
    configs.Type<ENodeCollectAnimal>("ENodeCollectAnimal");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, DecorAwardCollectEvent, "DecorAwardCollectEvent",
                                     "tamrows::DecorAwardCollectEvent");
    configs.Type<ENodeCollectDecorAward>("ENodeCollectDecorAward");
    // An order type itself is the counted type here, and the trader's order below has a counter of
    // its own, so the two are registered as separate bases.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, Order, "Order", "tamrows::Order");
    configs.Type<ENodeCompleteOrder>("ENodeCompleteOrder");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, PartyCompletedEvent, "Relations.PartyCompletedEvent",
                                     "tamrows::Relations::PartyCompletedEvent");
    configs.Type<ENodeCompleteParty>("ENodeCompleteParty");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, TraderOrder, "TraderOrder", "tamrows::TraderOrder");
    configs.Type<ENodeCompleteTraderOrder>("ENodeCompleteTraderOrder");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, CraftClothesEvent, "Roleplaying.CraftClothesEvent",
                                     "tamrows::Roleplaying::CraftClothesEvent");
    configs.Type<ENodeCraftClothes>("ENodeCraftClothes");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, RecipeCompleteEvent, "RecipeCompleteEvent",
                                     "tamrows::RecipeCompleteEvent");
    configs.Type<ENodeFinishRecipes>("ENodeFinishRecipes");
    // This kind and the next three are registered without a counter line of their own in front of
    // them.
    configs.Type<ENodeChangeClothing>("ENodeChangeClothing");
    configs.Type<ENodeEnergyLevelInTime>("ENodeEnergyLevelInTime");

    configs.Type<ENodeSocialBonus>("ENodeSocialBonus");
    configs.Type<ENodeSpendInTime>("ENodeSpendInTime");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, PurchasePatternEvent, "Roleplaying.PurchasePatternEvent",
                                     "tamrows::Roleplaying::PurchasePatternEvent");
    configs.Type<ENodePurchaseClothesPattern>("ENodePurchaseClothesPattern");
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, DecorRechargeEvent, "DecorRechargeEvent",
                                     "tamrows::DecorRechargeEvent");
    configs.Type<ENodeRechargeDecor>("ENodeRechargeDecor");
    // The counted type lives in the configs namespace, so its full name has the extra configs part
    // that the event types around it lack.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, FuelProductionData, "FuelProductionData",
                                     "tamrows::configs::FuelProductionData");
    configs.Type<ENodeStartFuelProduction>("ENodeStartFuelProduction");
    // Starting a recipe and completing one are different event types, so this counter is separate
    // from the one registered for RecipeCompleteEvent above.
    TAMROWS_EXPEDITION_EVENT_COUNTER(configs, RecipeStartEvent, "RecipeStartEvent",
                                     "tamrows::RecipeStartEvent");
    configs.Type<ENodeStartRecipes>("ENodeStartRecipes");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAcquireItemFromSource)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAdvertisementWatched)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeChangeClothing)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollectAnimal)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollectDecorAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteParty)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteTraderOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCraftClothes)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeEnergyLevelInTime)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFinishRecipes)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePurchaseClothesPattern)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRechargeDecor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSocialBonus)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSpendInTime)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeStartFuelProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeStartRecipes)
