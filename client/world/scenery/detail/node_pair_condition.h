#pragma once

#include <functional>

#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::detail {

// A replacement of the node-pair test of the weather zones and the conditional scene components
// (empty: the entity views' EntityViewCondition::CheckConditionPair without a controller): whether
// the pair holds and (out) whether that can still change.
using NodePairTest = std::function<bool(const configs::ExpeditionNode* activateWith,
                                        const configs::ExpeditionNode* deactivateAfter, bool& stateCanChange)>;
NodePairTest& NodePairReplacement();
// The replacement when one is set, else the entity views' test. Main thread.
bool TestNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                  bool& stateCanChange);

}  // namespace tamrows::client::detail
