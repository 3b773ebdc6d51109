#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <variant>

// Resumable routines: sequence objects that a routine host steps once per frame, or after the
// wait they yielded is over. A routine yields no value (resume next frame), a wait of seconds, or
// the end of the frame, or another routine (which only the client's nested runner understands).
namespace tamrows::client {

class IRoutine;

// A wait of a number of seconds of engine time; infinity waits forever.
struct WaitSeconds {
    float seconds = 0;
    static constexpr WaitSeconds Forever() { return {std::numeric_limits<float>::infinity()}; }
    friend constexpr bool operator==(WaitSeconds, WaitSeconds) = default;
};

// A wait until the current frame has been drawn (the frame's end-of-frame phase). Hosts without
// graphics have no such phase; Utils::EndOfFrameWait gives none there.
struct WaitEndOfFrame {
    friend constexpr bool operator==(WaitEndOfFrame, WaitEndOfFrame) = default;
};

// What a routine step hands on: none, a wait, a wait for the end of the frame, or a nested routine.
using RoutineYield = std::variant<std::monostate, WaitSeconds, std::shared_ptr<IRoutine>, WaitEndOfFrame>;

// A resumable routine. MoveNext advances it one step: true with Current() set while it goes on,
// false once it has ended.
class IRoutine {
public:
    virtual ~IRoutine() = default;
    virtual bool MoveNext() = 0;
    // The value of the last step.
    virtual RoutineYield Current() const = 0;
    // Restarts the sequence where a routine supports it; by default nothing.
    virtual void Reset() {}
};

// The handle of a routine started on a host; 0 is none.
using RoutineHandle = std::uint64_t;

// The host that steps routines each frame (a component of a scene object in the engine; a fake in
// tests). Main thread only.
class IRoutineHost {
public:
    virtual ~IRoutineHost() = default;
    // Starts stepping the routine: the first step is taken at once, as the engine does.
    virtual RoutineHandle StartRoutine(std::shared_ptr<IRoutine> routine) = 0;
    // Stops a routine started on this host; an unknown or ended handle is ignored.
    virtual void StopRoutine(RoutineHandle handle) = 0;
    // Stops every routine this host steps.
    virtual void StopAllRoutines() = 0;
    // True while the host's object is active and the host enabled, so its routines advance.
    virtual bool isActiveAndEnabled() const = 0;
};

}  // namespace tamrows::client
