#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"

namespace tamrows::configs {

// The payment-group settings: the player's spending class is computed from the recent payment
// history against these thresholds; offers, bundles and ads rules pick their variants by it.
class PaymentsData : public GameItemSingleton<PaymentsData> {
public:
    // The top group that bundle ranges assume.
    static constexpr std::int32_t MAX_PURCHASE_GROUP = 5;

    // Ascending average-payment thresholds in cents between groups.
    std::vector<std::int32_t> purchaseGroupThresholds;
    // The window of recent payments that the average covers.
    korv::Duration purchaseGroupTimeRange;
    // The bank marks a bundle as new again after this time.
    korv::Duration bundleNewNotificationReset = korv::Duration::Days(30);
    // Without a payment for longer than this the player is dormant.
    korv::Duration dormantAfter = korv::Duration::Days(28);
    // The bundle the bank highlights per payment group.
    std::vector<std::shared_ptr<BundlePurchaseData>> bestBundleForPurchaseGroup;
    // The period of the payment sum reported to the support chat.
    korv::Duration helpshiftPaymentSumPeriod = korv::Duration::Days(90);
    // Support-chat tags keyed by that payment sum in cents.
    std::vector<Dependency<std::string>> helpshiftPaymentTags;
    // The percentile that the payments module's cached group uses.
    float purchaseGroupPercentile = 0.65f;
    // A calendar offer started once for players paying through the regional card store.
    std::shared_ptr<CalendarOffer> yookassaOneTimeOffer;

    BOOST_DESCRIBE_CLASS(PaymentsData, (GameItemSingleton<PaymentsData>),
                         (purchaseGroupThresholds, purchaseGroupTimeRange, bundleNewNotificationReset, dormantAfter,
                          bestBundleForPurchaseGroup, helpshiftPaymentSumPeriod, helpshiftPaymentTags,
                          purchaseGroupPercentile, yookassaOneTimeOffer),
                         (), ())
};

}  // namespace tamrows::configs
