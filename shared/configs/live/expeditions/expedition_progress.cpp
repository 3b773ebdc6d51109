/*
 * Picks the close time of a running expedition and moves a node from started to completed.
 */
#include "shared/configs/live/expeditions/expedition_progress.h"

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

korv::Timestamp ExpeditionProgress::GetCloseTimer() const {
    if (!gameEvent) return closeTimer;
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    // Without a current profile, an expedition opened by a game event counts as closing now.
    return facts ? facts->GetGameEventCloseTimer(*gameEvent) : korv::Timestamp::Now();
}

void ExpeditionProgress::RemoveCompletedNode(const ExpeditionNode& node) {
    if (!node.preserveStateAfterCompletion()) progress.Remove(node.fileId);
    // Set before the dispatch, so a handler that reads this record already finds the node
    // completed.
    completed.Set(node.fileId, true);
    korv::ModuleBase::DispatchServerEvent<ExpeditionNode>(node);
}

}  // namespace tamrows::configs
