#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Possession, item, production, mini-game, gift and trade kinds.
void RegisterExpeditionWorkKinds(korv::ConfigTypes& configs) {
    configs.Type<ENodeFameLevel>("ENodeFameLevel");
    configs.Type<ENodeGetPower>("ENodeGetPower");
    configs.Type<ENodeHaveDecor>("ENodeHaveDecor");
    configs.Type<ENodeHaveItems>("ENodeHaveItems");
    configs.Type<ENodeHaveTileables>("ENodeHaveTileables");
    configs.Type<ENodeMansionLevel>("ENodeMansionLevel");
    configs.Type<ENodeFinishExpedition>("ENodeFinishExpedition");
    configs.Type<ENodeCharacterMilestone>("ENodeCharacterMilestone");
    configs.Type<ENodeCheat>("ENodeCheat");
    configs.Type<ENodeCheat::Type>("Type", "tamrows::configs::ENodeCheat::Type").NestedIn<ENodeCheat>();

    configs.Type<ENodeExpeditionItem>("ENodeExpeditionItem");
    configs.Type<ENodeGroupSum>("ENodeGroupSum");
    configs.Type<ENodeFuelProduction>("ENodeFuelProduction");
    configs.Type<ENodeEnergyGenerator>("ENodeEnergyGenerator");
    configs.Type<ENodeEnergyGenerator::EnergyReward>("EnergyReward", "tamrows::configs::ENodeEnergyGenerator::EnergyReward")
        .NestedIn<ENodeEnergyGenerator>();
    configs.Type<ENodeGlobalTasks>("ENodeGlobalTasks");

    configs.Type<ENodeProduction>("ENodeProduction");
    configs.Type<MultiCraftRecipe>("MultiCraftRecipe");
    configs.Type<ENodeMultiCraft>("ENodeMultiCraft");
    configs.Type<ENodeMultiGrowth>("ENodeMultiGrowth");
    configs.Type<ENodeMultiProduction>("ENodeMultiProduction");

    configs.Type<ENodeResourceStep>("ENodeResourceStep");
    configs.Type<NeedResourcesSkin>("NeedResourcesSkin");
    configs.Type<ENodeNeedResources>("ENodeNeedResources")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ENodeNeedResources::KeyClass));

    configs.Type<SwampMinigameStepState>("SwampMinigameStepState");
    configs.Type<ENodeSwampMinigame>("ENodeSwampMinigame");
    configs.Type<ENodeRoulette>("ENodeRoulette");
    configs.Type<ENodeRoulette::Skin>("Skin", "tamrows::configs::ENodeRoulette::Skin").NestedIn<ENodeRoulette>();
    configs.Type<ENodeMinigame>("ENodeMinigame");

    configs.Type<ENodeMountainOfGifts>("ENodeMountainOfGifts");
    configs.Type<ENodeMountainOfGifts::Step>("Step", "tamrows::configs::ENodeMountainOfGifts::Step")
        .NestedIn<ENodeMountainOfGifts>();
    configs.Type<ENodePileOfGifts>("ENodePileOfGifts");
    configs.Type<ENodePileOfGifts::RewardLevel>("RewardLevel", "tamrows::configs::ENodePileOfGifts::RewardLevel")
        .NestedIn<ENodePileOfGifts>();
    configs.Type<ENodeTimerGift>("ENodeTimerGift");

    configs.Type<MerchantRecipe>("MerchantRecipe");
    configs.Type<ENodeMerchant>("ENodeMerchant");
    configs.Type<ENodeOffer>("ENodeOffer");
    configs.Type<ENodeSpecialOrder>("ENodeSpecialOrder");
    configs.Type<ENodeRateUs>("ENodeRateUs");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCharacterMilestone)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCheat)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCheat::Type)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeEnergyGenerator)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeEnergyGenerator::EnergyReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeExpeditionItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFameLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFinishExpedition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeFuelProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeGetPower)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeGlobalTasks)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeGroupSum)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeHaveDecor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeHaveItems)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeHaveTileables)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMansionLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMerchant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMinigame)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMountainOfGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMountainOfGifts::Step)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiCraft)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiGrowth)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeNeedResources)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePileOfGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePileOfGifts::RewardLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRateUs)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeResourceStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRoulette)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRoulette::Skin)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSpecialOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSwampMinigame)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTimerGift)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MerchantRecipe)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MultiCraftRecipe)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NeedResourcesSkin)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SwampMinigameStepState)
