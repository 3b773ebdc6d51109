/*
 * Sends node-pair tests through one slot shared by the whole process, so a replacement put there
 * answers each call of TestNodePair from the next one on.
 */
#include "client/world/scenery/detail/node_pair_condition.h"

#include "client/world/entity/entity_views.h"

namespace tamrows::client::detail {

NodePairTest& NodePairReplacement() {
    // Empty at first; the returned reference lets a caller set or clear it in place.
    static NodePairTest replacement;
    return replacement;
}

bool TestNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                  bool& stateCanChange) {
    const NodePairTest& replacement = NodePairReplacement();
    return replacement ? replacement(activateWith, deactivateAfter, stateCanChange)
                       : EntityViewCondition::CheckConditionPair(activateWith, deactivateAfter, nullptr, stateCanChange);
}

}  // namespace tamrows::client::detail
