#include "shared/configs/live/offers/main_offers.h"

namespace tamrows::configs {

void MainOffers::Init() {
    instance_.Set(this);
    OfferBase::Init();
}

}  // namespace tamrows::configs
