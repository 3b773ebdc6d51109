#pragma once

#include <functional>

#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::detail {

// The condition of an expedition node pair as the current profile's expedition progress has it:
// false and settled once `deactivateAfter` is set and completed; true once `activateWith` is unset,
// completed or reached (in progress, or available and starting by itself), and then open to change
// only while `deactivateAfter` is set; otherwise false and open to change. Without a profile no
// node counts as reached. Main thread.
bool CheckNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                   bool& stateCanChange);

// A replacement of that test (empty: CheckNodePair), for the weather zones and the conditional
// scene components alike.
using NodePairTest = std::function<bool(const configs::ExpeditionNode* activateWith,
                                        const configs::ExpeditionNode* deactivateAfter, bool& stateCanChange)>;
NodePairTest& NodePairReplacement();
// The replacement when one is set, else CheckNodePair.
bool TestNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                  bool& stateCanChange);

}  // namespace tamrows::client::detail
