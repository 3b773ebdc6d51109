#include "shared/configs/live/offers/reward_offers.h"

namespace tamrows::configs {

void AnyPurchaseBonusOfferStarter::Init() {
    instance_.Set(this);
    AnyPurchaseBonusOffer::Init();
}

}  // namespace tamrows::configs
