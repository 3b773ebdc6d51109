#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A bank that collects a share of what the player spends of one resource and that the player can
// buy out for a fixed store price.
class PiggyBankOffer : public CalendarOffer {
public:
    // Which piggy-bank view the client shows.
    enum class Type : std::int32_t { Cash = 0, Energy = 1 };

    // One bank sold after another.
    class PiggyBankInstance {
    public:
        // The store package; its content is the collected amount.
        std::shared_ptr<OfferDynamicPurchaseData> purchase;
        // The collected resource and, as its amount, the least amount that can be bought.
        ItemStack minReward;
        // The most the bank holds.
        std::int32_t maxReward = 0;

        BOOST_DESCRIBE_CLASS(PiggyBankInstance, (), (purchase, minReward, maxReward), (), ())
    };

    // The banks of one group index.
    class PiggyBankPurchaseGroupVariant {
    public:
        // Sold one after another.
        std::vector<PiggyBankInstance> instances;
        // Repeat the last instance instead of completing.
        bool loopLast = false;

        BOOST_DESCRIBE_CLASS(PiggyBankPurchaseGroupVariant, (), (instances, loopLast), (), ())
    };

    // The share of each matching spending that goes into the bank.
    float cashback = 0.5f;
    // One entry per group index (clamped).
    std::vector<PiggyBankPurchaseGroupVariant> paymentGroupVariants;
    // Country segments that choose the group instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    Type type = Type::Cash;
    // The offer screen.
    AssetReferenceScene skin;
    // Above this much premium currency the bank does not start (0: no limit).
    std::int32_t maxCash = 0;
    // Show each whole unit collected as a display-only award.
    bool addFakeAward = false;
    // The next instance starts after a purchase only with at least this much of the sale left.
    korv::Duration minDuration = korv::Duration::Minutes(30);
    // Offer a last-chance pop-up when the bank can be bought.
    bool hasLastChance = true;

    BOOST_DESCRIBE_NESTED_ENUM(Type, Cash, Energy)
    BOOST_DESCRIBE_CLASS(PiggyBankOffer, (CalendarOffer),
                         (cashback, paymentGroupVariants, segmentation, type, skin, maxCash, addFakeAward, minDuration,
                          hasLastChance),
                         (), ())
};

}  // namespace tamrows::configs
