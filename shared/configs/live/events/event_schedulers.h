#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

// One run laid out by a scheduler: its start, its end and an extra condition. Immutable.
class EventScheduleState {
public:
    EventScheduleState() = default;
    EventScheduleState(korv::Timestamp start, korv::Timestamp end, Requirement condition)
        : timeStart(start), timeEnd(end), requirement(std::move(condition)) {}

    korv::Timestamp timeStart;
    korv::Timestamp timeEnd;
    Requirement requirement;
};

// A config item that lays the runs of periodic start-ups out on one timeline.
class PeriodicGameEventScheduler : public GameItem {
public:
    // The run of `startup` that is running now or comes next; false when there is none.
    virtual bool TryGetCurrentOrNextEventScheduleState(const PeriodicGameEventStartup& startup,
                                                       EventScheduleState& state) const = 0;

    BOOST_DESCRIBE_CLASS(PeriodicGameEventScheduler, (GameItem), (), (), ())
};

// A fixed sequence of runs repeated back to back from loopStart until loopEnd, with an optional
// scheduler for the time before the loop.
class LoopGameEventScheduler : public PeriodicGameEventScheduler {
public:
    // One run of the loop: its start-up, its length and the gap after it.
    class ScheduledStart {
    public:
        std::shared_ptr<PeriodicGameEventStartup> startup;
        korv::Duration duration;
        korv::Duration gap;
        // The run's end within the first repetition (computed by the scheduler's Init).
        korv::Timestamp endTime;
        // The index in the owner's elements of the next element of the same start-up within one
        // repetition; -1 for none (computed by Init).
        std::int32_t next = -1;

        BOOST_DESCRIBE_CLASS(ScheduledStart, (), (startup, duration, gap), (), ())
    };

    korv::Timestamp loopStart;
    // No run that would end after this time is scheduled; null: no end.
    korv::Timestamp loopEnd;
    std::vector<ScheduledStart> elements;
    // Consulted before loopStart; null: none.
    std::shared_ptr<PeriodicGameEventScheduler> preLoopStart;

    // Builds the timeline (each element's end and per-start-up chain, the period), then runs the
    // base initialisation. Whatever the caches held before is replaced.
    void Init() override;

    // The length of one repetition (at least 1 second once initialised).
    korv::Duration loopPeriod() const noexcept { return loopPeriod_; }
    // The index of the first element of `startup` in one repetition, or -1.
    std::int32_t FirstElementOf(const PeriodicGameEventStartup* startup) const;

    // The run of `startup` whose end is at or after now (the current one up to and including its
    // end second), else the first of the next repetition; false when the start-up has no element
    // or the run would end after loopEnd. Before loopStart a preLoopStart answer ending by
    // loopStart is taken.
    bool TryGetCurrentOrNextEventScheduleState(const PeriodicGameEventStartup& startup,
                                               EventScheduleState& state) const override;

    BOOST_DESCRIBE_CLASS(LoopGameEventScheduler, (PeriodicGameEventScheduler), (loopStart, loopEnd, elements, preLoopStart),
                         (), ())

private:
    korv::Duration loopPeriod_;
    // Appends element `index` at the end of the chain that starts at element `first`.
    void AppendChain(std::int32_t first, std::int32_t index);

    std::unordered_map<const PeriodicGameEventStartup*, std::int32_t> mapByStartup_;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LoopGameEventScheduler)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LoopGameEventScheduler::ScheduledStart)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PeriodicGameEventScheduler)
