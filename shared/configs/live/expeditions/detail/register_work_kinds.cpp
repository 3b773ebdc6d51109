/*
 * Enters the kinds that concern what a player has or has reached, then the item, energy and
 * production kinds, in the config type table. It ends by passing the same table to
 * RegisterExpeditionGiftAndTradeKinds, so one call here covers both groups. The macro lines at the
 * end match the Type<> calls made directly in this function; the kinds entered by the nested call
 * have their instances beside their own registration.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/global_tasks_node.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Possession, item and production kinds, then the resource, mini-game, gift and trade kinds.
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
    // The nested type is itself called Type, the same word as the registration method. Its short
    // name says nothing alone, so the full name and the owner link identify it.
    configs.Type<ENodeCheat::Type>("Type", "tamrows::configs::ENodeCheat::Type").NestedIn<ENodeCheat>();

    // The node kind, not the ExpeditionItem value type that RegisterExpeditionGraph enters; the
    // two names differ only by the prefix.
    configs.Type<ENodeExpeditionItem>("ENodeExpeditionItem");
    configs.Type<ENodeGroupSum>("ENodeGroupSum");
    configs.Type<ENodeFuelProduction>("ENodeFuelProduction");
    configs.Type<ENodeEnergyGenerator>("ENodeEnergyGenerator");
    // The reward is declared inside the generator kind, so it is linked to that owner and not
    // entered as a top-level type.
    configs.Type<ENodeEnergyGenerator::EnergyReward>("EnergyReward", "tamrows::configs::ENodeEnergyGenerator::EnergyReward")
        .NestedIn<ENodeEnergyGenerator>();
    configs.Type<ENodeGlobalTasks>("ENodeGlobalTasks");

    configs.Type<ENodeProduction>("ENodeProduction");
    // The recipe type has its own entry, since entering ENodeMultiCraft names only the node kind.
    configs.Type<MultiCraftRecipe>("MultiCraftRecipe");
    configs.Type<ENodeMultiCraft>("ENodeMultiCraft");
    configs.Type<ENodeMultiGrowth>("ENodeMultiGrowth");
    configs.Type<ENodeMultiProduction>("ENodeMultiProduction");

    // Calling that function separately with this table would enter its kinds twice.
    RegisterExpeditionGiftAndTradeKinds(configs);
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
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiCraft)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiGrowth)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeMultiProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MultiCraftRecipe)
