#pragma once

#include "client/widgets/progress_bar.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/time_range.h"

namespace tamrows::client {

// Drives a progress bar from a time range, never animated: the bar shows the time passed of the
// range's duration, and once the end (when set) is reached it shows full and raises `onTimer`.
// While enabled it ticks once a second (all timers share one wait) until the range ends; disabling
// stops the tick, and the next enabling recomputes at once. Main thread.
class DisplayTimer : public engine::core::Component {
public:
    ProgressBar progressBar;
    // Raised once the range's end has been reached, at each update step that finds it so.
    korv::Event<> onTimer;

    const TimeRange& range() const { return range_; }
    // Stores the range; on an active and enabled timer, restarts: one update step now and the tick
    // while it has not ended.
    void SetRange(TimeRange value);
    // The range's end.
    korv::Timestamp target() const { return range_.end; }
    // The empty range (target, target).
    void SetTarget(korv::Timestamp value) { SetRange(TimeRange(value, value)); }
    // Stops the tick.
    void Stop();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    class Tick;
    // Fills the bar; true when the range has ended (onTimer raised).
    bool UpdateStep();
    void Restart();

    TimeRange range_;
    engine::loop::RoutineHandle tick_;
};

}  // namespace tamrows::client
