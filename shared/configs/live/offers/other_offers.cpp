/*
 * Implements when several special offers open, what they put on sale and how they react to events.
 * The requirement methods test their conditions in order and return the first unmet one, while the
 * OnActivate methods fill the player's record. Configs are shared and const, so progress lives in
 * the OfferInfo passed in: the daily bonus keeps its day counter in f and its next claim time in
 * t, and the token offer keeps its balance in f.
 */
#include "shared/configs/live/offers/other_offers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/profile.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

void DoubleInviteBonusOffer::Init() {
    instance_.Set(this);
    CalendarOffer::Init();
}

Requirement DoubleInviteBonusOffer::requirement() const {
    const InvitationData* invitation = InvitationData::Instance();
    if (invitation == nullptr || !invitation->IsEnabledOnCurrentPlatform() || !invitation->IsInvitationAvailable()) {
        return Requirement::Closed();
    }
    const Requirement calendar = CalendarOffer::requirement();
    if (!calendar.met()) return calendar;
    // A zero or negative wait skips the click lookup; without friends facts the wait is counted
    // from the null time.
    if (minTimeAfterLastInvite <= korv::Duration::Zero) return Requirement::None();
    const IFriendsFacts* friends = IFriendsFacts::Current();
    const korv::Timestamp lastClick = friends ? friends->lastInviteClick() : korv::Timestamp::Null;
    return Requirement::Time(lastClick + minTimeAfterLastInvite);
}

void DoubleInviteBonusOffer::OnActivate(OfferInfo& state) const { Activate(state, {}); }

void OfferWithDecor::OnActivate(OfferInfo& state) const {
    // The lookup can yield no entry or an empty one, so both are checked before the pointer is
    // used; either way the offer still becomes active, with nothing to buy.
    const auto* entry = detail::ClampedAt(purchases, PaymentsData::CurrentPurchaseGroup());
    if (entry == nullptr || *entry == nullptr) {
        Activate(state, {});
        return;
    }
    Activate(state, {entry->get()});
}

Requirement NoAdsOffer::requirement() const {
    if (!IPaymentFacts::Current().PaymentHistory().empty()) return Requirement::Closed();
    return Requirement::TimeAfterInstall(minTimeAfterInstall);
}

void NoAdsOffer::OnActivate(OfferInfo& state) const {
    // Set before the base activation, which receives the record with its end already in place.
    state.ends = korv::Timestamp::Never;
    SimpleOffer::OnActivate(state);
}

void NoAdsOffer::Event(const PaymentEvent&, OfferInfo& state, bool& changed) const {
    SetState(state, OfferState::Ended, korv::Timestamp::Now());
    changed = true;
}

Requirement StarterDailyBonus::requirement() const {
    const ABTestActionStarterDailyBonus* starter = nullptr;
    if (!ABTestsData::GetAbTestByType(starter, nullptr)) return Requirement::Closed();
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr) return Requirement::Closed();
    // The age limit is returned itself when unmet, so the caller gets the time condition and not a
    // plain Closed.
    const Requirement young = Requirement::TimeBefore(profile->GetModule<Status>(true).created + maxTimeAfterInstall);
    if (!young.met()) return young;
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::DailyBonus);
}

void StarterDailyBonus::OnActivate(OfferInfo& state) const {
    state.ends = korv::Timestamp::Never;
    Activate(state, {});
}

void StarterDailyBonus::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    // An empty reward list has no day to pay.
    if (state.t.Passed() && !daysRewards.empty()) {
        // The clamp keeps the index valid if the list is now shorter than the player's progress:
        // with f = 5 and three rewards, day is 2, the last reward is paid and f = 6 completes the
        // offer.
        const auto last = static_cast<std::int32_t>(daysRewards.size()) - 1;
        const std::int32_t day = std::clamp(korv::TruncToInt32(state.f), 0, last);
        state.f += 1;
        TransactionInfo transaction(&TransactionSource::StarterDailyBonus, itemId, korv::FileId::None);
        transaction.extra = std::make_shared<TransactionExtra>(std::to_string(day));
        transaction.Award(daysRewards[static_cast<std::size_t>(day)]);
        const korv::Timestamp now = korv::Timestamp::Now();
        // f was already raised, so it counts paid days: with seven rewards, the claim at f = 6
        // pays index 6 and completes at 7.
        if (state.f >= static_cast<float>(daysRewards.size())) {
            SetState(state, OfferState::Completed, now);
        } else {
            state.t = korv::Timestamp::DayStart(now.Day(dayResetTime) + 1, dayResetTime);
        }
    }
    OfferBase::OnInteract(state, request);
}

bool TokenEndlessOffer::ShouldAutoCollectPrice(const ItemStack& price, OfferInfo& state) const {
    // A true answer has already charged the price, so call this once per collection: a balance of
    // 3.5 and a price of 3 leave 0.5, while a price of 4 changes nothing.
    if (price.ItemId() != itemId || state.f < static_cast<float>(price.amount)) return false;
    state.f -= static_cast<float>(price.amount);
    return true;
}

void TokenEndlessOffer::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const {
    if (!(spending.stack == tokenPrice) || tokenPrice.amount < 1) return;
    state.f += static_cast<float>(spending.stack.amount) / static_cast<float>(tokenPrice.amount);
    changed = true;
    const float whole = std::floor(state.f);
    // Written as a negation so that a NaN balance also stops here, before the conversion to an
    // integer.
    if (!(whole >= 1.0f)) return;
    const std::int32_t tokens = korv::TruncToInt32(whole);
    spending.transaction.Award(ItemStack::Special(this, tokens));
    state.f -= whole;
}

}  // namespace tamrows::configs
