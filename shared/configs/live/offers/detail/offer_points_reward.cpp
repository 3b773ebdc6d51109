/*
 * Holds a points balance in the float f of the offer's active record, so awarding, spending and
 * reading share one number and a leftover fraction stays in the record between calls.
 */
#include "shared/configs/live/offers/detail/offer_points_reward.h"

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs::detail {

bool OfferPointsReward::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    OfferInfo* record = PointsOffer().TryGetActiveOfferState();
    if (record == nullptr) return false;
    // An f of 2.75 with 3 awarded becomes 5.75, and after is 5.
    record->f += static_cast<float>(amount);
    after = korv::TruncToInt32(record->f);
    return true;
}

void OfferPointsReward::Spend(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    const OfferBase& offer = PointsOffer();
    OfferInfo* record = offer.TryGetActiveOfferState();
    // The test uses f with its fraction: 4.5 cannot pay 5. The next statement dereferences record,
    // so it relies on Fail not returning.
    if (record == nullptr || record->f < static_cast<float>(amount)) ExceptionExtensions::Fail(&offer, "Not enough resources");
    record->f -= static_cast<float>(amount);
    after = korv::TruncToInt32(record->f);
}

std::int32_t OfferPointsReward::resourceCount() const {
    const OfferInfo* record = PointsOffer().TryGetActiveOfferState();
    return record ? korv::TruncToInt32(record->f) : 0;
}

}  // namespace tamrows::configs::detail
