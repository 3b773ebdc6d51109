/*
 * Queues a popup as soon as the behaviour is made; when the popup's turn comes, sends the node's
 * completion and hands back the screen's own task.
 */
#include "client/features/expeditions/behaviours/expedition_rate_us_behaviour.h"

#include "client/features/expeditions/runtime/expedition_services.h"

namespace tamrows::client {

std::shared_ptr<ExpeditionBehaviour> ExpeditionRateUsBehaviour::Create(const std::shared_ptr<configs::ExpeditionNode>& node) {
    auto behaviour = std::make_shared<ExpeditionRateUsBehaviour>(std::static_pointer_cast<configs::ENodeRateUs>(node));
    // Must follow make_shared: ShowRateUsScreen takes a shared pointer to this object, which its
    // constructor could not yet supply.
    behaviour->ShowRateUsScreen();
    return behaviour;
}

void ExpeditionRateUsBehaviour::ShowRateUsScreen() { AutoScreens::ShowLater(SharedAs<ExpeditionRateUsBehaviour>(), true, false); }

korv::Task<void> ExpeditionRateUsBehaviour::ShowScreen() {
    if (IsCompleted()) return {};
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    SendCompleteRequest(request, 0, 0);
    return ExpeditionServices::Current().showRateUsScreen();
}

}  // namespace tamrows::client
