#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// The name pair of a closed event counter: the counted event's name as its module declares it.
#define TAMROWS_EVENT_COUNTER(EVENT, NAME, FULL)                                                     \
    configs                                                                                           \
        .Type<ENodeEventCounter<EVENT>>("ENodeEventCounter<" NAME ">",                               \
                                        "tamrows::configs::ENodeEventCounter<" FULL ">")             \
        .Abstract()

// Obstacle, search and event-driven kinds.
void RegisterExpeditionEventKinds(korv::ConfigTypes& configs) {
    configs.Type<NeedResourcesLogic>("NeedResourcesLogic", "tamrows::configs::NeedResourcesLogic");
    configs.Type<ENodeClearObstacle>("ENodeClearObstacle", "tamrows::configs::ENodeClearObstacle");
    configs.Type<ENodeClearObstacleByType>("ENodeClearObstacleByType", "tamrows::configs::ENodeClearObstacleByType");
    configs
        .Type<ENodeClearObstacleByType::CountMode>("CountMode", "tamrows::configs::ENodeClearObstacleByType::CountMode")
        .NestedIn<ENodeClearObstacleByType>();
    TAMROWS_EVENT_COUNTER(SceneClearEvent, "SceneClearEvent", "tamrows::SceneClearEvent");
    configs.Type<ENodeClearObstacleEvents>("ENodeClearObstacleEvents", "tamrows::configs::ENodeClearObstacleEvents");
    configs.Type<ENodeFindInChests>("ENodeFindInChests", "tamrows::configs::ENodeFindInChests");
    configs.Type<ENodeFindObjects>("ENodeFindObjects", "tamrows::configs::ENodeFindObjects");
    configs
        .Type<ENodeFindObjects::CutsceneSelectionStrategy>(
            "CutsceneSelectionStrategy", "tamrows::configs::ENodeFindObjects::CutsceneSelectionStrategy")
        .NestedIn<ENodeFindObjects>();
    configs.Type<ENodeCollection>("ENodeCollection", "tamrows::configs::ENodeCollection");
    configs
        .Type<ENodeCollection::CollectionChestWrapper>("CollectionChestWrapper",
                                                       "tamrows::configs::ENodeCollection::CollectionChestWrapper")
        .NestedIn<ENodeCollection>();

    configs.Type<PartyCompleteResult>("PartyCompleteResult", "tamrows::configs::PartyCompleteResult");
    TAMROWS_EVENT_COUNTER(Inventory::ItemStackAwarding, "Inventory.ItemStackAwarding",
                          "tamrows::Inventory::ItemStackAwarding");
    configs.Type<ENodeAcquireItemFromSource>("ENodeAcquireItemFromSource",
                                             "tamrows::configs::ENodeAcquireItemFromSource");
    TAMROWS_EVENT_COUNTER(WatchAdsEvent, "Advertisement.WatchAdsEvent", "tamrows::Advertisement::WatchAdsEvent");
    configs.Type<ENodeAdvertisementWatched>("ENodeAdvertisementWatched", "tamrows::configs::ENodeAdvertisementWatched");
    TAMROWS_EVENT_COUNTER(AnimalCollectEvent, "AnimalCollectEvent", "tamrows::AnimalCollectEvent");
    configs.Type<ENodeCollectAnimal>("ENodeCollectAnimal", "tamrows::configs::ENodeCollectAnimal");
    TAMROWS_EVENT_COUNTER(DecorAwardCollectEvent, "DecorAwardCollectEvent", "tamrows::DecorAwardCollectEvent");
    configs.Type<ENodeCollectDecorAward>("ENodeCollectDecorAward", "tamrows::configs::ENodeCollectDecorAward");
    TAMROWS_EVENT_COUNTER(Order, "Order", "tamrows::Order");
    configs.Type<ENodeCompleteOrder>("ENodeCompleteOrder", "tamrows::configs::ENodeCompleteOrder");
    TAMROWS_EVENT_COUNTER(PartyCompletedEvent, "Relations.PartyCompletedEvent",
                          "tamrows::Relations::PartyCompletedEvent");
    configs.Type<ENodeCompleteParty>("ENodeCompleteParty", "tamrows::configs::ENodeCompleteParty");
    TAMROWS_EVENT_COUNTER(TraderOrder, "TraderOrder", "tamrows::TraderOrder");
    configs.Type<ENodeCompleteTraderOrder>("ENodeCompleteTraderOrder", "tamrows::configs::ENodeCompleteTraderOrder");
    TAMROWS_EVENT_COUNTER(CraftClothesEvent, "Roleplaying.CraftClothesEvent", "tamrows::Roleplaying::CraftClothesEvent");
    configs.Type<ENodeCraftClothes>("ENodeCraftClothes", "tamrows::configs::ENodeCraftClothes");
    TAMROWS_EVENT_COUNTER(RecipeCompleteEvent, "RecipeCompleteEvent", "tamrows::RecipeCompleteEvent");
    configs.Type<ENodeFinishRecipes>("ENodeFinishRecipes", "tamrows::configs::ENodeFinishRecipes");
    configs.Type<ENodeChangeClothing>("ENodeChangeClothing", "tamrows::configs::ENodeChangeClothing");
    configs.Type<ENodeEnergyLevelInTime>("ENodeEnergyLevelInTime", "tamrows::configs::ENodeEnergyLevelInTime");

    configs.Type<ENodeSocialBonus>("ENodeSocialBonus", "tamrows::configs::ENodeSocialBonus");
    configs.Type<ENodeSpendInTime>("ENodeSpendInTime", "tamrows::configs::ENodeSpendInTime");
    TAMROWS_EVENT_COUNTER(PurchasePatternEvent, "Roleplaying.PurchasePatternEvent",
                          "tamrows::Roleplaying::PurchasePatternEvent");
    configs.Type<ENodePurchaseClothesPattern>("ENodePurchaseClothesPattern",
                                              "tamrows::configs::ENodePurchaseClothesPattern");
    TAMROWS_EVENT_COUNTER(DecorRechargeEvent, "DecorRechargeEvent", "tamrows::DecorRechargeEvent");
    configs.Type<ENodeRechargeDecor>("ENodeRechargeDecor", "tamrows::configs::ENodeRechargeDecor");
    TAMROWS_EVENT_COUNTER(FuelProductionData, "FuelProductionData", "tamrows::configs::FuelProductionData");
    configs.Type<ENodeStartFuelProduction>("ENodeStartFuelProduction", "tamrows::configs::ENodeStartFuelProduction");
    TAMROWS_EVENT_COUNTER(RecipeStartEvent, "RecipeStartEvent", "tamrows::RecipeStartEvent");
    configs.Type<ENodeStartRecipes>("ENodeStartRecipes", "tamrows::configs::ENodeStartRecipes");
}

#undef TAMROWS_EVENT_COUNTER

}  // namespace tamrows::configs::detail
