#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// The view of one step of an offer line: a paid step holds its package, a free step its rewards
// and an optional in-game price. Run-time value.
struct InfinityOfferEntry {
    std::shared_ptr<const IOfferPurchaseData> purchase;
    std::vector<ItemStack> freeRewards;
    ItemStack price;

    // No purchase and no free rewards.
    bool IsEmpty() const noexcept { return !purchase && freeRewards.empty(); }
};

// A ladder of paid and free steps climbed one at a time; after the main line the cycle list
// repeats without end, and bonus awards are granted at configured step counts.
class InfinityOffers : public CalendarOffer {
public:
    // One step: a paid package, or free rewards with an optional in-game price.
    class InfinityOfferItem {
    public:
        std::shared_ptr<OfferPurchaseData> purchase;
        std::vector<ItemStack> rewards;
        // None when its type is Nothing or its amount is below 1.
        ItemStack price;

        BOOST_DESCRIBE_CLASS(InfinityOfferItem, (), (purchase, rewards, price), (), ())
    };

    // The ladder of a range of payment groups.
    class PurchaseGroup {
    public:
        // The group numbers served, both ends included.
        IntRange paymentGroups;
        // The main line.
        std::vector<InfinityOfferItem> offers;
        // Repeated after the main line.
        std::vector<InfinityOfferItem> cycleOffers;
        // score = the step count at which its awards are granted.
        std::vector<GameEventScoreAward> scoreAwards;

        BOOST_DESCRIBE_CLASS(PurchaseGroup, (), (paymentGroups, offers, cycleOffers, scoreAwards), (), ())
    };

    // The pause after the last payment for players in high payment groups.
    korv::Duration lastBuyTimeout = korv::Duration::Days(21);
    // Payment groups from this value up wait lastBuyTimeout after their last payment.
    std::int32_t purchaseGroupTimeout = 4;
    // Country segments that choose the group instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    std::vector<PurchaseGroup> groups;

    BOOST_DESCRIBE_CLASS(InfinityOffers, (CalendarOffer), (lastBuyTimeout, purchaseGroupTimeout, segmentation, groups), (),
                         ())
};

}  // namespace tamrows::configs
