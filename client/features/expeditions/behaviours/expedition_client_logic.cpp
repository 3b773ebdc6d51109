#include "client/features/expeditions/behaviours/expedition_client_logic.h"

namespace tamrows::client {

std::shared_ptr<modules::Expedition::StartNode> ExpeditionClientLogic::Start() {
    std::shared_ptr<modules::Expedition::StartNode> request;
    return SendStartRequest(request) ? request : nullptr;
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionClientLogic::Complete(std::int32_t p, std::int32_t cash) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    return SendCompleteRequest(request, p, cash) ? request : nullptr;
}

}  // namespace tamrows::client
