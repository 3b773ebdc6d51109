/*
 * Implements the ways a game event run can start: by fixed dates, a schedule, a chain, a built-in
 * trigger, an administrator offer or in parallel. StartGameEvent writes the run into the player's
 * record, and GetEndDate later derives the end from that record and the start-up's own data. Chain
 * and administrator start-ups also keep a value in their component slot of the record, so their
 * end date is null until one is stored. Schedules, chains and offers are looked up again at each
 * call, so answers can change between calls.
 */
#include "shared/configs/live/events/game_event_startups.h"

#include <cstdio>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/configs/live/events/detail/first_blocking.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

// Whole days since 1970-01-01 UTC.
std::int32_t DayNumber(korv::Timestamp time) { return time.Day(korv::Duration::Zero); }

// The start-up's storage of type T in the record's slot, or null when nothing is stored. Never
// creates anything.
template <class T>
const T* StoredOf(const GameEventProgress& progress, const GameEventComponent& component) {
    // Reads comps directly because GetComponentStorage would add a slot to an Active record, which
    // a const read must not do.
    std::shared_ptr<korv::AnyObjectWrapper> slot;
    if (!progress.comps.TryGetValue(component.fileId, slot) || !slot) return nullptr;
    return slot->TryGetPtr<T>();
}

// The start-up's storage of type T in the record's slot, created (slot and value) whatever the
// record's state.
template <class T>
T& CreatedOf(GameEventProgress& progress, const GameEventComponent& component) {
    std::shared_ptr<korv::AnyObjectWrapper> slot;
    // A null slot pointer counts as missing. GetComponentStorage would return null here for a
    // record that is not Active, so a start does not depend on the state being set first.
    if (!progress.comps.TryGetValue(component.fileId, slot) || !slot) {
        slot = std::make_shared<korv::AnyObjectWrapper>();
        progress.comps.Set(component.fileId, slot);
    }
    // The slot can survive from an earlier run, so a caller must assign the fields it relies on
    // instead of expecting fresh defaults.
    return slot->GetOrCreateNew<T>();
}

}  // namespace

// Base ---------------------------------------------------------------------------------------------

Requirement GameEventStartup::requirement() const {
    const GameEventData* event = owner();
    return detail::FirstBlocking([&] { return event ? event->GetBaseRequirement() : Requirement::None(); },
                                 [&] { return GetStartupSpecificRequirement(); });
}

bool GameEventStartup::CanShowStartup() const {
    const GameEventData* event = owner();
    const IGameEventsFacts* facts = IGameEventsFacts::Current();
    // The event and the facts are tested before they are used; if either is absent the start-up is
    // hidden.
    return ShouldShowTeaser() && event && event->EventExistsForCurrentPlayer(*this) && !requirement().IsForever() && facts &&
           facts->IsStartupPossible(*this);
}

// Calendar -----------------------------------------------------------------------------------------

std::int32_t CalendarGameEventStartup::launchIdByStartDate() const {
    // Two starts on the same UTC day share an id: 06:00 and 18:00 on 2024-01-01 both give 19723.
    // The override is the way to tell them apart.
    return extra.overrideLaunchId ? extra.overriddenLaunchId : DayNumber(startDate);
}

std::int32_t CalendarGameEventStartup::GetLaunchId(const GameEventProgress*) const { return launchIdByStartDate(); }

korv::Timestamp CalendarGameEventStartup::GetEndDate(const GameEventProgress&) const { return endDate; }

Requirement CalendarGameEventStartup::requirement() const {
    // The date window is added after the base requirements, so the event's own conditions and the
    // expedition node still apply within it.
    return detail::FirstBlocking([&] { return GameEventStartup::requirement(); }, [&] { return Requirement::Time(startDate); },
                                 [&] { return Requirement::TimeBefore(endDate); });
}

Requirement CalendarGameEventStartup::GetStartupSpecificRequirement() const {
    return Requirement::ExpeditionNode(extra.nodeCompleted.get(), false);
}

bool CalendarGameEventStartup::ShouldShowTeaser() const {
    // A null teaser start means no teaser, while a null end date leaves the teaser open-ended. The
    // event's start does not close it; only the end date does.
    return !teaserStartDate.IsNull() && teaserStartDate.Passed() && (endDate.IsNull() || !endDate.Passed());
}

void CalendarGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters*) const {
    // The run counts from the planned start, not from when the player joins: someone joining on
    // the third day gets a start two days back. A null date falls back to the current time.
    progress.timeStart = startDate.IsNull() ? korv::Timestamp::Now() : startDate;
    progress.relaunchId = launchIdByStartDate();
}

void CalendarGameEventStartup::FilterReferences(korv::Timestamp, std::vector<AssetReference<>>&) const {}

std::string CalendarGameEventStartup::displayName() const {
    const std::tm date = [this] {
        const std::time_t seconds = static_cast<std::time_t>(startDate.ToUnixTimeSeconds());
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        return utc;
    }();
    char text[16];
    // tm_mon counts from 0, hence the +1: 5 March gives "03-05". The year is left out, so starts
    // exactly a year apart get the same name.
    std::snprintf(text, sizeof text, "%02d-%02d", date.tm_mon + 1, date.tm_mday);
    return std::string("Startup ") + text;
}

// Periodic -----------------------------------------------------------------------------------------

bool PeriodicGameEventStartup::TryGetSchedule(EventScheduleState& state) const {
    // Clearing the state first means a caller never reads values left over from an earlier lookup
    // when there is no scheduler.
    state = EventScheduleState();
    return scheduler && scheduler->TryGetCurrentOrNextEventScheduleState(*this, state);
}

korv::Timestamp PeriodicGameEventStartup::GetNextTimeStart() const {
    EventScheduleState state;
    return TryGetSchedule(state) ? state.timeStart : korv::Timestamp::Null;
}

std::int32_t PeriodicGameEventStartup::GetLaunchId(const GameEventProgress*) const {
    EventScheduleState state;
    return TryGetSchedule(state) ? DayNumber(state.timeStart) : 0;
}

korv::Timestamp PeriodicGameEventStartup::GetEndDate(const GameEventProgress& progress) const {
    // The equality test works because StartGameEvent copies the entry's start unchanged. For a run
    // started on 1 March, once the scheduler reports the entry of 8 March the starts differ and
    // the end becomes 1 March.
    EventScheduleState state;
    // A run that no longer belongs to the current schedule entry counts as ended at its start.
    return TryGetSchedule(state) && state.timeStart == progress.timeStart ? state.timeEnd : progress.timeStart;
}

Requirement PeriodicGameEventStartup::GetStartupSpecificRequirement() const {
    EventScheduleState state;
    // With no current or next entry there is no date to wait for, so the start-up reports itself
    // closed.
    if (!TryGetSchedule(state)) return Requirement::Closed();
    return detail::FirstBlocking([&] { return Requirement::Time(state.timeStart); }, [&] { return state.requirement; });
}

bool PeriodicGameEventStartup::ShouldShowTeaser() const {
    EventScheduleState state;
    // With a start on day 10 and a teaser of 2 days, this turns true on day 8. It stays true after
    // the start for as long as the scheduler returns that entry.
    return TryGetSchedule(state) && (state.timeStart - teaserDuration).Passed();
}

void PeriodicGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters*) const {
    EventScheduleState state;
    // Without an entry the record is left untouched. Otherwise start and launch id come from the
    // same lookup, so they always describe the same entry.
    if (!TryGetSchedule(state)) return;
    progress.timeStart = state.timeStart;
    progress.relaunchId = DayNumber(state.timeStart);
}

// Chain --------------------------------------------------------------------------------------------

std::int32_t ChainGameEventStartup::GetLaunchId(const GameEventProgress*) const { return DayNumber(korv::Timestamp::Now()); }

korv::Timestamp ChainGameEventStartup::GetEndDate(const GameEventProgress& progress) const {
    const auto* stored = StoredOf<ChainStartupStorage>(progress, *this);
    // The length is the one stored at the start, so later changes to the chain do not move the end
    // of a run in progress.
    return stored ? progress.timeStart + stored->eventDuration : korv::Timestamp::Null;
}

Requirement ChainGameEventStartup::GetStartupSpecificRequirement() const {
    return Requirement::ExpeditionNode(nodeCompleted.get(), false);
}

bool ChainGameEventStartup::startable() const {
    const TimepressingEventChain* chain = TimepressingEventChain::Instance();
    // The null test must stay first, and the chain is asked about this particular start-up only
    // once the player is on it and the start-up is enabled.
    return chain && chain->IsPlayerOnChain() && enabled && chain->CanStartEvent(*this);
}

void ChainGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters*) const {
    progress.timeStart = korv::Timestamp::Now();
    const TimepressingEventChain* chain = TimepressingEventChain::Instance();
    // The run ends exactly where its slot (or its replacement run) ends.
    CreatedOf<ChainStartupStorage>(progress, *this).eventDuration = chain ? chain->GetEventDuration(*this) : korv::Duration::Zero;
    // The launch id is the day of the actual start, so two chain starts on one UTC day share it.
    progress.relaunchId = GetLaunchId(&progress);
    progress.startup = std::dynamic_pointer_cast<GameEventStartup>(SharedFromOwner());
    // The run's own offers may have run in an earlier slot: make each startable again. The Offers
    // module is asked only when there is something to reset.
    if (!overrideOffers || overrideOffers->empty()) return;
    IOfferFacts* offers = IOfferFacts::Current(false);
    // The run is already fully recorded at this point, so an absent Offers module skips only the
    // resets.
    if (!offers) return;
    for (const GameEventOfferStartup& entry : *overrideOffers) {
        if (entry.offer) offers->ResetOffer(*entry.offer);
    }
}

korv::Duration ChainGameEventStartup::timeLeftTeaser() const {
    const TimepressingEventChain* chain = TimepressingEventChain::Instance();
    if (!chain) return korv::Duration::Zero;
    korv::Duration timeBeforeStart;
    // Only the start-up that the chain names as next gets a countdown; the others get zero. The
    // call fills timeBeforeStart before the comparison picks which value to return.
    return chain->GetNextChainStartup(timeBeforeStart).get() == this ? timeBeforeStart : korv::Duration::Zero;
}

const std::vector<GameEventOfferStartup>& ChainGameEventStartup::GetOffers() const {
    // The result is a reference, so the empty case needs a list that outlives the call.
    static const std::vector<GameEventOfferStartup> none;
    return overrideOffers ? *overrideOffers : none;
}

// Built-in -----------------------------------------------------------------------------------------

std::int32_t BuiltinGameEventStartup::GetLaunchId(const GameEventProgress* progress) const {
    // The id is read back from the record, where StartGameEvent puts 0, so built-in runs differ by
    // start time and not by launch id.
    return progress ? progress->relaunchId : 0;
}

korv::Timestamp BuiltinGameEventStartup::GetEndDate(const GameEventProgress& progress) const {
    // The duration is read from the configuration each time, unlike the chain's stored one, so
    // changing it also moves the end of runs in progress.
    return progress.timeStart + duration;
}

Requirement BuiltinGameEventStartup::GetStartupSpecificRequirement() const {
    if (!npe) return Requirement::None();
    const IScenesFacts* scenes = IScenesFacts::Current();
    // When the scenes facts are absent the condition is false, just as when another npe is
    // current.
    return Requirement::Condition(scenes && scenes->GetCurrentNpe() == npe);
}

void BuiltinGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters*) const {
    progress.timeStart = korv::Timestamp::Now();
    progress.relaunchId = 0;
}

// Administrator ------------------------------------------------------------------------------------

std::int32_t AdminGameEventStartup::GetLaunchId(const GameEventProgress* progress) const {
    const auto* stored = progress ? StoredOf<AdminGameEventStartupData>(*progress, *this) : nullptr;
    // While the stored end lies ahead, this matches the id StartGameEvent wrote: a run started on
    // day 19723 and ending on day 19730 keeps 19730 throughout. Afterwards, or with nothing
    // stored, the current day is used.
    return stored && !stored->endTime.Passed() ? DayNumber(stored->endTime) : DayNumber(korv::Timestamp::Now());
}

korv::Timestamp AdminGameEventStartup::GetEndDate(const GameEventProgress& progress) const {
    const auto* stored = StoredOf<AdminGameEventStartupData>(progress, *this);
    return stored ? stored->endTime : korv::Timestamp::Null;
}

void AdminGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const {
    // This is the one kind of start-up here that reads the parameters, so they are mandatory.
    if (!parameters) throw korv::InvalidOperationException("Expected GameEventStartParameters");
    // Holding the shared pointer keeps the offers loaded while the raw offer pointer below is in
    // use.
    const std::shared_ptr<const AdminOffersData> offers = AdminOffersData::Instance();
    // A missing id gives a null offer and so fails in the same way as an unknown one.
    const AdminOffer* offer = parameters->adminStartupId ? offers->GetById(*parameters->adminStartupId) : nullptr;
    // Only a record still valid may launch a run (one past its ttl would start a run that has
    // already ended), and only for a player the record is meant for.
    if (!offer || offer->ttl.Passed() || !offer->FilterPlayer(Status::InstanceReadonly().pstore)) {
        ExceptionExtensions::Fail(this, "Invalid game startup id");
    }
    progress.relaunchId = DayNumber(offer->ttl);
    // The offer's expiry is copied into the record, so GetEndDate does not need the offer again.
    CreatedOf<AdminGameEventStartupData>(progress, *this).endTime = offer->ttl;
}

// Parallel -----------------------------------------------------------------------------------------

std::int32_t ParallelGameEventStartup::GetLaunchId(const GameEventProgress* progress) const {
    return progress ? progress->relaunchId : 0;
}

korv::Timestamp ParallelGameEventStartup::GetEndDate(const GameEventProgress& progress) const {
    // A start at 12:00 with a duration of 48 hours ends at 12:00 two days later, whatever happens
    // to the event it runs beside.
    return progress.timeStart + duration;
}

void ParallelGameEventStartup::StartGameEvent(GameEventProgress& progress, const GameEventStartParameters*) const {
    progress.timeStart = korv::Timestamp::Now();
    progress.relaunchId = 0;
}

}  // namespace tamrows::configs
