/*
 * Decides when an online bonus may start, whether online time counts now and when a started bonus
 * ends. IsStartupPossible judges the player's running bonus, while requirement judges the
 * conditions of one kind of start-up, and neither calls the other. The event kind takes its times
 * from the player's own event record.
 */
#include "shared/configs/catalog/progression/online_bonus.h"

#include <algorithm>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/expeditions/expedition_events.h"

namespace tamrows::configs {

namespace {

// The player's record of the event, or null.
const GameEventProgress* RecordOf(const std::shared_ptr<TimepressingExpeditionEventData>& gameEvent) {
    if (!gameEvent) return nullptr;
    const IGameEventsFacts* events = IGameEventsFacts::Current();
    return events ? events->GetProgress(*gameEvent) : nullptr;
}

}  // namespace

std::shared_ptr<OnlineBonusData> OnlineBonusData::Instance() { return detail::LastLoaded<OnlineBonusData>(); }

bool OnlineBonusStartup::IsStartupPossible() const {
    const IOnlineBonusFacts* bonus = IOnlineBonusFacts::Current();
    if (bonus == nullptr) return true;
    if (!bonus->endTime().Passed()) return false;
    if (bonus->startup() != this) return true;
    // The comparison includes equality: with maxStartCount 1, a count of 1 still passes and 2 is
    // refused.
    return maxStartCount >= bonus->totalStartCount();
}

Requirement LevelOnlineBonusStartup::requirement() const { return Requirement::Level(minLevel) & Requirement::MaxLevel(maxLevel); }

Requirement TimepressingEventOnlineBonusStartup::requirement() const {
    const GameEventProgress* record = RecordOf(gameEvent);
    if (record == nullptr) return Requirement::Closed();
    // With both margins at 12 hours, an event running from hour 0 to hour 72 gives a window from
    // hour 12 to hour 60; one of 24 hours or less leaves no window.
    return Requirement::GameEvent(gameEvent.get()) & Requirement::Time(record->timeStart + timeAfterStartEvent) &
           Requirement::TimeBefore(record->timeEnd() - timeBeforeEventFinished) & Requirement::ExpeditionNode(startNode.get(), false);
}

bool TimepressingEventOnlineBonusStartup::CanHandleOnline() const {
    const IScenesFacts* scenes = IScenesFacts::Current();
    return gameEvent && scenes && scenes->GetCurrentScene() == gameEvent->scene;
}

korv::Timestamp TimepressingEventOnlineBonusStartup::GetEndTime() const {
    const korv::Timestamp end = korv::Timestamp::Now() + duration;
    const GameEventProgress* record = RecordOf(gameEvent);
    // A one-day bonus started 5 hours before the event's end lasts only those 5 hours.
    return record ? std::min(end, record->timeEnd()) : end;
}

}  // namespace tamrows::configs
