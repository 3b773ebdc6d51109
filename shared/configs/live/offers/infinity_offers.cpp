/*
 * Runs a ladder of paid and free steps in which state.variant is both the index of the next step
 * and the count of steps taken. OnStart resets it and OnActivate chooses the record's group and
 * puts the ladder's packages on sale; OnPurchase, OnInteract and OnTimeout then move it forward.
 * Steps and bonus marks are looked up through GetPurchaseGroup from the record's group, so that
 * group must be set before a lookup.
 */
#include "shared/configs/live/offers/infinity_offers.h"

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// At most this many free steps are granted in a row when the sale ends.
constexpr std::int32_t kMaxAutoCollectedSteps = 10;

// The applying offer-segments A/B test when it names this offer; null otherwise.
const ABTestOfferSegments* SegmentsTestFor(const InfinityOffers& offer) {
    const ABTestOfferSegments* segments = nullptr;
    if (!ABTestsData::GetAbTestByType(segments, nullptr)) return nullptr;
    // The test must point at this very object; an offer with equal contents does not match.
    return segments->infinityOffer.get() == &offer ? segments : nullptr;
}

TransactionInfo FreePartTransaction(const InfinityOffers& offer) {
    return TransactionInfo(&TransactionSource::FreePartOfOffers, offer.itemId, korv::FileId::None);
}

}  // namespace

// The rewards are copied, but the purchase is a bare pointer still owned by this item.
InfinityOfferEntry InfinityOffers::InfinityOfferItem::ToEntry() const { return {purchase.get(), rewards, price}; }

std::vector<const IPurchaseData*> InfinityOffers::PurchaseGroup::GetAllPurchases() const {
    std::vector<const IPurchaseData*> purchases;
    for (const auto* list : {&offers, &cycleOffers}) {
        for (const InfinityOfferItem& item : *list) {
            if (item.purchase) purchases.push_back(item.purchase.get());
        }
    }
    return purchases;
}

const InfinityOffers::InfinityOfferItem* InfinityOffers::PurchaseGroup::ItemAt(std::int32_t element) const {
    if (element < 0) return nullptr;
    const auto step = static_cast<std::size_t>(element);
    if (step < offers.size()) return &offers[step];
    if (cycleOffers.empty()) return nullptr;
    // With 5 main steps and 3 cycle steps, element 9 gives (9 - 5) % 3 = 1, the second cycle step.
    // The empty check above also keeps the modulo from dividing by zero.
    return &cycleOffers[(step - offers.size()) % cycleOffers.size()];
}

Requirement InfinityOffers::requirement() const {
    const Requirement calendar = CalendarOffer::requirement();
    if (!calendar.met()) return calendar;
    // With the default of 4, groups 0 to 3 have no further wait, while group 4 waits 21 days from
    // the last payment.
    if (PaymentsData::CurrentPurchaseGroup() < purchaseGroupTimeout) return Requirement::None();
    const PaymentHistoryEntry last = IPaymentFacts::Current().last();
    // Without a payment there is nothing to wait for: time 0 has passed.
    return Requirement::Time(last.time.IsNull() ? korv::Timestamp() : last.time + lastBuyTimeout);
}

const InfinityOffers::PurchaseGroup* InfinityOffers::GetPurchaseGroup(const OfferInfo& state) const {
    const std::vector<PurchaseGroup>* list = &groups;
    if (const ABTestOfferSegments* segments = SegmentsTestFor(*this)) {
        list = state.isSleeping ? &segments->infinityOfferSleepingGroups : &segments->infinityOfferGroups;
    }
    if (list->empty()) return nullptr;
    for (const PurchaseGroup& group : *list) {
        if (group.paymentGroups.Contains(state.group)) return &group;
    }
    // The first matching range wins when ranges overlap, and a group outside them all still gets a
    // ladder. The empty check above is what makes back() valid.
    return &list->back();
}

InfinityOfferEntry InfinityOffers::GetEntryAt(const OfferInfo& state, std::int32_t element) const {
    const PurchaseGroup* group = GetPurchaseGroup(state);
    const InfinityOfferItem* item = group ? group->ItemAt(element) : nullptr;
    return item ? item->ToEntry() : InfinityOfferEntry{};
}

std::span<const GameEventScoreAward> InfinityOffers::GetScoreAwards(const OfferInfo& state) const {
    const PurchaseGroup* group = GetPurchaseGroup(state);
    return group ? std::span<const GameEventScoreAward>(group->scoreAwards) : std::span<const GameEventScoreAward>();
}

void InfinityOffers::CollectBonusReward(const OfferInfo& state) const {
    const std::span<const GameEventScoreAward> awards = GetScoreAwards(state);
    // The search returns the nearest mark at or below variant, so equality is tested afterwards to
    // pay a mark only on the step that reaches it. With marks at 3 and 7, variant 5 finds mark 3
    // and pays nothing, while variant 7 pays. Callers must therefore raise variant first.
    const std::int32_t index = BinarySearch::FindIndex(awards, state.variant);
    if (index < 0) return;
    const GameEventScoreAward& award = awards[static_cast<std::size_t>(index)];
    if (award.score == state.variant) FreePartTransaction(*this).Award(award.awards);
}

bool InfinityOffers::ShouldAutoCollectPrice(const ItemStack&, OfferInfo&) const { return false; }

void InfinityOffers::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    ++state.variant;
    CollectBonusReward(state);
}

void InfinityOffers::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    const InfinityOfferEntry entry = GetEntryAt(state, state.variant);
    if (entry.purchase != nullptr || entry.freeRewards.empty()) return;
    const TransactionInfo transaction = FreePartTransaction(*this);
    const bool priced = entry.price.exists();
    // A player who cannot pay fails the request here, before the step is counted or reported (the
    // spend raises the shortage).
    if (priced && !Inventory::InstanceReadonly().Enough(entry.price)) transaction.Spend(entry.price);
    // Sent before the increment, so the event carries the zero-based index of the step being
    // taken.
    SendOfferGiftReceivedEvent("infinity_free", state.variant);
    ++state.variant;
    if (priced) transaction.Spend(entry.price);
    transaction.Award(entry.freeRewards);
    CollectBonusReward(state);
}

void InfinityOffers::OnTimeout(OfferInfo& state) const {
    // The cap also ends the loop for a cycle made only of free steps, which wraps around and never
    // yields an empty entry.
    for (std::int32_t i = 0; i < kMaxAutoCollectedSteps; ++i) {
        const InfinityOfferEntry entry = GetEntryAt(state, state.variant);
        if (entry.purchase != nullptr || entry.freeRewards.empty()) break;
        // A price accepted here is not spent by this loop; an override that returns true has to
        // settle it on the record itself.
        if (entry.price.exists() && !ShouldAutoCollectPrice(entry.price, state)) break;
        SendOfferGiftReceivedEvent("infinity_free", state.variant);
        FreePartTransaction(*this).Award(entry.freeRewards);
        ++state.variant;
    }
    CalendarOffer::OnTimeout(state);
}

void InfinityOffers::OnActivate(OfferInfo& state) const {
    if (SegmentsTestFor(*this) != nullptr) {
        // Either branch must fill in the record's group before GetPurchaseGroup reads it below;
        // under the test, the sleeping flag also selects the list.
        PaymentsData::GetPaymentsGroup(state);
    } else {
        state.group = OfferSegmentation::GetSegment(segmentation.get(), PaymentsData::CurrentPurchaseGroup());
    }
    const PurchaseGroup* group = GetPurchaseGroup(state);
    Activate(state, group ? group->GetAllPurchases() : std::vector<const IPurchaseData*>());
}

void InfinityOffers::OnStart(OfferInfo& state) const {
    state.variant = 0;
    // The call is virtual, so a derived kind's activation sees variant already at 0 and startCount
    // not yet raised.
    OnActivate(state);
    ++state.startCount;
}

}  // namespace tamrows::configs
