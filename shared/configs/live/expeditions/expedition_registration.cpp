#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/shared_localization_utils.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

constexpr const char* kLibrary = "Tamrows.Shared";

// The name pair of a closed event counter: the counted event's name as its module declares it.
#define TAMROWS_EVENT_COUNTER(EVENT, NAME, FULL)                                                     \
    configs                                                                                           \
        .Type<ENodeEventCounter<EVENT>>("ENodeEventCounter<" NAME ">",                               \
                                        "tamrows::configs::ENodeEventCounter<" FULL ">")             \
        .Abstract()

// The expedition container, the node base and their value types.
void RegisterGraph(korv::ConfigTypes& configs) {
    configs.Type<ExpeditionAccessibility>("ExpeditionAccessibility", "tamrows::configs::ExpeditionAccessibility");
    configs.Type<ExpeditionNodeTags>("ExpeditionNodeTags", "tamrows::configs::ExpeditionNodeTags");
    configs.Type<NodeState>("NodeState", "tamrows::configs::NodeState");
    configs.Type<NodeStateFlags>("NodeStateFlags", "tamrows::configs::NodeStateFlags");
    configs.Type<HighlightType>("HighlightType", "tamrows::configs::HighlightType");
    configs.Type<ExpeditionItem>("ExpeditionItem", "tamrows::configs::ExpeditionItem");
    configs.Type<ExpeditionNode>("ExpeditionNode", "tamrows::configs::ExpeditionNode").Abstract();
    configs.Type<ExpeditionNode::EditorColor>("EditorColor", "tamrows::configs::ExpeditionNode::EditorColor")
        .NestedIn<ExpeditionNode>();
    configs.Type<ExpeditionItemConversion>("ExpeditionItemConversion", "tamrows::configs::ExpeditionItemConversion");
    configs
        .Type<GameItemContainer<ExpeditionNode>>("GameItemContainer<ExpeditionNode>",
                                                 "tamrows::configs::GameItemContainer<tamrows::configs::ExpeditionNode>")
        .Abstract();
    configs.Type<ExpeditionData>("ExpeditionData", "tamrows::configs::ExpeditionData");
}

// The abstract node families.
void RegisterFamilies(korv::ConfigTypes& configs) {
    configs.Type<ENodeCondition>("ENodeCondition", "tamrows::configs::ENodeCondition").Abstract();
    configs.Type<ENodeServerSideLogic>("ENodeServerSideLogic", "tamrows::configs::ENodeServerSideLogic").Abstract();
    configs.Type<ENodeAbstractTimedServerLogic>("ENodeAbstractTimedServerLogic",
                                                "tamrows::configs::ENodeAbstractTimedServerLogic")
        .Abstract();
    configs.Type<ENodeWrapper>("ENodeWrapper", "tamrows::configs::ENodeWrapper");
    configs.Type<EntityAttractorSettings>("EntityAttractorSettings", "tamrows::configs::EntityAttractorSettings");
    configs.Type<ENodeWithEntity>("ENodeWithEntity", "tamrows::configs::ENodeWithEntity").Abstract();
    configs.Type<ENodeAttachedEntity>("ENodeAttachedEntity", "tamrows::configs::ENodeAttachedEntity").Abstract();
    configs.Type<ENodeAbstractProduction>("ENodeAbstractProduction", "tamrows::configs::ENodeAbstractProduction")
        .Abstract();
    configs.Type<ENodeABTest>("ENodeABTest", "tamrows::configs::ENodeABTest");
    configs.Type<ENodeTimer>("ENodeTimer", "tamrows::configs::ENodeTimer");
}

// Obstacle, search and event-driven kinds.
void RegisterEventKinds(korv::ConfigTypes& configs) {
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

// Possession, item, production, mini-game, gift and trade kinds.
void RegisterWorkKinds(korv::ConfigTypes& configs) {
    configs.Type<ENodeFameLevel>("ENodeFameLevel", "tamrows::configs::ENodeFameLevel");
    configs.Type<ENodeGetPower>("ENodeGetPower", "tamrows::configs::ENodeGetPower");
    configs.Type<ENodeHaveDecor>("ENodeHaveDecor", "tamrows::configs::ENodeHaveDecor");
    configs.Type<ENodeHaveItems>("ENodeHaveItems", "tamrows::configs::ENodeHaveItems");
    configs.Type<ENodeHaveTileables>("ENodeHaveTileables", "tamrows::configs::ENodeHaveTileables");
    configs.Type<ENodeMansionLevel>("ENodeMansionLevel", "tamrows::configs::ENodeMansionLevel");
    configs.Type<ENodeFinishExpedition>("ENodeFinishExpedition", "tamrows::configs::ENodeFinishExpedition");
    configs.Type<ENodeCharacterMilestone>("ENodeCharacterMilestone", "tamrows::configs::ENodeCharacterMilestone");
    configs.Type<ENodeCheat>("ENodeCheat", "tamrows::configs::ENodeCheat");
    configs.Type<ENodeCheat::Type>("Type", "tamrows::configs::ENodeCheat::Type").NestedIn<ENodeCheat>();

    configs.Type<ENodeExpeditionItem>("ENodeExpeditionItem", "tamrows::configs::ENodeExpeditionItem");
    configs.Type<ENodeGroupSum>("ENodeGroupSum", "tamrows::configs::ENodeGroupSum");
    configs.Type<ENodeFuelProduction>("ENodeFuelProduction", "tamrows::configs::ENodeFuelProduction");
    configs.Type<ENodeEnergyGenerator>("ENodeEnergyGenerator", "tamrows::configs::ENodeEnergyGenerator");
    configs.Type<ENodeEnergyGenerator::EnergyReward>("EnergyReward", "tamrows::configs::ENodeEnergyGenerator::EnergyReward")
        .NestedIn<ENodeEnergyGenerator>();
    configs.Type<ENodeGlobalTasks>("ENodeGlobalTasks", "tamrows::configs::ENodeGlobalTasks");

    configs.Type<ENodeProduction>("ENodeProduction", "tamrows::configs::ENodeProduction");
    configs.Type<MultiCraftRecipe>("MultiCraftRecipe", "tamrows::configs::MultiCraftRecipe");
    configs.Type<ENodeMultiCraft>("ENodeMultiCraft", "tamrows::configs::ENodeMultiCraft");
    configs.Type<ENodeMultiGrowth>("ENodeMultiGrowth", "tamrows::configs::ENodeMultiGrowth");
    configs.Type<ENodeMultiProduction>("ENodeMultiProduction", "tamrows::configs::ENodeMultiProduction");

    configs.Type<ENodeResourceStep>("ENodeResourceStep", "tamrows::configs::ENodeResourceStep");
    configs.Type<NeedResourcesSkin>("NeedResourcesSkin", "tamrows::configs::NeedResourcesSkin");
    configs.Type<ENodeNeedResources>("ENodeNeedResources", "tamrows::configs::ENodeNeedResources")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ENodeNeedResources::KeyClass));

    configs.Type<SwampMinigameStepState>("SwampMinigameStepState", "tamrows::configs::SwampMinigameStepState");
    configs.Type<ENodeSwampMinigame>("ENodeSwampMinigame", "tamrows::configs::ENodeSwampMinigame");
    configs.Type<ENodeRoulette>("ENodeRoulette", "tamrows::configs::ENodeRoulette");
    configs.Type<ENodeRoulette::Skin>("Skin", "tamrows::configs::ENodeRoulette::Skin").NestedIn<ENodeRoulette>();
    configs.Type<ENodeMinigame>("ENodeMinigame", "tamrows::configs::ENodeMinigame");

    configs.Type<ENodeMountainOfGifts>("ENodeMountainOfGifts", "tamrows::configs::ENodeMountainOfGifts");
    configs.Type<ENodeMountainOfGifts::Step>("Step", "tamrows::configs::ENodeMountainOfGifts::Step")
        .NestedIn<ENodeMountainOfGifts>();
    configs.Type<ENodePileOfGifts>("ENodePileOfGifts", "tamrows::configs::ENodePileOfGifts");
    configs.Type<ENodePileOfGifts::RewardLevel>("RewardLevel", "tamrows::configs::ENodePileOfGifts::RewardLevel")
        .NestedIn<ENodePileOfGifts>();
    configs.Type<ENodeTimerGift>("ENodeTimerGift", "tamrows::configs::ENodeTimerGift");

    configs.Type<MerchantRecipe>("MerchantRecipe", "tamrows::configs::MerchantRecipe");
    configs.Type<ENodeMerchant>("ENodeMerchant", "tamrows::configs::ENodeMerchant");
    configs.Type<ENodeOffer>("ENodeOffer", "tamrows::configs::ENodeOffer");
    configs.Type<ENodeSpecialOrder>("ENodeSpecialOrder", "tamrows::configs::ENodeSpecialOrder");
    configs.Type<ENodeRateUs>("ENodeRateUs", "tamrows::configs::ENodeRateUs");
}

// Quest, condition and scene kinds.
void RegisterPlaceKinds(korv::ConfigTypes& configs) {
    configs.Type<QuestStartMode>("QuestStartMode", "tamrows::configs::QuestStartMode");
    configs.Type<QuestFlags>("QuestFlags", "tamrows::configs::QuestFlags");
    configs.Type<ENodeQuestLike>("ENodeQuestLike", "tamrows::configs::ENodeQuestLike").Abstract();
    configs.Type<ENodeQuest>("ENodeQuest", "tamrows::configs::ENodeQuest");
    configs.Type<ENodeUpgradeBuilding>("ENodeUpgradeBuilding", "tamrows::configs::ENodeUpgradeBuilding");
    configs.Type<ENodeTaskAction>("ENodeTaskAction", "tamrows::configs::ENodeTaskAction");
    configs.Type<ENodeTaskAction::PerExerciseData>("PerExerciseData", "tamrows::configs::ENodeTaskAction::PerExerciseData")
        .NestedIn<ENodeTaskAction>();
    configs.Type<ENodeTutorial>("ENodeTutorial", "tamrows::configs::ENodeTutorial");

    configs.Type<ENodePrerequisite>("ENodePrerequisite", "tamrows::configs::ENodePrerequisite");
    configs.Type<ENodeTimedPrerequisite>("ENodeTimedPrerequisite", "tamrows::configs::ENodeTimedPrerequisite");
    configs.Type<ENodeReachMilestones>("ENodeReachMilestones", "tamrows::configs::ENodeReachMilestones");
    configs.Type<ENodePlaceBuilding>("ENodePlaceBuilding", "tamrows::configs::ENodePlaceBuilding");
    configs.Type<ENodeVisitScene>("ENodeVisitScene", "tamrows::configs::ENodeVisitScene");

    configs.Type<ENodeUncoverObject>("ENodeUncoverObject", "tamrows::configs::ENodeUncoverObject");
    configs.Type<ENodeSceneAccess>("ENodeSceneAccess", "tamrows::configs::ENodeSceneAccess");
}

// The expedition-bound events and the stand-alone mini-games.
void RegisterEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs) {
    configs.Type<ExpeditionGameEventData>("ExpeditionGameEventData", "tamrows::configs::ExpeditionGameEventData")
        .Abstract();
    configs.Type<TimepressingExpeditionEventData>("TimepressingExpeditionEventData",
                                                  "tamrows::configs::TimepressingExpeditionEventData");
    configs
        .Type<TimepressingExpeditionEventData::ParallelStartSegment>(
            "ParallelStartSegment", "tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment")
        .NestedIn<TimepressingExpeditionEventData>();
    configs.Type<Dependency<TimepressingExpeditionEventData::ParallelStartSegment>>(
        "Dependency<TimepressingExpeditionEventData.ParallelStartSegment>",
        "tamrows::Dependency<tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment>");
    configs.Type<UpgradeDecorEventData>("UpgradeDecorEventData", "tamrows::configs::UpgradeDecorEventData");
    configs.Type<UpgradeDecorEventData::Actions>("Actions", "tamrows::configs::UpgradeDecorEventData::Actions")
        .NestedIn<UpgradeDecorEventData>();
    configs.Type<UpgradeDecorEventData::StateInfo>("StateInfo", "tamrows::configs::UpgradeDecorEventData::StateInfo")
        .NestedIn<UpgradeDecorEventData>();
    configs
        .Type<UpgradeDecorEventData::StateDecorInfo>("StateDecorInfo",
                                                     "tamrows::configs::UpgradeDecorEventData::StateDecorInfo")
        .NestedIn<UpgradeDecorEventData>();

    configs.Type<MinigameVariant>("MinigameVariant", "tamrows::configs::MinigameVariant");
    configs
        .Type<GameItemContainer<MinigameVariant>>("GameItemContainer<MinigameVariant>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::MinigameVariant>")
        .Abstract();
    configs.Type<MinigameData>("MinigameData", "tamrows::configs::MinigameData");

    registrar.Type<SharedLocalizationUtils>("SharedLocalizationUtils", "tamrows::configs::SharedLocalizationUtils")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SharedLocalizationUtils::KeyClass));
}

}  // namespace

// Expeditions and their node kinds.
void RegisterExpeditionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kLibrary);
    RegisterGraph(configs);
    RegisterFamilies(configs);
    RegisterEventKinds(configs);
    RegisterWorkKinds(configs);
    RegisterPlaceKinds(configs);
    RegisterEventsAndMinigames(registrar, configs);
}

}  // namespace tamrows::configs::detail
