/*
 * Applies active A/B actions to values that would otherwise come straight from config. The
 * replacement lookups ask ABTestsData for one applying action, search it for the offer, and fall
 * back to the offer's own value when either step finds nothing. The event start-up switch folds
 * over all active actions instead, while the calendar and pay-group rules run on an action the
 * caller already holds. InstallAbTestRuleSources hands the screen cooldown lookup to PopupNoise,
 * which knows offers just as GameItem.
 */
#include <algorithm>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/detail/ab_test_rule_sources.h"
#include "shared/configs/live/abtests/detail/first_entry_for.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/framework/configloader/config_errors.h"
#include "shared/economy/popup_noise.h"

namespace tamrows::configs {

korv::Duration ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(const OfferBase& forOffer) {
    const ABTestActionReplaceScreenShowCd* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, nullptr)) {
        // An applying action without an entry for this offer falls through to the offer's own
        // cooldown; no second action is tried.
        if (const Replacement* replacement = detail::FirstEntryFor(action->replacements, forOffer)) {
            return replacement->newScreenShowCooldown;
        }
    }
    return forOffer.screenShowCooldown;
}

bool ABTestActionReplaceLastChance::GetCorrectedLastChance(const OfferBase& forOffer, const OfferInfo& state) {
    const ABTestActionReplaceLastChance* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, nullptr)) {
        if (const Replacement* replacement = detail::FirstEntryFor(action->replacements, forOffer)) {
            return replacement->newLastChance;
        }
    }
    // Reached only without a replacement, so `state` has no influence on a replaced answer.
    return forOffer.HasLastChance(state);
}

std::shared_ptr<OfferPurchaseData> ABTestActionReplaceFlashOffer::CorrectPurchase(std::shared_ptr<OfferPurchaseData> original) {
    const ABTestActionReplaceFlashOffer* action = nullptr;
    // The choice hangs on finding an action, not on its pointer, so a null replacement is returned
    // as a real result.
    return ABTestsData::GetAbTestByType(action, nullptr) ? action->replacement : original;
}

bool ABTestActionEventStartup::CorrectStartable(const GameEventStartup& startup, bool startable) {
    const auto lists = [&startup](const std::vector<std::shared_ptr<GameEventStartup>>& list) {
        // Compares addresses: the start-up must be the very object the config lists hold, not an
        // equal copy.
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &startup; });
    };
    for (const auto& [action, group] : ABTestsData::GetActiveAbTestsByType<ABTestActionEventStartup>()) {
        if (group < 1) continue;
        // Order matters. For a startable start-up that A disables and B enables, A then B gives
        // false, then true; B then A leaves true, then gives false.
        startable = startable ? !lists(action->disableStartups) : lists(action->enableStartups);
    }
    return startable;
}

void ABTestActionCalendarOffer::UpdateCalendar(OfferStartupSet& startups) const {
    if (!removeOffers.empty()) {
        // Collected first and erased afterwards, because erasing from the set inside the range
        // loop would invalidate its iterator.
        std::vector<const IOfferStartup*> removed;
        for (const IOfferStartup* startup : startups) {
            const auto offer = startup->GetOffer();
            const bool listed = std::any_of(removeOffers.begin(), removeOffers.end(), [&](const auto& listedOffer) {
                return listedOffer && GameItem::Equals(listedOffer.get(), offer.get());
            });
            const korv::Timestamp end = startup->GetEndTime();
            // With a range of 100 to 200, a start-up ending at 200 is removed and one ending at
            // 201 stays.
            if (listed && (removeOffersDateRangeStart.IsNull() || end >= removeOffersDateRangeStart) &&
                (removeOffersDateRangeEnd.IsNull() || end <= removeOffersDateRangeEnd)) {
                removed.push_back(startup);
            }
        }
        for (const IOfferStartup* startup : removed) startups.erase(startup);
    }
    // Runs after the removal, so an added start-up of a listed offer survives. The set receives
    // addresses of addOffers elements, so this action must outlive the set and the vector must not
    // change meanwhile.
    for (const OfferCalendar::Startup& startup : addOffers) startups.insert(&startup);
}

bool ABTestActionOverridePayGroup::IsOverrideNeeded(std::int32_t& toGroup) const {
    // Written even when the result is false, so callers must test the result before using the
    // group.
    toGroup = setGroupTo;
    const auto& history = IPaymentFacts::Current().PaymentHistory();
    // The empty test must come first, as back() needs an element; the last entry is taken as the
    // latest payment. A payment exactly afterNoPaymentsFor old does not trigger the override.
    return history.empty() || (korv::Timestamp::Now() - history.back().time).value > afterNoPaymentsFor.value;
}

namespace detail {

void InstallAbTestRuleSources() {
    PopupNoise::SetScreenCooldownSource([](const GameItem& offer) {
        const auto* typed = dynamic_cast<const OfferBase*>(&offer);
        // The pointer form of dynamic_cast yields null for a non-offer, which lets the error name
        // the item.
        if (typed == nullptr) throw korv::InvalidCastException("'" + offer.name() + "' is not an offer and has no screen cooldown");
        return ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(*typed);
    });
}

}  // namespace detail

}  // namespace tamrows::configs
