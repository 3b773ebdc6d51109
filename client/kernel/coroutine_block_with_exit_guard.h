#pragma once

#include <cstdint>
#include <memory>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"

namespace tamrows::client {

// A routine that agrees to run an exit part when its runner exits (see AdvancedRoutineRunner).
class ICoroutineGuard {
public:
    // The answers of BeginExiting.
    // The guard is removed (and disposed) like a plain routine.
    static constexpr std::int32_t kRemove = 0;
    // The guard stays; the routines inside it are asked in their turn.
    static constexpr std::int32_t kKeep = 1;
    // The guard stays with everything inside it, which runs on untouched.
    static constexpr std::int32_t kKeepAll = 2;

    virtual ~ICoroutineGuard() = default;
    // Told that the runner exits: one of kRemove, kKeep or kKeepAll.
    virtual std::int32_t BeginExiting() = 0;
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
    // Switches to the exit routine; always kKeep.
    std::int32_t BeginExiting() override;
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
