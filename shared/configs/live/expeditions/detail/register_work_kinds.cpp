#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/extended/config_types.h"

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
