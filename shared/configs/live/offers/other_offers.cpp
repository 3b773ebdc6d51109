#include "shared/configs/live/offers/other_offers.h"

namespace tamrows::configs {

void DoubleInviteBonusOffer::Init() {
    instance_.Set(this);
    CalendarOffer::Init();
}

}  // namespace tamrows::configs
