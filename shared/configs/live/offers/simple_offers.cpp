/*
 * Chooses which packages a calendar offer sells to a player and pays the bonus for buying a whole
 * set. Both offers ask the offer-segments A/B test first and fall back to their own lists, read at
 * a clamped index. ThreeInOneOffer stores the payment group and sleeping flag in the record at
 * activation, and the bonus is later looked up with those stored values rather than the player's
 * present ones. Purchases then set bits in the record, and an interaction or the time-out pays the
 * bonus once all bits are there.
 */
#include "shared/configs/live/offers/simple_offers.h"

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/detail/bought_packages.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// The applying offer-segments A/B test, or null.
const ABTestOfferSegments* SegmentsTest() {
    const ABTestOfferSegments* segments = nullptr;
    return ABTestsData::GetAbTestByType(segments, nullptr) ? segments : nullptr;
}

}  // namespace

// Simple offer ---------------------------------------------------------------------------------------

void SimpleOffer::OnActivate(OfferInfo& state) const {
    // Done before the packages are chosen, so a record that ends a few lines below has its style
    // as well.
    if ((!state.style || state.style->empty()) && !style.empty()) state.style = style;
    PurchasePair pair;
    const ABTestOfferSegments* segments = SegmentsTest();
    if (!segments || !segments->GetSimpleOfferPurchases(*this, pair)) {
        const std::int32_t group = OfferSegmentation::GetSegment(segmentation.get(), PaymentsData::CurrentPurchaseGroup());
        // An index past the end takes the last entry: group 5 with three pairs reads pair 2. An
        // empty list gives null and hence an empty pair.
        const PurchasePair* entry = detail::ClampedAt(purchases, group);
        pair = entry ? *entry : PurchasePair();
    }
    // Catches an empty list as well as a pair without a left package, and returns before Activate
    // would run with nothing to sell.
    if (!pair.left) {
        SetState(state, OfferState::Ended, korv::Timestamp::Now());
        return;
    }
    std::vector<const IPurchaseData*> onSale;
    for (const auto& purchase : pair.ToArray()) onSale.push_back(purchase.get());
    Activate(state, std::move(onSale));
}

// Three in one ---------------------------------------------------------------------------------------

const ThreeInOneOffer::PaymentGroupConfig* ThreeInOneOffer::GetGroup(std::int32_t paymentGroup, bool isSleeping) const {
    // Without the test isSleeping has no effect, because the offer's own groups are one list for
    // both kinds of player. The update pointer is read only after the test has reported success
    // and filled it.
    const std::vector<PaymentGroupConfig>* list = &groups;
    const ABTestOfferSegments::ThreeInOneOfferUpdate* update = nullptr;
    if (const ABTestOfferSegments* segments = SegmentsTest(); segments && segments->GetThreeInOneOfferPurchases(*this, update)) {
        list = isSleeping ? &update->paymentGroupsSleeping : &update->paymentGroups;
    }
    return detail::ClampedAt(*list, paymentGroup);
}

Requirement ThreeInOneOffer::requirement() const {
    const Requirement calendar = CalendarOffer::requirement();
    if (!calendar.met()) return calendar;
    bool isSleeping = false;
    // Asks for the player's present group, since this method has no record to read a stored one
    // from.
    const std::int32_t group = PaymentsData::GetPaymentsGroup(isSleeping);
    const PaymentGroupConfig* config = GetGroup(group, isSleeping);
    if (config == nullptr || config->minTimeAfterLastPayment <= korv::Duration::Zero) return Requirement::None();
    // With a last payment on day 10 and a wait of 3 days, this is day 13.
    return Requirement::Time(IPaymentFacts::Current().lastOrInstall() + config->minTimeAfterLastPayment);
}

// The span views the config's own vector and copies nothing, so it must not outlive that config.
std::span<const ItemStack> ThreeInOneOffer::GetBonusRewards(const OfferInfo& state) const {
    const PaymentGroupConfig* config = GetGroup(state.group, state.isSleeping);
    return config ? std::span<const ItemStack>(config->bonus) : std::span<const ItemStack>();
}

bool ThreeInOneOffer::CanGetCompletionAward(const OfferInfo& state) const {
    const std::size_t count = (state.purchases ? state.purchases->size() : 0) % 32;
    // Builds a mask with one bit per package: three packages give 7, so a variant of 5 (first and
    // third bought) fails and 7 passes. Zero is handled apart because shifting a 32-bit value by
    // 32 is undefined.
    const std::uint32_t all = count == 0 ? 0u : (~0u >> (32 - count));
    return (static_cast<std::uint32_t>(state.variant) & all) == all;
}

void ThreeInOneOffer::TryGetCompletionAward(OfferInfo& state) const {
    if (!CanGetCompletionAward(state)) return;
    TransactionInfo(&TransactionSource::FreePartOfOffers, itemId, korv::FileId::None).Award(GetBonusRewards(state));
    SetState(state, OfferState::Completed, korv::Timestamp::Now());
    SendOfferGiftReceivedEvent("gift", state.variant);
}

void ThreeInOneOffer::OnActivate(OfferInfo& state) const {
    // Must precede GetGroup, which reads the group and flag this call writes into the record.
    PaymentsData::GetPaymentsGroup(state);
    std::vector<const IPurchaseData*> onSale;
    if (const PaymentGroupConfig* config = GetGroup(state.group, state.isSleeping)) {
        for (const auto& purchase : config->purchases) onSale.push_back(purchase.get());
    }
    Activate(state, std::move(onSale));
}

// Only marks the package; the bonus waits for OnInteract or OnTimeout.
void ThreeInOneOffer::OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const {
    detail::MarkBoughtPackage(state, purchase);
}

void ThreeInOneOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const { TryGetCompletionAward(state); }

void ThreeInOneOffer::OnTimeout(OfferInfo& state) const {
    // The base goes first because it sets Ended; run afterwards, it would overwrite the Completed
    // state set by the award.
    CalendarOffer::OnTimeout(state);
    TryGetCompletionAward(state);
}

void ThreeInOneOffer::CheckGroups(const std::vector<PaymentGroupConfig>& list, const std::string& owner) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The limit is 31 because CanGetCompletionAward counts modulo 32: a group of 32 would
        // count as zero packages and qualify with nothing bought.
        if (list[i].purchases.size() <= kMaxPackages) continue;
        throw korv::InvalidOperationException("[ThreeInOneOffer] " + owner + ": group " + std::to_string(i) + " sells " +
                                              std::to_string(list[i].purchases.size()) + " packages, at most " +
                                              std::to_string(kMaxPackages) + " are allowed");
    }
}

void ThreeInOneOffer::Init() {
    CheckGroups(groups, name());
    CalendarOffer::Init();
}

}  // namespace tamrows::configs
