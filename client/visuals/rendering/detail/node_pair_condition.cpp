/*
 * Decides whether a pair of expedition nodes is active and whether that answer can still change.
 * TestNodePair is the way in: it calls the replacement if one is set, else CheckNodePair. The
 * deactivating node is tested first, so once completed it overrides whatever the activating node
 * says.
 */
#include "client/visuals/rendering/detail/node_pair_condition.h"

#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/profile.h"

namespace tamrows::client::detail {

namespace {

bool Completed(const configs::ExpeditionNode& node) {
    return korv::Profile::current() != nullptr && modules::Expedition::InstanceReadonly().IsNodeCompleted(&node);
}

bool CompletedOrReached(const configs::ExpeditionNode& node) {
    if (korv::Profile::current() == nullptr) return false;
    // Filled by GetNodeState but not read here; the returned state is enough.
    configs::ExpeditionNodeProgress* progress = nullptr;
    const configs::NodeState state = modules::Expedition::InstanceReadonly().GetNodeState(node, progress);
    if (state == configs::NodeState::None || state == configs::NodeState::Closed) return false;
    // An available node counts only with autoStart; states past the checks above, other than
    // Available, count regardless.
    return state != configs::NodeState::Available || node.autoStart;
}

}  // namespace

bool CheckNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                   bool& stateCanChange) {
    if (deactivateAfter != nullptr && Completed(*deactivateAfter)) {
        stateCanChange = false;
        return false;
    }
    if (activateWith == nullptr || CompletedOrReached(*activateWith)) {
        // Without deactivateAfter nothing can switch the pair off again, so the answer is final.
        stateCanChange = deactivateAfter != nullptr;
        return true;
    }
    stateCanChange = true;
    return false;
}

NodePairTest& NodePairReplacement() {
    static NodePairTest replacement;
    return replacement;
}

bool TestNodePair(const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                  bool& stateCanChange) {
    const NodePairTest& replacement = NodePairReplacement();
    return replacement ? replacement(activateWith, deactivateAfter, stateCanChange)
                       : CheckNodePair(activateWith, deactivateAfter, stateCanChange);
}

}  // namespace tamrows::client::detail
