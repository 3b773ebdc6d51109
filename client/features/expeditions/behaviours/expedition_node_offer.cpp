/*
 * Completes an offer's node once a change of the Offers module shows that the offer is over, then
 * stops listening.
 */
#include "client/features/expeditions/behaviours/expedition_node_offer.h"

#include <utility>

#include "shared/modules/commerce/offers.h"

namespace tamrows::client {

ExpeditionNodeOffer::ExpeditionNodeOffer(std::shared_ptr<configs::ENodeOffer> node)
    : ExpeditionServerLogic(node), offerNode(std::move(node)) {
    watching_ = true;
    // A member token: the listener goes with the behaviour.
    offersChanged_ = korv::Module<modules::Offers>::Changed([this] { CheckOffer(); }, "ExpeditionNodeOffer");
}

void ExpeditionNodeOffer::CheckOffer() {
    // CheckOffer is public, so a direct call can still come after the subscription is gone; the
    // flag keeps it from sending a second completion.
    if (!watching_) return;
    const std::shared_ptr<configs::ExpeditionNodeProgress> record = ModuleRecordOf(*offerNode);
    if (record == nullptr || !offerNode->ShouldComplete(*record) || offerNode->completed()) return;
    SendPlainCompletion();
    watching_ = false;
    offersChanged_.Reset();
}

}  // namespace tamrows::client
