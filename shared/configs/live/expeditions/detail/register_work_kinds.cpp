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

}  // namespace tamrows::configs::detail
