#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The name pair of a closed event counter: the counted event's name as its module declares it.
#define TAMROWS_EVENT_COUNTER(EVENT, NAME, FULL)                                                     \
    configs                                                                                           \
        .Type<ENodeEventCounter<EVENT>>("ENodeEventCounter<" NAME ">",                               \
                                        "tamrows::configs::ENodeEventCounter<" FULL ">")             \
        .Abstract()

// Obstacle, search and event-driven kinds.
void RegisterExpeditionEventKinds(korv::ConfigTypes& configs) {
    configs.Type<NeedResourcesLogic>("NeedResourcesLogic");
    configs.Type<ENodeClearObstacle>("ENodeClearObstacle");
    configs.Type<ENodeClearObstacleByType>("ENodeClearObstacleByType");
    configs
        .Type<ENodeClearObstacleByType::CountMode>("CountMode", "tamrows::configs::ENodeClearObstacleByType::CountMode")
        .NestedIn<ENodeClearObstacleByType>();
    TAMROWS_EVENT_COUNTER(SceneClearEvent, "SceneClearEvent", "tamrows::SceneClearEvent");
    configs.Type<ENodeClearObstacleEvents>("ENodeClearObstacleEvents");
    configs.Type<ENodeFindInChests>("ENodeFindInChests");
    configs.Type<ENodeFindObjects>("ENodeFindObjects");
    configs
        .Type<ENodeFindObjects::CutsceneSelectionStrategy>(
            "CutsceneSelectionStrategy", "tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy")
        .NestedIn<ENodeFindObjects>();
    configs.Type<ENodeCollection>("ENodeCollection");
    configs
        .Type<ENodeCollection::CollectionChestWrapper>("CollectionChestWrapper",
                                                       "tamrows::configs::ENodeCollection::CollectionChestWrapper")
        .NestedIn<ENodeCollection>();

    configs.Type<PartyCompleteResult>("PartyCompleteResult");
    TAMROWS_EVENT_COUNTER(Inventory::ItemStackAwarding, "Inventory.ItemStackAwarding",
                          "tamrows::Inventory::ItemStackAwarding");
    configs.Type<ENodeAcquireItemFromSource>("ENodeAcquireItemFromSource");
    TAMROWS_EVENT_COUNTER(WatchAdsEvent, "Advertisement.WatchAdsEvent", "tamrows::Advertisement::WatchAdsEvent");
    configs.Type<ENodeAdvertisementWatched>("ENodeAdvertisementWatched");
    TAMROWS_EVENT_COUNTER(AnimalCollectEvent, "AnimalCollectEvent", "tamrows::AnimalCollectEvent");
    configs.Type<ENodeCollectAnimal>("ENodeCollectAnimal");
    TAMROWS_EVENT_COUNTER(DecorAwardCollectEvent, "DecorAwardCollectEvent", "tamrows::DecorAwardCollectEvent");
    configs.Type<ENodeCollectDecorAward>("ENodeCollectDecorAward");
    TAMROWS_EVENT_COUNTER(Order, "Order", "tamrows::Order");
    configs.Type<ENodeCompleteOrder>("ENodeCompleteOrder");
    TAMROWS_EVENT_COUNTER(PartyCompletedEvent, "Relations.PartyCompletedEvent",
                          "tamrows::Relations::PartyCompletedEvent");
    configs.Type<ENodeCompleteParty>("ENodeCompleteParty");
    TAMROWS_EVENT_COUNTER(TraderOrder, "TraderOrder", "tamrows::TraderOrder");
    configs.Type<ENodeCompleteTraderOrder>("ENodeCompleteTraderOrder");
    TAMROWS_EVENT_COUNTER(CraftClothesEvent, "Roleplaying.CraftClothesEvent", "tamrows::Roleplaying::CraftClothesEvent");
    configs.Type<ENodeCraftClothes>("ENodeCraftClothes");
    TAMROWS_EVENT_COUNTER(RecipeCompleteEvent, "RecipeCompleteEvent", "tamrows::RecipeCompleteEvent");
    configs.Type<ENodeFinishRecipes>("ENodeFinishRecipes");
    configs.Type<ENodeChangeClothing>("ENodeChangeClothing");
    configs.Type<ENodeEnergyLevelInTime>("ENodeEnergyLevelInTime");

    configs.Type<ENodeSocialBonus>("ENodeSocialBonus");
    configs.Type<ENodeSpendInTime>("ENodeSpendInTime");
    TAMROWS_EVENT_COUNTER(PurchasePatternEvent, "Roleplaying.PurchasePatternEvent",
                          "tamrows::Roleplaying::PurchasePatternEvent");
    configs.Type<ENodePurchaseClothesPattern>("ENodePurchaseClothesPattern");
    TAMROWS_EVENT_COUNTER(DecorRechargeEvent, "DecorRechargeEvent", "tamrows::DecorRechargeEvent");
    configs.Type<ENodeRechargeDecor>("ENodeRechargeDecor");
    TAMROWS_EVENT_COUNTER(FuelProductionData, "FuelProductionData", "tamrows::configs::FuelProductionData");
    configs.Type<ENodeStartFuelProduction>("ENodeStartFuelProduction");
    TAMROWS_EVENT_COUNTER(RecipeStartEvent, "RecipeStartEvent", "tamrows::RecipeStartEvent");
    configs.Type<ENodeStartRecipes>("ENodeStartRecipes");
}

#undef TAMROWS_EVENT_COUNTER

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAcquireItemFromSource)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAdvertisementWatched)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeChangeClothing)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacle)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleByType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleByType::CountMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeClearObstacleEvents)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollectAnimal)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollectDecorAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCollection::CollectionChestWrapper)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteParty)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCompleteTraderOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCraftClothes)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeEnergyLevelInTime)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindInChests)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindObjects)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFinishRecipes)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePurchaseClothesPattern)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRechargeDecor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSocialBonus)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSpendInTime)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeStartFuelProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeStartRecipes)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NeedResourcesLogic)
