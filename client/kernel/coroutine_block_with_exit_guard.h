#pragma once

#include <memory>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"

namespace tamrows::client {

// A routine that agrees to run an exit part when its runner exits (see AdvancedRoutineRunner).
class ICoroutineGuard {
public:
    virtual ~ICoroutineGuard() = default;
    // True when the routine stays on the stack to run its exit part.
    virtual bool BeginExiting() = 0;
};

// A block that holds its place on a runner's stack and, once told to exit, runs its exit routine
// to the end. Without a main routine it waits forever until then; with one it steps the main
// routine until that ends (which ends the block) or the exit begins.
class CoroutineBlockWithExitGuard final : public IRoutine, public ICoroutineGuard, public IDisposable {
public:
    CoroutineBlockWithExitGuard(std::shared_ptr<IRoutine> exitActions, std::shared_ptr<IRoutine> actions = nullptr);

    bool MoveNext() override;
    RoutineYield Current() const override { return current_; }
    void Reset() override {}
    // Switches to the exit routine; always true.
    bool BeginExiting() override;
    // Disposes the main routine, then the exit routine, each when it is disposable.
    void Dispose() override;

    bool exiting() const noexcept { return exiting_; }

private:
    std::shared_ptr<IRoutine> actions_;
    std::shared_ptr<IRoutine> exitActions_;
    bool exiting_ = false;
    RoutineYield current_;
};

}  // namespace tamrows::client
