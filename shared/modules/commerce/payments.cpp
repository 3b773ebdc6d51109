/*
 * Turns the player's payment history into a payment group and keeps the subscription state, the
 * stored group and purchase awards consistent. The group comes from one representative price,
 * looked up in the configured thresholds. UpdatePaymentGroup recomputes it at session start and
 * after a payment is recorded, so the history entry must be appended first. The history must stay
 * in time order, because the date queries read its end or search it by halves. The requests that
 * charge the player call into these methods.
 */
#include "shared/modules/commerce/payments.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/modules/admin_awards.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using quarnel::billing::SubscriptionStatus;

namespace {

// The representative price of the history at percentile p (see CalculateCachedPaymentGroup).
float RepresentativePrice(const std::vector<configs::PaymentHistoryEntry>& history, float p) {
    // With a single payment the percentile has no effect.
    if (history.size() == 1) return static_cast<float>(history.front().price);
    if (history.size() == 2) {
        const std::int32_t a = history.front().price;
        const std::int32_t b = history.back().price;
        // Two prices are blended from the smaller one, whatever their order in time: 999 then 499
        // with p 0.5 gives 499 + 0.5 * 500 = 749.
        return static_cast<float>(std::min(a, b)) + p * static_cast<float>(std::abs(a - b));
    }
    // Sorts a copy, since the history itself has to keep its time order.
    std::vector<std::int32_t> sorted;
    sorted.reserve(history.size());
    for (const auto& entry : history) sorted.push_back(entry.price);
    std::stable_sort(sorted.begin(), sorted.end());
    const auto n = static_cast<std::int32_t>(sorted.size());
    const float count = static_cast<float>(n);
    // Finds the bracket k/n to (k+1)/n that holds p and blends its two prices. For 100, 200, 300,
    // 400 and p 0.6: p * n is 2.4, so k is 2, the bracket runs from 0.5 to 0.75, t is 0.4 and the
    // result is 300 + 0.4 * 100 = 340.
    const std::int32_t k = korv::TruncToInt32(std::floor(p * count));
    // From the last bracket on there is no upper neighbour: the largest price; below the first,
    // the smallest.
    if (k >= n - 1) return static_cast<float>(sorted.back());
    if (k < 0) return static_cast<float>(sorted.front());
    const float lower = static_cast<float>(k) / count;
    const float upper = static_cast<float>(k + 1) / count;
    float t = upper == lower ? 0.0f : (p - lower) / (upper - lower);
    t = std::clamp(t, 0.0f, 1.0f);
    const auto low = static_cast<float>(sorted[static_cast<std::size_t>(k)]);
    const auto high = static_cast<float>(sorted[static_cast<std::size_t>(k) + 1]);
    return low + t * (high - low);
}

}  // namespace

bool PaymentExtensions::IsActive(SubscriptionStatus status) noexcept {
    return status == SubscriptionStatus::Active || status == SubscriptionStatus::Graced || status == SubscriptionStatus::Cancelled;
}

bool PaymentExtensions::IsTerminal(SubscriptionStatus status) noexcept {
    // Tested as a number, so a stored value that matches no enumerator is terminal too. This is
    // not the opposite of IsActive: values 1 to 5 that IsActive does not name are neither active
    // nor terminal.
    const auto value = static_cast<std::int32_t>(status);
    return value < 1 || value > 5;
}

bool Payments::subscriptionActive() const noexcept {
    return PaymentExtensions::IsActive(static_cast<SubscriptionStatus>(subscriptionState));
}

std::int32_t Payments::GetPaymentsGroup(bool& isSleeping) { return configs::PaymentsData::GetPaymentsGroup(isSleeping); }

void Payments::GetPaymentsGroup(configs::OfferInfo& record) { configs::PaymentsData::GetPaymentsGroup(record); }

std::int32_t Payments::CalculateCachedPaymentGroup() const {
    const configs::PaymentsData* settings = configs::PaymentsData::Instance();
    if (history.empty() || settings == nullptr) return 0;
    const std::int32_t v = korv::RoundToInt32(RepresentativePrice(history, settings->purchaseGroupPercentile));
    const auto& thresholds = settings->purchaseGroupThresholds;
    // The group is one more than the number of thresholds below the price, so a price equal to a
    // threshold stays in the lower group. With thresholds 500 and 1000, 500 gives 1, 501 gives 2
    // and 1001 gives 3. The thresholds must be ascending; 0 stays reserved for a player without
    // payments.
    return static_cast<std::int32_t>(std::lower_bound(thresholds.begin(), thresholds.end(), v) - thresholds.begin()) + 1;
}

bool Payments::CanBuy(const IPurchaseData* purchase) { return purchase != nullptr && purchase->Purchasable(); }

bool Payments::IsBought(const IPurchaseData& purchase) const { return CountPurchasesOfType(purchase.purchaseId()) > 0; }

korv::Timestamp Payments::lastOrInstall() const {
    // The last entry is the latest payment only because new ones are appended in time order.
    if (!history.empty()) return history.back().time;
    korv::Profile* profile = korv::Profile::current();
    return profile ? profile->GetModule<Status>(true).created : korv::Timestamp::Null;
}

std::vector<configs::PaymentHistoryEntry> Payments::GetPurchasesSince(korv::Timestamp time) const {
    // A probe that carries just the time, for a binary search over the ordered history.
    configs::PaymentHistoryEntry bound;
    bound.time = time;
    const auto from = std::lower_bound(history.begin(), history.end(), bound);
    return {from, history.end()};
}

void Payments::UpdatePaymentGroup() {
    const configs::PaymentsData* settings = configs::PaymentsData::Instance();
    if (settings == nullptr) return;
    const bool dormant = settings->IsDormant();
    const std::int32_t recent = settings->GetPurchaseGroup();
    // Updated before the early return below, so it is refreshed even when the cached group stays
    // the same.
    maxOldPaymentGroup = dormant ? 0 : std::max(maxOldPaymentGroup, recent);
    // A stored group is read through a clamped magnitude: the most negative one has none in int32.
    const std::int32_t group = dormant ? 0 : std::max(CalculateCachedPaymentGroup(), korv::ClampedAbs(cachedPaymentGroup));
    // Taking the larger value keeps the group from falling: stored 3 and computed 2 stay 3. A
    // stored -2 counts as 2, which differs from the field, so it is reported and rewritten as 2.
    if (group == cachedPaymentGroup) return;
    StatEvent("SegmentComfortAssign").Field("segment", group).Field("segment_prev", cachedPaymentGroup).Send();
    cachedPaymentGroup = group;
}

void Payments::SetSubscriptionStatus(SubscriptionStatus status, const std::optional<std::string>& transactionId) {
    // Must be read before subscriptionState is overwritten. A move such as Active to Graced leaves
    // both flags true, so it is stored without an event or an energy update.
    const bool wasActive = subscriptionActive();
    const bool nowActive = PaymentExtensions::IsActive(status);
    if (wasActive != nowActive) {
        StatEvent("IAP", nowActive ? "SubscriptionActivation" : "SubscriptionDeactivation", false, 1)
            .TransactionId(transactionId)
            .Send();
        // The energy accrued so far follows the rules of the state it accrued under.
        Inventory::Instance().Energy(configs::EnergyType::Normal).Collapse();
    }
    subscriptionState = static_cast<std::int32_t>(status);
    if (PaymentExtensions::IsTerminal(status)) subTransactionId.reset();
}

void Payments::AwardPurchase(const IPurchaseData& purchase, const TransactionInfo& transaction, StatEvent statEvent) {
    configs::PaymentPreProcessInfo info;
    info.created = korv::Timestamp::Now();
    info.purchase = &purchase;
    const std::string id = purchase.purchaseId().value_or("");
    // Fills info, which Purchase and the reward fallback below both read, so it has to come first.
    if (!purchase.CalculatePreProcessInfo(info))
        throw korv::InvalidOperationException("Purchase with id " + id + " failed to calculate pre-process info");
    // False means the purchase did not hand out its contents itself; the rewards computed above
    // are then awarded, and an empty list is an error.
    if (!purchase.Purchase(transaction, info)) {
        if (info.rewards.empty())
            throw korv::InvalidOperationException("AdminIAPAwardMail: Purchase with id " + id + " failed to process transaction");
        transaction.Award(info.rewards);
    }
    const std::shared_ptr<configs::Pricepoint> pricepoint = purchase.GetPricepoint();
    DispatchServerEvent(configs::PaymentEvent{&purchase, transaction, pricepoint ? pricepoint->priceCents : 0});
    // Sent last, so a purchase that throws above leaves no statistics event.
    statEvent.Send();
}

korv::Task<void> Payments::PerformOnSessionStartChecks() {
    UpdatePaymentGroup();
    return korv::Task<void>::Completed();
}

std::vector<configs::ItemStack> Payments::ConvertAwards(const std::optional<std::vector<std::string>>& lines) {
    std::vector<configs::ItemStack> stacks;
    if (!lines) return stacks;
    for (const std::string& line : *lines) {
        // Caught line by line, so one bad line does not cost the player the others.
        try {
            configs::ItemStack stack = AdminAwardsParser::ParseAdminAward(line, true);
            // The stack check admits amounts below 1, which the award would refuse part-way
            // through the list, after earlier lines were given.
            if (stack.amount < 1) throw korv::InvalidOperationException("Award amount must be at least 1");
            stacks.push_back(stack);
        } catch (const std::exception& error) {
            Status::DebugLogError("Error parsing award from Xsolla payment: line '" + line + "', " + error.what());
        }
    }
    return stacks;
}

std::int32_t WebTokenPrice(std::int32_t priceCents, std::int32_t centsPerToken) {
    // For example 499 cents at 100 per token is 4.99, so 5 tokens, while 250 cents is 2.5 and
    // rounds to the even 2.
    const float tokens = static_cast<float>(priceCents) / static_cast<float>(centsPerToken);
    return korv::RoundToInt32(tokens);
}

}  // namespace tamrows::modules
