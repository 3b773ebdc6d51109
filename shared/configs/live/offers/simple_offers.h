#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A calendar offer selling one or two packages chosen by the player's segment or payment group;
// the first purchase completes it.
class SimpleOffer : public CalendarOffer {
public:
    // The style used when the start-up gave none.
    std::string style;
    DiscountDisplayMode displayMode = DiscountDisplayMode::Discount;
    // Country segments that choose the entry instead of the payment group; null for none.
    std::shared_ptr<OfferSegmentation> segmentation;
    // The HUD icon's background.
    bool showBackground = true;
    // One pair per group index (clamped).
    std::vector<PurchasePair> purchases;
    bool hasLastChance = true;

    BOOST_DESCRIBE_CLASS(SimpleOffer, (CalendarOffer),
                         (style, displayMode, segmentation, showBackground, purchases, hasLastChance), (), ())
};

// A calendar offer selling a set of packages side by side, each once; buying all of them unlocks
// a bonus.
class ThreeInOneOffer : public CalendarOffer {
public:
    // The packages and bonus of one payment group.
    class PaymentGroupConfig {
    public:
        // On sale together, at most 31.
        std::vector<std::shared_ptr<OfferPurchaseData>> purchases;
        // The reward for buying all.
        std::vector<ItemStack> bonus;
        // The offer waits this long after the player's last payment; zero for no wait.
        korv::Duration minTimeAfterLastPayment;

        BOOST_DESCRIBE_CLASS(PaymentGroupConfig, (), (purchases, bonus, minTimeAfterLastPayment), (), ())
    };

    // Index = payment group (clamped).
    std::vector<PaymentGroupConfig> groups;

    BOOST_DESCRIBE_CLASS(ThreeInOneOffer, (CalendarOffer), (groups), (), ())
};

}  // namespace tamrows::configs
