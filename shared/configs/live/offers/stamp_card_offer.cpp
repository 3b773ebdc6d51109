/*
 * Runs a stamp card stored in the offer record as two counters, stamps earned and stamps opened.
 * Activation creates the card, payments raise the earned count, and an interaction pays the stamps
 * between the two counters and moves the opened count up. Each step finds the card's segment again
 * through the variant, so the size is that of the configured stamp list at that moment. The opened
 * count never falls during an interaction, which keeps a stamp from paying twice.
 */
#include "shared/configs/live/offers/stamp_card_offer.h"

#include <algorithm>

#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

std::int32_t CardSize(const StampCardBonusOffer::StampCardOfferSegment& segment) {
    return static_cast<std::int32_t>(segment.stamps.size());
}

// The stamps a paid purchase earns: the first matching extra-stamp entry's, else 1.
std::int32_t StampsFor(const StampCardBonusOffer::StampCardOfferSegment& segment, const IPurchaseData* purchase) {
    const std::optional<std::string> paidId = purchase ? purchase->purchaseId() : std::nullopt;
    for (const StampCardBonusOffer::ExtraStampConfig& extra : segment.extraStamps) {
        // Compares identity, not content: the entry must point to the very object that was bought.
        const bool sameData = extra.data && purchase && static_cast<const IPurchaseData*>(extra.data.get()) == purchase;
        // An entry without an id is skipped here, or it would match a purchase whose id is empty
        // text. A purchase with no id equals no entry.
        const bool sameId = !extra.liveOfferPurchaseId.empty() && paidId == extra.liveOfferPurchaseId;
        // The first match wins, so the order of entries matters when two fit.
        if (sameData || sameId) return extra.stamps;
    }
    return 1;
}

}  // namespace

const StampCardBonusOffer::StampCardOfferSegment& StampCardBonusOffer::GetSegment(const StampCardOfferVariant* variant) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const StampCardOfferSegment empty;
    if (segments.empty()) return empty;
    const std::int32_t index = variant ? variant->segmentIndex : 0;
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < segments.size();
    // With three segments, index 3 or -1 falls back to segment 0, as does a null variant.
    return segments[inside ? static_cast<std::size_t>(index) : 0];
}

const StampCardBonusOffer::StampCardOfferSegment& StampCardBonusOffer::GetSegment() const {
    return GetSegment(GetActiveVariant());
}

void StampCardBonusOffer::OnActivate(OfferInfo& state, const StampCardOfferVariant& variant) const {
    const StampCardOfferSegment& segment = GetSegment(&variant);
    StampState card;
    // A card never holds more earned stamps than it has.
    card.availableCount = std::clamp(segment.startAvailableCount, 0, CardSize(segment));
    // The opened count starts at 0, so stamps given at the start still pay their prizes at the
    // next interaction.
    state.data.Set(card);
    LiveOffer<StampCardOfferVariant>::OnActivate(state, variant);
}

void StampCardBonusOffer::Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const {
    // A payment without a purchase object passes this test and earns the default single stamp.
    if (dynamic_cast<const SubscriptionData*>(payment.purchase) != nullptr) return;
    const StampCardOfferSegment& segment = GetSegment(GetActiveVariant(state));
    const std::int32_t earned = StampsFor(segment, payment.purchase);
    StampState& card = *GetOrCreateOfferState<StampState>(&state);
    const std::int32_t size = CardSize(segment);
    if (card.availableCount >= size) return;
    // Added in 64 bits so that a large configured stamp count cannot overflow; 8 earned plus 5 on
    // a card of 10 gives 10.
    card.availableCount = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(card.availableCount) + earned, 0, size));
    changed = true;
}

void StampCardBonusOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    LiveOffer<StampCardOfferVariant>::OnInteract(state, request);
    const StampCardOfferSegment& segment = GetSegment(GetActiveVariant(state));
    StampState& card = *GetOrCreateOfferState<StampState>(&state);
    const std::int32_t size = CardSize(segment);
    // Taken before the opened count changes; it limits the main reward to the interaction that
    // completes the card.
    const bool wasComplete = card.openedCount >= size;
    const TransactionInfo transaction(&TransactionSource::StampCard);
    const std::int32_t end = std::min(card.availableCount, size);
    // With 2 opened and 5 earned, this pays indexes 2, 3 and 4, and the opened count then becomes
    // 5.
    for (std::int32_t i = std::max(card.openedCount, 0); i < end; ++i) {
        transaction.Award(segment.stamps[static_cast<std::size_t>(i)].rewards);
    }
    card.openedCount = std::max(card.openedCount, card.availableCount);
    if (!wasComplete && size > 0 && card.openedCount >= size) transaction.Award(segment.mainReward);
}

}  // namespace tamrows::configs
