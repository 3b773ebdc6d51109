#pragma once

#include <memory>

#include "client/features/expeditions/behaviours/expedition_server_logic.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// The behaviour of a node bound to a shop offer: a server-side node that also re-tests its
// completion on every change of the Offers module, until it sent its completion (the offer
// ended or was completed while the node is not). The subscription ends with the behaviour. Main
// thread.
class ExpeditionNodeOffer final : public ExpeditionServerLogic {
public:
    explicit ExpeditionNodeOffer(std::shared_ptr<configs::ENodeOffer> node);

    // With the module's record, the offer over and the node not completed: the completion, then
    // no more watching.
    void CheckOffer();
    // Whether the behaviour still watches the Offers module.
    bool watching() const { return watching_; }

    const std::shared_ptr<configs::ENodeOffer> offerNode;

private:
    korv::Subscription offersChanged_;
    bool watching_ = false;
};

}  // namespace tamrows::client
