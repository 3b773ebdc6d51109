#pragma once

#include <variant>

namespace engine::loop {

// Resume in the next frame's routine phase.
struct NextFrame {};
// Resume in the first routine phase whose scaled frame time has reached the time of the yield plus
// `seconds` (infinity: never; negative or NaN: the next frame). One value may be yielded by many
// routines; each waits its own full time from its own yield.
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
};
// Resume in the end-of-frame phase of the current frame (of the next one when yielded in or after it).
struct EndOfFrame {};

// What a routine's step hands back: when it wants its next step.
using Yield = std::variant<NextFrame, Seconds, EndOfFrame>;

// A resumable sequence stepped by a RoutineRunner on a host component: a class of its own or a
// RoutineTask coroutine. Main thread.
class Routine {
public:
    virtual ~Routine() = default;
    // Takes one step; false when the routine has finished.
    virtual bool Step() = 0;
    // What the last step yielded.
    virtual Yield Current() const = 0;
    // Releases what the routine holds; called once when it finishes or is stopped.
    virtual void Dispose() {}
};

}  // namespace engine::loop
