/*
 * Supplies the default ad details, clearing whatever texts the caller passed in.
 */
#include "client/sdk/ads/ads_mediator.h"

namespace tamrows::client {

void IAdsMediator::GetDetailedAdInfo(std::string& network, std::string& placement, std::string& unitId) {
    network.clear();
    placement.clear();
    unitId.clear();
}

}  // namespace tamrows::client
