/*
 * Enters the base layer of the expedition model in the config type table: first the expedition
 * container, the node base and their value types, then the node families that concrete kinds
 * derive from. The two functions share nothing but the table passed to them, and neither calls the
 * other, so a caller that wants both groups must call both. Kinds outside this layer build on it:
 * ENodeChangeClothing derives from ENodeServerSideLogic, and ENodeEnergyLevelInTime from
 * ENodeAbstractTimedServerLogic.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// The expedition container, the node base and their value types.
void RegisterExpeditionGraph(korv::ConfigTypes& configs) {
    configs.Type<ExpeditionAccessibility>("ExpeditionAccessibility");
    configs.Type<ExpeditionNodeTags>("ExpeditionNodeTags");
    configs.Type<NodeState>("NodeState");
    configs.Type<NodeStateFlags>("NodeStateFlags");
    configs.Type<HighlightType>("HighlightType");
    configs.Type<ExpeditionItem>("ExpeditionItem");
    // The node base is marked abstract: it describes what nodes have in common, and a concrete
    // kind is what a configuration would name.
    configs.Type<ExpeditionNode>("ExpeditionNode").Abstract();
    // Event counters refer to this type without a prefix, as in EditorColor::Lime, because they
    // inherit it from the node base; its owner here is still ExpeditionNode.
    configs.Type<ExpeditionNode::EditorColor>("EditorColor", "tamrows::configs::ExpeditionNode::EditorColor")
        .NestedIn<ExpeditionNode>();
    configs.Type<ExpeditionItemConversion>("ExpeditionItemConversion");
    // A template instance needs its own entry for each argument. The short name leaves out the
    // namespaces, while the full name spells them out for both the container and its argument.
    configs
        .Type<GameItemContainer<ExpeditionNode>>("GameItemContainer<ExpeditionNode>",
                                                 "tamrows::configs::GameItemContainer<tamrows::configs::ExpeditionNode>")
        .Abstract();
    configs.Type<ExpeditionData>("ExpeditionData");
}

// The abstract node families.
void RegisterExpeditionFamilies(korv::ConfigTypes& configs) {
    // The Abstract mark is set entry by entry and is not derived from the name or from a base, so
    // a new family has to set it itself.
    configs.Type<ENodeCondition>("ENodeCondition").Abstract();
    configs.Type<ENodeServerSideLogic>("ENodeServerSideLogic").Abstract();
    configs.Type<ENodeAbstractTimedServerLogic>("ENodeAbstractTimedServerLogic")
        .Abstract();
    // No Abstract mark here, unlike the families around it. The same holds for the two attractor
    // types below and for the A/B test and timer kinds.
    configs.Type<ENodeWrapper>("ENodeWrapper");
    configs.Type<EntityAttractorSettings>("EntityAttractorSettings");
    configs.Type<AttractorBehaviourBase>("AttractorBehaviourBase");
    configs.Type<ENodeWithEntity>("ENodeWithEntity").Abstract();
    configs.Type<ENodeAttachedEntity>("ENodeAttachedEntity").Abstract();
    configs.Type<ENodeAbstractProduction>("ENodeAbstractProduction")
        .Abstract();
    configs.Type<ENodeABTest>("ENodeABTest");
    configs.Type<ENodeTimer>("ENodeTimer");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AttractorBehaviourBase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeABTest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAbstractProduction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAbstractTimedServerLogic)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeAttachedEntity)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeCondition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeServerSideLogic)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTimer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeWithEntity)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeWrapper)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EntityAttractorSettings)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionAccessibility)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionItemConversion)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionNode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionNode::EditorColor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionNodeTags)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::HighlightType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NodeState)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NodeStateFlags)
