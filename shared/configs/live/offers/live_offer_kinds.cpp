/*
 * Applies purchases, interactions, time-outs and payments to an offer's record, and pays out what
 * they unlock. The record's small fields change meaning by kind: variant is a bit mask of bought
 * packages in the three-in-one offer and a line position in the infinity offers, while f counts
 * payments for the any-purchase offer and is a seen flag for the coupon. Infinity lines depend on
 * their variant's Init having sorted the rows and set the length before a position is looked up.
 * Overrides mix their own step with the base call, and the order of the two decides the final
 * state.
 */
#include "shared/configs/live/offers/live_offer_kinds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "shared/configs/live/offers/detail/any_purchase_gift.h"
#include "shared/configs/live/offers/detail/bought_packages.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// At most this many free entries are taken in one time-out: a repeating tail of free entries with
// rewards would otherwise never end the walk.
constexpr std::int32_t kMaxAutoCollectedEntries = 10;

// Source for the three-in-one bonus, the free infinity entries and the score awards; the offer's
// itemId ties the payout to the offer.
TransactionInfo FreePartTransaction(const OfferBase& offer) {
    return TransactionInfo(&TransactionSource::FreePartOfOffers, offer.itemId, korv::FileId::None);
}

// The span views the variant's own reward list without copying it, so it must not outlive the
// variant. A null variant gives an empty span.
template <class TVariant>
std::span<const ItemStack> FreeRewardsOf(const TVariant* variant) {
    return variant ? std::span<const ItemStack>(variant->free.rewards) : std::span<const ItemStack>();
}

// ceil(amount x percent / 100) in exact integers.
std::int64_t PercentRoundedUp(std::int64_t amount, std::int64_t percent) {
    // 64-bit operands keep the product of two 32-bit values from overflowing.
    const std::int64_t product = amount * percent;
    // Adding 99 before the truncating division rounds up: 250 at 15 percent is 3750, and 3849 /
    // 100 gives 38. For negatives, truncation toward zero is already the ceiling: -150 gives -1.
    return product >= 0 ? (product + 99) / 100 : -((-product) / 100);
}

}  // namespace

// Three in one --------------------------------------------------------------------------------------

void ThreeInOneLiveOffer::OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const {
    // Only records the package. The bonus waits for the next OnInteract or OnTimeout, which run
    // the completion check.
    detail::MarkBoughtPackage(state, purchase);
}

bool ThreeInOneLiveOffer::CanGetCompletionAward(const OfferInfo& state) const {
    const std::size_t count = state.purchases ? state.purchases->size() : 0;
    // With three purchases the bits 0 to 2 must be set: variant 7 passes, variant 5 fails at i =
    // 1. A null purchase list counts as empty and passes.
    for (std::size_t i = 0; i < count; ++i) {
        // The index test comes first because shifting a 32-bit value by 32 or more is undefined; a
        // record with more than 32 purchases therefore never qualifies.
        if (i >= 32 || (static_cast<std::uint32_t>(state.variant) & (1u << i)) == 0) return false;
    }
    return true;
}

std::span<const ItemStack> ThreeInOneLiveOffer::GetBonusRewards(const OfferInfo& state) const {
    return FreeRewardsOf(GetActiveVariant(state));
}

namespace {
// Shared ending of OnTimeout and OnInteract: does nothing until every package is bought, then
// reports, pays and closes the offer.
void CompleteThreeInOne(const ThreeInOneLiveOffer& offer, OfferInfo& state) {
    if (!offer.CanGetCompletionAward(state)) return;
    offer.SendOfferGiftReceivedEvent("bonus", state.variant);
    FreePartTransaction(offer).Award(offer.GetBonusRewards(state));
    offer.SetState(state, OfferState::Completed, korv::Timestamp::Now());
}
}  // namespace

void ThreeInOneLiveOffer::OnTimeout(OfferInfo& state) const {
    // The base call must come first: it ends the offer, and a completed set then replaces that
    // state with Completed. In the other order the completion would be overwritten.
    LiveOffer<ThreeInOneOfferVariant>::OnTimeout(state);
    CompleteThreeInOne(*this, state);
}

void ThreeInOneLiveOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    LiveOffer<ThreeInOneOfferVariant>::OnInteract(state, request);
    CompleteThreeInOne(*this, state);
}

// Infinity -------------------------------------------------------------------------------------------

void InfinityOfferVariant::Init() {
    // The line's lookups search the rows by index; a file may list them in any order.
    const auto byIndex = [](const auto& x, const auto& y) { return x.index < y.index; };
    // Stable sorting keeps rows with the same index in their file order.
    std::stable_sort(purchases.begin(), purchases.end(), byIndex);
    std::stable_sort(freeRewards.begin(), freeRewards.end(), byIndex);
    // After sorting, the last row holds the highest index, so back() is enough.
    const std::int32_t lastFree = freeRewards.empty() ? 0 : freeRewards.back().index;
    const std::int32_t lastPurchase = purchases.empty() ? 0 : purchases.back().index;
    // Free rows at 1 and 3 with purchases at 0, 2 and 4 give a length of 5. Two empty lists give
    // 1.
    mainLineLength = korv::WrapAdd(1, std::max(lastFree, lastPurchase));
}

InfinityOfferVariant::LineEntry InfinityOfferVariant::GetEntryAt(std::int32_t position) const {
    if (position >= mainLineLength) {
        // A null owner or one of another kind fails the cast and is treated as a line that does
        // not repeat.
        const auto* offer = dynamic_cast<const InfinityLiveOffer*>(owner);
        const std::int32_t repeat = offer ? offer->repeatLast : 0;
        if (repeat < 1) return {};
        // Folds the position back into the repeating tail: with length 5 and repeat 2, positions
        // 5, 6 and 7 become 3, 4 and 3.
        position = mainLineLength - repeat + (position - mainLineLength) % repeat;
    }
    LineEntry entry;
    // Purchases are searched first, so a purchase hides a free reward that has the same index.
    if (LiveOfferRowExtensions::TryFindByIndex(std::span<const LiveOfferPurchase>(purchases), position, entry.purchase)) {
        return entry;
    }
    LiveOfferRowExtensions::TryFindByIndex(std::span<const LiveOfferFreeReward>(freeRewards), position, entry.freeReward);
    return entry;
}

InfinityOfferEntry InfinityLiveOffer::GetEntryAt(const OfferInfo& state, std::int32_t position) const {
    const InfinityOfferVariant* variant = GetActiveVariant(state);
    if (!variant) return InfinityOfferEntry::Free({});
    const InfinityOfferVariant::LineEntry entry = variant->GetEntryAt(position);
    if (entry.purchase) return InfinityOfferEntry::Paid(entry.purchase);
    // A gap in the line turns into a free entry without rewards. OnInteract steps over such an
    // entry, while OnTimeout stops at it.
    return InfinityOfferEntry::Free(entry.freeReward ? entry.freeReward->rewards : std::vector<ItemStack>());
}

std::span<const GameEventScoreAward> InfinityLiveOffer::GetScoreAwards(const OfferInfo& state) const {
    const InfinityOfferVariant* variant = GetActiveVariant(state);
    return variant ? std::span<const GameEventScoreAward>(variant->scoreAwards) : std::span<const GameEventScoreAward>();
}

bool InfinityLiveOffer::IsPastEnd(const OfferInfo& state, std::int32_t position) const {
    const InfinityOfferVariant* variant = GetActiveVariant(state);
    // A missing variant counts as past the end when nothing repeats, so OnInteract then leaves the
    // record alone.
    return repeatLast < 1 && (!variant || position >= variant->mainLineLength);
}

void InfinityLiveOffer::CollectScoreAward(const OfferInfo& state) const {
    const std::span<const GameEventScoreAward> awards = GetScoreAwards(state);
    // The binary search needs the awards in ascending score order; Init sorts the other two lists
    // but not this one.
    const std::int32_t index = BinarySearch::FindIndex(awards, state.variant);
    if (index < 0) return;
    const GameEventScoreAward& award = awards[static_cast<std::size_t>(index)];
    // Equality makes an award pay only on the step that reaches its score: with scores 3 and 5,
    // variant 4 pays nothing.
    if (award.score == state.variant) FreePartTransaction(*this).Award(award.awards);
}

void InfinityLiveOffer::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    // Advancing before the score check makes the score the number of entries passed: buying entry
    // 0 sets variant to 1 and can pay the award for score 1.
    state.variant = korv::WrapAdd(state.variant, 1);
    CollectScoreAward(state);
}

void InfinityLiveOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    // Past the end of a line that does not repeat there is nothing left to take: advancing there
    // would report gifts and could pay score awards for nothing.
    if (IsPastEnd(state, state.variant)) return;
    const InfinityOfferEntry entry = GetEntryAt(state, state.variant);
    // A paid entry can't be skipped by interacting; only OnPurchase moves past it.
    if (entry.purchase != nullptr) return;
    // The event carries the position of the entry being taken, so it has to be sent before variant
    // advances.
    SendOfferGiftReceivedEvent("infinity_free", state.variant);
    state.variant = korv::WrapAdd(state.variant, 1);
    FreePartTransaction(*this).Award(entry.freeRewards);
    CollectScoreAward(state);
}

void InfinityLiveOffer::OnTimeout(OfferInfo& state) const {
    for (std::int32_t i = 0; i < kMaxAutoCollectedEntries; ++i) {
        const InfinityOfferEntry entry = GetEntryAt(state, state.variant);
        // Stops at the first entry that must be paid for or holds nothing, leaving variant on it.
        if (entry.purchase != nullptr || entry.freeRewards.empty()) break;
        SendOfferGiftReceivedEvent("infinity_free", state.variant);
        FreePartTransaction(*this).Award(entry.freeRewards);
        state.variant = korv::WrapAdd(state.variant, 1);
    }
    LiveOffer<InfinityOfferVariant>::OnTimeout(state);
}

void InfinityLiveOffer::OnStart(OfferInfo& state) const {
    state.variant = 0;
    LiveOffer<InfinityOfferVariant>::OnStart(state);
}

void SequentialOffer::TryFinish(OfferInfo& state) const {
    const InfinityOfferVariant* variant = GetActiveVariant(state);
    if (!variant) return;
    // Counts rows rather than using mainLineLength: two purchases and three free rows complete at
    // variant 5, after positions 0 to 4. This matches the end of the line when indexes run from 0
    // without gaps or repeats.
    const auto steps = static_cast<std::int64_t>(variant->purchases.size() + variant->freeRewards.size());
    if (state.variant >= steps) SetState(state, OfferState::Completed, korv::Timestamp::Now());
}

void SequentialOffer::OnPurchase(OfferInfo& state, const IPurchaseData& purchase) const {
    // The base rule advances variant, so the finish test has to follow it to see the step just
    // taken.
    InfinityLiveOffer::OnPurchase(state, purchase);
    TryFinish(state);
}

void SequentialOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    InfinityLiveOffer::OnInteract(state, request);
    TryFinish(state);
}

bool SequentialOffer::NeedShowExcMark(const OfferInfo& state) const {
    return !GetEntryAt(state, state.variant).freeRewards.empty();
}

// Any purchase ---------------------------------------------------------------------------------------

void AnyPurchaseLiveOffer::OnActivate(OfferInfo& state, const AnyPurchaseLiveOfferVariant&) const {
    // Here f is the payment counter, so each activation starts counting from zero.
    state.f = 0;
    Activate(state, {});
}

bool AnyPurchaseLiveOffer::NeedShowExcMark(const OfferInfo& state) const {
    // This one test also gates the gift in OnInteract and OnTimeout. A requirement of 0 is met
    // before any payment.
    return state.f >= static_cast<float>(requirePurchases);
}

void AnyPurchaseLiveOffer::Event(const PaymentEvent&, OfferInfo& state, bool& changed) const {
    // Only counts. Reaching the requirement does not hand out the gift; that waits for an
    // interaction or the time-out.
    state.f += 1;
    changed = true;
}

std::span<const ItemStack> AnyPurchaseLiveOffer::GetAwards(const OfferInfo& state) const {
    return FreeRewardsOf(GetActiveVariant(state));
}

AssetReferenceScene AnyPurchaseLiveOffer::skin() const {
    const AnyPurchaseLiveOfferVariant* variant = GetActiveVariant();
    return variant ? variant->screenSkin : AssetReferenceScene();
}

void AnyPurchaseLiveOffer::CompleteOffer(OfferInfo& state) const { detail::GiveAnyPurchaseGift(*this, GetAwards(state), state); }

void AnyPurchaseLiveOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    if (NeedShowExcMark(state)) CompleteOffer(state);
}

void AnyPurchaseLiveOffer::OnTimeout(OfferInfo& state) const {
    if (NeedShowExcMark(state)) {
        // An earned gift completes the offer in place of the base time-out, so it is not lost when
        // the player never claimed it.
        CompleteOffer(state);
    } else {
        LiveOffer<AnyPurchaseLiveOfferVariant>::OnTimeout(state);
    }
}

// Coupon ---------------------------------------------------------------------------------------------

void CouponLiveOffer::OnActivate(OfferInfo& state, const CouponOfferVariant&) const {
    // Here f is the seen flag: 0 until the first interaction sets it to 1, which GetAutoShowValue
    // reads.
    state.f = 0;
    Activate(state, {});
}

void CouponLiveOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    state.f = 1;
    LiveOffer<CouponOfferVariant>::OnInteract(state, request);
}

std::int32_t CouponLiveOffer::GetAutoShowValue(const OfferInfo& state) const {
    return state.f == 0 ? std::numeric_limits<std::int32_t>::max() : -1;
}

std::int32_t CouponLiveOffer::GetBonus(const OfferInfo& state) const {
    const CouponOfferVariant* variant = GetActiveVariant(state);
    return variant ? variant->bonus : 0;
}

void CouponLiveOffer::Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const {
    std::int64_t bought = 0;
    if (const auto* bundle = dynamic_cast<const BundlePurchaseData*>(payment.purchase)) {
        for (const ItemStack& stack : bundle->rewards) {
            // The match has to be on the kind of stack, whatever its amount, as a strict match
            // with a zero stack could only ever add zero. Several cash stacks in a bundle add up.
            if (stack == ItemStack::Cash(0)) bought += stack.amount;
        }
    } else if (const auto* cash = dynamic_cast<const CashPurchaseData*>(payment.purchase)) {
        bought = cash->cashAmount;
    } else {
        return;
    }
    // A purchase without cash leaves the coupon unused for a later one.
    if (bought < 1) return;
    // Set even when the bonus comes to nothing, because the offer still ends below.
    changed = true;
    // Capped because the stack is built from a 32-bit amount. Buying 10 at 25 percent gives 3.
    const std::int64_t bonus = std::min<std::int64_t>(PercentRoundedUp(bought, GetBonus(state)),
                                                      std::numeric_limits<std::int32_t>::max());
    // A bonus that rounds to nothing (or a negative percentage) awards nothing rather than failing
    // the payment's processing.
    if (bonus > 0) payment.transaction.Award(ItemStack::Cash(static_cast<std::int32_t>(bonus)));
    // The first qualifying purchase uses up the coupon.
    SetState(state, OfferState::Ended, korv::Timestamp::Now());
}

// Obstacle discount ----------------------------------------------------------------------------------

void ObstacleDiscountLiveOffer::OnActivate(OfferInfo& state, const ObstacleDiscountVariant& variant) const {
    Activate(state, {});
    // The discount lives outside the record, so this grant needs the matching Revoke in OnTimeout.
    ActiveObstacleDiscount::Grant(*this, variant.energyBonus);
}

void ObstacleDiscountLiveOffer::OnTimeout(OfferInfo& state) const {
    ActiveObstacleDiscount::Revoke(*this);
    LiveOffer<ObstacleDiscountVariant>::OnTimeout(state);
}

}  // namespace tamrows::configs
