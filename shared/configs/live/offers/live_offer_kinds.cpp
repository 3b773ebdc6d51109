#include "shared/configs/live/offers/live_offer_kinds.h"

#include <algorithm>

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

void InfinityOfferVariant::Init() {
    const std::int32_t lastFree = freeRewards.empty() ? 0 : freeRewards.back().index;
    const std::int32_t lastPurchase = purchases.empty() ? 0 : purchases.back().index;
    mainLineLength = korv::WrapAdd(1, std::max(lastFree, lastPurchase));
}

}  // namespace tamrows::configs
