/*
 * Enters the node kinds for resources, mini-games, gifts and trade in the config type table,
 * together with the step, skin, reward and recipe types that go with them.
 * RegisterExpeditionWorkKinds calls this as its last step and passes its own table, so these kinds
 * need no separate call. The macro lines at the end match the Type<> calls one for one, though in
 * another order; a kind added above should be checked against that list as well.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Resource, mini-game, gift and trade kinds.
void RegisterExpeditionGiftAndTradeKinds(korv::ConfigTypes& configs) {
    configs.Type<ENodeResourceStep>("ENodeResourceStep");
    // NeedResourcesLogic is not entered here but with the obstacle kinds, in
    // RegisterExpeditionEventKinds.
    configs.Type<NeedResourcesSkin>("NeedResourcesSkin");
    // This entry also hands over the address of KeyClass for its static localization keys, so
    // KeyClass must stay a member that can be named from here.
    configs.Type<ENodeNeedResources>("ENodeNeedResources")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ENodeNeedResources::KeyClass));

    configs.Type<SwampMinigameStepState>("SwampMinigameStepState");
    configs.Type<ENodeSwampMinigame>("ENodeSwampMinigame");
    configs.Type<ENodeRoulette>("ENodeRoulette");
    // This Skin belongs to the roulette only; NeedResourcesSkin above is a separate type with no
    // owner.
    configs.Type<ENodeRoulette::Skin>("Skin", "tamrows::configs::ENodeRoulette::Skin").NestedIn<ENodeRoulette>();
    configs.Type<ENodeMinigame>("ENodeMinigame");

    configs.Type<ENodeMountainOfGifts>("ENodeMountainOfGifts");
    // Step is too general a name to stand alone, so the full name and the owner tell it apart from
    // step types such as ENodeResourceStep.
    configs.Type<ENodeMountainOfGifts::Step>("Step", "tamrows::configs::ENodeMountainOfGifts::Step")
        .NestedIn<ENodeMountainOfGifts>();
    configs.Type<ENodePileOfGifts>("ENodePileOfGifts");
    configs.Type<ENodePileOfGifts::RewardLevel>("RewardLevel", "tamrows::configs::ENodePileOfGifts::RewardLevel")
        .NestedIn<ENodePileOfGifts>();
    configs.Type<ENodeTimerGift>("ENodeTimerGift");

    // Entered without an owner because it is declared directly in tamrows::configs, not inside
    // ENodeMerchant.
    configs.Type<MerchantRecipe>("MerchantRecipe");
    configs.Type<ENodeMerchant>("ENodeMerchant");
    configs.Type<ENodeOffer>("ENodeOffer");
    configs.Type<ENodeSpecialOrder>("ENodeSpecialOrder");
    configs.Type<ENodeRateUs>("ENodeRateUs");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMerchant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMinigame)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMountainOfGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMountainOfGifts::Step)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeNeedResources)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePileOfGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePileOfGifts::RewardLevel)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRateUs)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeResourceStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRoulette)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeRoulette::Skin)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSpecialOrder)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSwampMinigame)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTimerGift)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MerchantRecipe)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NeedResourcesSkin)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SwampMinigameStepState)
