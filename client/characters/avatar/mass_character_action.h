#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"

namespace tamrows::client {

class EntityController;

// A routine that starts one action on each of several characters (and stands for other
// participants, such as a camera move) and goes on until every one of them has finished; a
// character whose action was exited counts as finished, because its runner disposes the
// wrapper. Stepped by its owner (a cutscene step) once per frame. Main thread.
class MassCharacterAction final : public IRoutine {
public:
    enum class State : std::uint8_t { Initial = 0, Running = 1, Completed = 2 };

    // One participant: a character's action held back for its delay, or an external one.
    class WrappingAction final : public IRoutine, public IDisposable {
    public:
        // `delay` seconds of frame-clock delay (0: none); without `inner` it starts Running.
        WrappingAction(std::shared_ptr<IRoutine> inner, float delay);

        State state = State::Initial;
        // The frame-clock time at which `inner` may start; 0 means at once.
        double startTime = 0;
        // The wrapped routine, or none.
        std::shared_ptr<IRoutine> inner;

        // Initial: becomes Running once the start time is reached (true either way); otherwise
        // becomes Completed (false).
        bool MoveNext() override;
        // `inner` once the state is not Initial, else nothing.
        RoutineYield Current() const override;
        // Not supported: throws korv::NotImplementedException.
        void Reset() override;
        // Completed, also when the runner drops the wrapper because the action was exited.
        void Dispose() override { state = State::Completed; }
    };

    // The wrappers in the order added.
    std::vector<std::shared_ptr<WrappingAction>> actions;

    // Wraps `action` (held back `delay` seconds, 0 for none), appends it and starts it as the
    // controller's new action, the running one exited hard.
    void Add(EntityController& controller, std::shared_ptr<IRoutine> action, float delay);
    // Appends a participant without a routine, already Running; disposing the answer completes it.
    std::shared_ptr<IDisposable> AddExternal();

    // True (nothing produced) while a wrapper is not Completed; false once all are.
    bool MoveNext() override;
    RoutineYield Current() const override { return {}; }
    // Not supported: throws korv::NotImplementedException.
    void Reset() override;
};

}  // namespace tamrows::client
