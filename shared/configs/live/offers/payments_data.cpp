/*
 * Sorts the player into a payment group, which offers use to pick variants. There are two separate
 * routes: GetPurchaseGroup computes the group from recent payment history, while the
 * GetPaymentsGroup overloads read the value cached by the payments module. Both consult the same
 * A/B override, but only the first tests for dormancy beforehand.
 */
#include "shared/configs/live/offers/payments_data.h"

#include <algorithm>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

namespace {

// The group of the applying pay-group override A/B action, when there is one.
std::optional<std::int32_t> OverriddenGroup() {
    const ABTestActionOverridePayGroup* action = nullptr;
    std::int32_t group = 0;
    if (ABTestsData::GetAbTestByType(action, nullptr) && action->IsOverrideNeeded(group)) return group;
    return std::nullopt;
}

}  // namespace

std::int32_t PaymentsData::GetPurchaseGroup() const {
    // Dormancy returns before the override is consulted, so an override does not lift a dormant
    // player out of group 0.
    if (IsDormant()) return 0;
    const IPaymentFacts& payments = IPaymentFacts::Current();
    std::int64_t sum = 0;
    std::int32_t count = 0;
    GetLastDaysInfo(sum, count);
    // The average is an integer division, so 999 and 1000 cents give 999. A payer with only old
    // payments is rated as average 0, which keeps them apart from a player who never paid.
    std::int32_t group = count > 0                            ? GetGroupByAvg(sum / count)
                         : !payments.PaymentHistory().empty() ? GetGroupByAvg(0)
                                                               : 0;
    group = std::max(group, payments.GetMaxOldPaymentGroup());
    // Applied after the maximum, so an override can lower the group as well as raise it.
    if (const auto overridden = OverriddenGroup()) group = *overridden;
    return group;
}

std::int32_t PaymentsData::CurrentPurchaseGroup() {
    const PaymentsData* settings = Instance();
    return settings ? settings->GetPurchaseGroup() : 0;
}

bool PaymentsData::IsDormant() const {
    return (korv::Timestamp::Now() - IPaymentFacts::Current().lastOrInstall()).value > dormantAfter.value;
}

void PaymentsData::GetLastDaysInfo(std::int64_t& sum, std::int32_t& count) const {
    sum = 0;
    count = 0;
    const korv::Timestamp since = korv::Timestamp::Now() - purchaseGroupTimeRange;
    const auto& history = IPaymentFacts::Current().PaymentHistory();
    // Stopping at the first older entry relies on the history being ordered from oldest to newest;
    // an entry exactly at the limit still counts.
    for (auto entry = history.rbegin(); entry != history.rend() && !(entry->time < since); ++entry) {
        sum += entry->price;
        ++count;
    }
}

std::int32_t PaymentsData::GetGroupByAvg(std::int64_t avg) const {
    // With thresholds 500 and 2000, an average of 300 gives 1, 500 gives 2 and 2000 gives 3; the
    // result is never 0.
    for (std::size_t i = 0; i < purchaseGroupThresholds.size(); ++i) {
        if (avg < purchaseGroupThresholds[i]) return static_cast<std::int32_t>(i + 1);
    }
    return static_cast<std::int32_t>(purchaseGroupThresholds.size() + 1);
}

void PaymentsData::GetHelpshiftPaymentsSum(std::int64_t& sumInPeriod, std::int64_t& totalSum) const {
    sumInPeriod = 0;
    totalSum = 0;
    const korv::Timestamp since = korv::Timestamp::Now() - helpshiftPaymentSumPeriod;
    for (const PaymentHistoryEntry& entry : IPaymentFacts::Current().PaymentHistory()) {
        totalSum += entry.price;
        if (entry.time > since) sumInPeriod += entry.price;
    }
}

std::int32_t PaymentsData::GetPaymentsGroup(bool& isSleeping) {
    if (const auto overridden = OverriddenGroup()) {
        isSleeping = *overridden < 1;
        return *overridden;
    }
    const std::int32_t cached = IPaymentFacts::Current().GetCachedPaymentGroup();
    // Taken from the signed value before the sign is dropped: a cached -3 gives group 3 with
    // isSleeping true.
    isSleeping = cached < 1;
    // A stored negative group (an older marking of a lapsed payer) still names its band; the most
    // negative one reads as the highest band instead of wrapping back negative.
    return korv::ClampedAbs(cached);
}

std::int32_t PaymentsData::GetPaymentsGroup() {
    bool isSleeping = false;
    return GetPaymentsGroup(isSleeping);
}

void PaymentsData::GetPaymentsGroup(OfferInfo& record) {
    bool isSleeping = false;
    record.group = GetPaymentsGroup(isSleeping);
    record.isSleeping = isSleeping;
}

}  // namespace tamrows::configs
