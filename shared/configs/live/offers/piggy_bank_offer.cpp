/*
 * Runs a bank that fills as the player spends one resource and is emptied by a store purchase. All
 * changing state sits in the OfferInfo record; the offer's own methods are const. OnActivate puts
 * the first instance on sale, Event raises the record's f, CalculatePreProcessInfo turns f into
 * the reward, and OnPurchase empties the bank and moves on. Since OnPurchase zeroes f, the reward
 * has to be computed before it. The current instance is looked up anew from the record on each
 * use.
 */
#include "shared/configs/live/offers/piggy_bank_offer.h"

#include <algorithm>
#include <cmath>

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

namespace {

using Variant = PiggyBankOffer::PiggyBankPurchaseGroupVariant;

// The player's premium currency; 0 without a current profile.
std::int32_t PlayerCash() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? IInventoryFacts::Of(*profile).cash() : 0;
}

// The variant the applying offer-segments A/B test gives for the offer and record, when it gives
// one.
bool TestVariant(const PiggyBankOffer& offer, const OfferInfo& state, Variant& variant) {
    const ABTestOfferSegments* segments = nullptr;
    return ABTestsData::GetAbTestByType(segments, nullptr) && segments->GetPiggyBankOfferPurchases(offer, state, variant);
}

// The whole units of the collected amount.
std::int32_t Whole(float collected) { return korv::TruncToInt32(std::floor(static_cast<double>(collected))); }

}  // namespace

Requirement PiggyBankOffer::requirement() const {
    const Requirement calendar = CalendarOffer::requirement();
    if (!calendar.met()) return calendar;
    // At exactly maxCash the bank may still start; CanContinue stops it after a purchase.
    if (maxCash > 0 && PlayerCash() > maxCash) return Requirement::Limit();
    return Requirement::None();
}

Variant PiggyBankOffer::GetGroup(const OfferInfo& state) const {
    Variant variant;
    if (TestVariant(*this, state, variant)) return variant;
    const Variant* entry = detail::ClampedAt(paymentGroupVariants, state.group);
    return entry ? *entry : Variant();
}

std::optional<PiggyBankOffer::PiggyBankInstance> PiggyBankOffer::GetInstance(const OfferInfo& state) const {
    const Variant variant = GetGroup(state);
    const PiggyBankInstance* instance = detail::ClampedAt(variant.instances, state.variant);
    // The instance is copied out because the pointer leads into the local variant, which ends with
    // this call.
    return instance ? std::optional<PiggyBankInstance>(*instance) : std::nullopt;
}

void PiggyBankOffer::UpdateGroup(OfferInfo& state) const {
    Variant variant;
    // Only whether the test answers matters here; the filled variant is dropped, and GetGroup asks
    // the test again.
    if (TestVariant(*this, state, variant)) {
        PaymentsData::GetPaymentsGroup(state);
    } else {
        state.group = OfferSegmentation::GetSegment(segmentation.get(), PaymentsData::CurrentPurchaseGroup());
    }
}

bool PiggyBankOffer::CanContinue(const OfferInfo& state) const {
    if (maxCash != 0 && PlayerCash() >= maxCash) return false;
    return state.ends.TimeLeft() >= minDuration;
}

void PiggyBankOffer::ActivateInstance(OfferInfo& state) const {
    std::vector<const IPurchaseData*> purchases;
    const std::optional<PiggyBankInstance> instance = GetInstance(state);
    // A plain pointer adds no ownership, so the loaded configuration has to keep the purchase
    // alive.
    if (instance && instance->purchase) purchases.push_back(instance->purchase.get());
    Activate(state, std::move(purchases));
}

void PiggyBankOffer::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const {
    const std::optional<PiggyBankInstance> instance = GetInstance(state);
    if (!instance || !(spending.stack == instance->minReward)) return;
    const auto cap = static_cast<float>(instance->maxReward);
    if (!(state.f < cap)) return;
    // Fractions stay in f, so small spendings add up: with cashback 0.5, two spendings of 1 take f
    // from 0 to 0.5 to 1.0, and the whole part rises by 0, then 1. The cap limits the rise too:
    // from 10.5 with a cap of 12, spending 5 stops at 12, a rise of 2.
    const std::int32_t wholeBefore = Whole(state.f);
    state.f = std::min(state.f + cashback * static_cast<float>(spending.stack.amount), cap);
    const std::int32_t rise = Whole(state.f) - wholeBefore;
    if (addFakeAward && rise > 0) Inventory::InstanceReadonly().AwardFake(this, rise);
    changed = true;
}

bool PiggyBankOffer::CalculatePreProcessInfo(OfferInfo& state, const IPurchaseData&, PaymentPreProcessInfo& info) const {
    const std::optional<PiggyBankInstance> instance = GetInstance(state);
    if (!instance || state.f < static_cast<float>(instance->minReward.amount)) return false;
    // The fraction is not paid out: with a least amount of 100, an f of 100.7 gives 100, while
    // 99.9 was refused above.
    info.rewards.push_back(instance->minReward.WithAmount(Whole(state.f)));
    return true;
}

void PiggyBankOffer::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    state.f = 0;
    UpdateGroup(state);
    state.variant = korv::WrapAdd(state.variant, 1);
    if (CanContinue(state)) {
        const Variant variant = GetGroup(state);
        const auto count = static_cast<std::int32_t>(variant.instances.size());
        if (variant.loopLast && count > 0) {
            // With three instances, selling the last raises variant to 3 and this brings it back
            // to 2, so the stored index does not grow with each repeat.
            state.variant = std::min(state.variant, count - 1);
            ActivateInstance(state);
            return;
        }
        // GetInstance clamps its index, so without this check an index past the end would sell the
        // last instance again.
        if (state.variant >= 0 && state.variant < count) {
            ActivateInstance(state);
            return;
        }
    }
    // The last instance was sold (without loopLast) or time or premium currency stops the bank.
    SetState(state, OfferState::Completed, korv::Timestamp::Now());
}

void PiggyBankOffer::OnActivate(OfferInfo& state) const {
    state.variant = 0;
    UpdateGroup(state);
    ActivateInstance(state);
}

bool PiggyBankOffer::HasLastChance(const OfferInfo& state) const {
    if (!hasLastChance) return false;
    const std::optional<PiggyBankInstance> instance = GetInstance(state);
    // The same threshold as in CalculatePreProcessInfo, so a last chance is reported only for an
    // amount that can be bought.
    return instance && state.f >= static_cast<float>(instance->minReward.amount);
}

}  // namespace tamrows::configs
