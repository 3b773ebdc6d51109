/*
 * Decides which dated offers can start for the current player and with what length, style and
 * conditions. The calendar gathers pointers to its entries in a set, which A/B actions may then
 * alter, and each entry answers through the startup interface either itself or through a proxy
 * that forwards to it. Requirements are worked out anew on each call from the clock, the profile
 * and the offer's record.
 */
#include "shared/configs/live/offers/calendar_offer.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

CalendarOfferStyle CalendarOffer::GetStyleFromInfo(const OfferInfo* state) const {
    if (state != nullptr && state->style) {
        for (const CalendarOfferStyle& style : styles) {
            if (style.name == *state->style) return style;
        }
    }
    return OfferBase::GetStyleFromInfo(state);
}

Requirement CalendarOffer::requirement() const {
    const Requirement level = Requirement::Level(minLevel);
    // Only one condition is reported at a time: the account age comes up once the level is met.
    return level.met() ? Requirement::TimeAfterInstall(minTimeAfterInstall) : level;
}

std::vector<std::shared_ptr<OfferBase>> CalendarOffer::AllAdminOffers() {
    std::vector<std::shared_ptr<OfferBase>> result;
    for (const auto& offer : GameData::All<OfferBase>()) {
        if (std::dynamic_pointer_cast<CalendarOffer>(offer) || std::dynamic_pointer_cast<LiveOffer<>>(offer)) {
            result.push_back(offer);
        }
    }
    return result;
}

std::shared_ptr<OfferBase> OfferStartupProxy::GetOffer() const { return source ? source->GetOffer() : nullptr; }

korv::Duration OfferStartupProxy::GetDuration() const { return source ? source->GetDuration() : korv::Duration(); }

korv::Timestamp OfferStartupProxy::GetEndTime() const { return source ? source->GetEndTime() : korv::Timestamp(); }

std::optional<std::string> OfferStartupProxy::GetStyle() const {
    return source ? source->GetStyle() : std::nullopt;
}

std::int32_t OfferStartupProxy::GetVersion() const { return source ? source->GetVersion() : 0; }

Requirement OfferStartupProxy::requirement() const {
    if (source == nullptr) return Requirement::Closed();
    // The startup interface does not itself derive from IHasPrerequisites, so this casts across to
    // a sibling base of the actual object and gives null if it has none.
    const auto* prerequisites = dynamic_cast<const IHasPrerequisites*>(source);
    return prerequisites ? prerequisites->requirement() : Requirement::None();
}

korv::Duration OfferCalendar::Startup::GetDuration() const {
    return clampDurationByEndTime ? duration.ClampFromNow(endTime) : duration;
}

Requirement OfferCalendar::Startup::requirement() const {
    if (!offer) return Requirement::Closed();
    // Tested before the dates, so a used entry reports Limit even after its endTime. A completion
    // at or before startTime belongs to an earlier run and does not count.
    if (const IOfferFacts* facts = IOfferFacts::Current(true); facts && facts->GetLastCompletion(*offer) > startTime) {
        return Requirement::Limit();
    }
    if (!startTime.Passed()) return Requirement::Time(startTime);
    // A null endTime leaves the entry open without a closing date.
    if (!endTime.IsNull() && endTime.Passed()) return Requirement::Closed();
    return offer->requirement();
}

void OfferCalendar::CompileListOfOfferStartups(OfferStartupSet& set) const {
    // The set holds addresses of elements of startups, so that vector must not be changed while
    // the set is in use.
    for (const Startup& startup : startups) set.insert(&startup);
    for (const auto& [action, group] : ABTestsData::GetActiveAbTestsByType<ABTestActionModifyOfferCalendar>()) {
        // Group 0 leaves the calendar as it is.
        if (group > 0) action->UpdateCalendar(set);
    }
}

void OfferCalendar::RemoveOldStartups() {
    std::erase_if(startups, [](const Startup& startup) { return startup.endTime.Passed(); });
}

bool OfferCalendar::IsStartupActive(const OfferBase& offer) const {
    // Only the dates count here; the player's level and an earlier completion, which
    // Startup::requirement tests, play no part.
    return std::any_of(startups.begin(), startups.end(), [&](const Startup& startup) {
        return startup.offer && GameItem::Equals(startup.offer.get(), &offer) && startup.startTime.Passed() &&
               !startup.endTime.Passed();
    });
}

}  // namespace tamrows::configs
