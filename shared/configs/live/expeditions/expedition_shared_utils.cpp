// The expedition helpers of SharedUtils: declared with the economy, defined here beside the
// expedition configs they read.
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/requirement.h"

namespace tamrows {

// Works on a copy, so the caller's list stays as it was.
std::vector<configs::ItemStack> SharedUtils::AppendExpeditionItem(std::span<const configs::ItemStack> list,
                                                                  const configs::IExpeditionItemProducer* producer,
                                                                  std::int32_t amount) {
    std::vector<configs::ItemStack> result(list.begin(), list.end());
    // An item counts as empty when it has no icon, so one with just a name is not added either.
    if (!producer || producer->expeditionItem().empty()) return result;
    result.push_back(configs::ItemStack::ExpeditionItem(producer->AsNode(), amount));
    return result;
}

void SharedUtils::ThrowIfNotCompleted(const configs::ExpeditionNode* node) {
    // A null node is no prerequisite and passes. The false selects the completion requirement,
    // which travels in the exception and names the node that blocks.
    if (node && !node->completed()) throw configs::PrerequisitesException(Requirement::ExpeditionNode(node, false));
}

// Null counts as completed, in line with ThrowIfNotCompleted.
bool SharedUtils::IsCompleted(const configs::ExpeditionNode* node) { return !node || node->completed(); }

}  // namespace tamrows
