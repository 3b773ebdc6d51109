/*
 * Turns the base's start and complete calls into ones that return the request itself, and derives
 * the tutorial hint from the node's type.
 */
#include "client/features/expeditions/behaviours/expedition_client_logic.h"

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "shared/configs/live/expeditions/node_families.h"

namespace tamrows::client {

std::shared_ptr<TutorialHint> ExpeditionClientLogic::GetTutorial() {
    const auto* bound = dynamic_cast<const configs::ENodeWithEntity*>(node_.get());
    // The cast also gives null for a null node, so that case has no hint either.
    if (bound == nullptr) return nullptr;
    return std::make_shared<TutorialHintFixedObjects>(bound->sceneRef);
}

std::shared_ptr<modules::Expedition::StartNode> ExpeditionClientLogic::Start() {
    std::shared_ptr<modules::Expedition::StartNode> request;
    // The send fills request through its parameter; its result decides whether the caller gets it,
    // so a null return means nothing was sent.
    return SendStartRequest(request) ? request : nullptr;
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionClientLogic::Complete(std::int32_t p, std::int32_t cash) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    return SendCompleteRequest(request, p, cash) ? request : nullptr;
}

}  // namespace tamrows::client
