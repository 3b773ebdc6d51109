#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"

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

    // The current player's payment group (inside a request or display, with a current profile):
    // 0 while dormant; else the group of the average recent payment (GetGroupByAvg(0) when every
    // payment is older than purchaseGroupTimeRange, 0 without payments), raised to the payments
    // module's maxOldPaymentGroup, and replaced by the pay-group override A/B action when its
    // override applies.
    std::int32_t GetPurchaseGroup() const;
    // The loaded settings' GetPurchaseGroup; 0 while no payment settings are loaded.
    static std::int32_t CurrentPurchaseGroup();
    // Whether the time since the last payment (or since install without payments) is longer than
    // dormantAfter.
    bool IsDormant() const;
    // Walking the history from the newest entry while it is not older than now minus
    // purchaseGroupTimeRange: the number of entries and the sum of their prices in cents.
    void GetLastDaysInfo(std::int64_t& sum, std::int32_t& count) const;
    // The index of the first threshold above `avg`, plus 1; the number of thresholds plus 1 when
    // `avg` reaches them all (an average equal to a threshold is in the higher group).
    std::int32_t GetGroupByAvg(std::int64_t avg) const;
    // The sum of every payment's price and of those later than now minus
    // helpshiftPaymentSumPeriod, in cents.
    void GetHelpshiftPaymentsSum(std::int64_t& sumInPeriod, std::int64_t& totalSum) const;

    // The player's payment group as every rule reads it: the group of an applying pay-group
    // override A/B action, else the absolute value of the payments module's cached group; sleeping
    // when that group (the cached value without an override) is below 1.
    static std::int32_t GetPaymentsGroup(bool& isSleeping);
    // GetPaymentsGroup without the sleeping flag.
    static std::int32_t GetPaymentsGroup();
    // Stores GetPaymentsGroup in the record's group and isSleeping.
    static void GetPaymentsGroup(OfferInfo& record);

    BOOST_DESCRIBE_CLASS(PaymentsData, (GameItemSingleton<PaymentsData>),
                         (purchaseGroupThresholds, purchaseGroupTimeRange, bundleNewNotificationReset, dormantAfter,
                          bestBundleForPurchaseGroup, helpshiftPaymentSumPeriod, helpshiftPaymentTags,
                          purchaseGroupPercentile, yookassaOneTimeOffer),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::PaymentsData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PaymentsData)
