#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// The expedition container, the node base and their value types.
void RegisterExpeditionGraph(korv::ConfigTypes& configs) {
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
void RegisterExpeditionFamilies(korv::ConfigTypes& configs) {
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

}  // namespace tamrows::configs::detail
