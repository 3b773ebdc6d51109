#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

constexpr const char* kLibrary = "Tamrows.Shared";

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

}  // namespace

// Expeditions and their node kinds.
void RegisterExpeditionConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kLibrary);
    RegisterGraph(configs);
}

}  // namespace tamrows::configs::detail
