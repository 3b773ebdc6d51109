/*
 * Lays a repeating sequence of event runs out on a timeline and answers which run of a start-up is
 * current or next. Init computes the first repetition; queries fold the present time back into it
 * and shift the result forward, so Init must run before any query.
 */
#include "shared/configs/live/events/event_schedulers.h"

namespace tamrows::configs {

void LoopGameEventScheduler::AppendChain(std::int32_t first, std::int32_t index) {
    std::int32_t last = first;
    while (elements[static_cast<std::size_t>(last)].next >= 0) last = elements[static_cast<std::size_t>(last)].next;
    elements[static_cast<std::size_t>(last)].next = index;
}

void LoopGameEventScheduler::Init() {
    mapByStartup_.clear();
    korv::Timestamp t = loopStart;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ScheduledStart& element = elements[i];
        // Clearing the link before chaining keeps a repeated Init from following old ones.
        element.next = -1;
        // With loopStart 0 and runs A (10, gap 5), B (20, gap 0), A (10, gap 5), the ends are 10,
        // 35 and 45, the period is 50, and A's chain is 0 -> 2.
        element.endTime = t + element.duration;
        t = element.endTime + element.gap;
        const auto index = static_cast<std::int32_t>(i);
        auto [slot, inserted] = mapByStartup_.try_emplace(element.startup.get(), index);
        if (!inserted) AppendChain(slot->second, index);
    }
    // The minimum of 1 keeps the division in the lookup valid for an empty loop.
    loopPeriod_ = korv::Duration::Max(t - loopStart, korv::Duration(1));
    PeriodicGameEventScheduler::Init();
}

std::int32_t LoopGameEventScheduler::FirstElementOf(const PeriodicGameEventStartup* startup) const {
    const auto found = mapByStartup_.find(startup);
    return found == mapByStartup_.end() ? -1 : found->second;
}

bool LoopGameEventScheduler::TryGetCurrentOrNextEventScheduleState(const PeriodicGameEventStartup& startup,
                                                                     EventScheduleState& state) const {
    state = EventScheduleState();
    const std::int32_t first = FirstElementOf(&startup);
    if (first < 0) return false;
    const korv::Timestamp now = korv::Timestamp::Now();
    std::int32_t repetition = 0;
    std::int32_t chosen = first;
    if (now < loopStart) {
        EventScheduleState before;
        if (preLoopStart && preLoopStart->TryGetCurrentOrNextEventScheduleState(startup, before) &&
            before.timeEnd <= loopStart) {
            state = before;
            return true;
        }
    } else {
        // In that example, time 112 gives repetition 2 and reduced time 12; A's end 10 has passed,
        // so element 2 is chosen and runs from 135 to 145.
        repetition = (now - loopStart) / loopPeriod_;
        const korv::Timestamp reduced = now - loopPeriod_ * repetition;
        chosen = -1;
        for (std::int32_t at = first; at >= 0; at = elements[static_cast<std::size_t>(at)].next) {
            if (elements[static_cast<std::size_t>(at)].endTime >= reduced) {
                chosen = at;
                break;
            }
        }
        // At time 147 the reduced time 47 is past both ends of A, so its first element in
        // repetition 3 is taken, 150 to 160.
        if (chosen < 0) {
            chosen = first;
            ++repetition;
        }
    }
    const ScheduledStart& element = elements[static_cast<std::size_t>(chosen)];
    const korv::Timestamp end = element.endTime + loopPeriod_ * repetition;
    // A run ending exactly at loopEnd is still allowed.
    if (!loopEnd.IsNull() && loopEnd < end) return false;
    state = EventScheduleState(end - element.duration, end, Requirement::None());
    return true;
}

}  // namespace tamrows::configs
