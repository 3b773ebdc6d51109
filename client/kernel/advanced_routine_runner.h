#pragma once

#include <memory>
#include <vector>

#include "client/kernel/routine.h"

namespace tamrows::client {

// Gives a runner its next routine when its stack is empty.
class IActionProvider {
public:
    virtual ~IActionProvider() = default;
    // The next routine, or null for none.
    virtual std::shared_ptr<IRoutine> GetNextAction() = 0;
};

// A runner of nested routines with its own stack, itself a routine stepped by its host. A routine
// that yields a routine pushes it, and the nested one takes its first step in the same call; when
// the stack is empty the idle provider is asked for the next routine, and none halts the runner.
// Exit lets guard blocks (ICoroutineGuard) finish their exit part. Main thread only; create it with
// Create, since the host holds it by shared pointer.
class AdvancedRoutineRunner final : public IRoutine, public std::enable_shared_from_this<AdvancedRoutineRunner> {
public:
    // An empty runner on target that starts with the provider's next routine (when there is one).
    // The provider must outlive the runner.
    static std::shared_ptr<AdvancedRoutineRunner> Create(const std::shared_ptr<IRoutineHost>& target,
                                                         IActionProvider* idleProvider);
    // An empty runner on target that starts with the routine.
    static std::shared_ptr<AdvancedRoutineRunner> Create(const std::shared_ptr<IRoutineHost>& target,
                                                         std::shared_ptr<IRoutine> initial);

    // When given a routine: pushes it, sets running and starts the runner on its host.
    void StartInitialAction(std::shared_ptr<IRoutine> routine);
    // When not running: sets running and starts the runner on its host.
    void Run();
    // True when the routine is on the stack.
    bool IsActiveOrQueued(const std::shared_ptr<IRoutine>& routine) const;

    // One step: steps the top routine, going on in the same call through nested routines and ended
    // ones; a routine that throws is logged and halts the runner.
    bool MoveNext() override;
    RoutineYield Current() const override { return current_; }
    void Reset() override {}
    // A step outside the host's stepping; when it yields a value, the host's next step only hands
    // that value over (the host then waits it) without stepping the stack.
    void MoveNextExternal();
    // Prepares an exit: every guard on the stack, from the outermost inwards, is asked to begin
    // exiting (ICoroutineGuard: removed, kept, or kept with everything inside it, where the asking
    // stops); a plain routine stays on a soft exit and is removed and disposed on a hard one (the
    // removed ones innermost first). Then it either restarts the runner
    // when it waits on a wait object and its host is active, or takes a step now.
    void Exit(bool softExit);
    // Disposes every disposable routine of the stack, top down (a failure is logged and the rest are
    // still disposed), stops the runner on its host and empties the stack.
    void Halt();

    // When set, every routine that ends is followed by a hard exit preparation of the rest.
    bool exiting = false;
    bool running() const noexcept { return running_; }
    bool overStarted() const noexcept { return overStarted_; }
    const std::vector<std::shared_ptr<IRoutine>>& stack() const noexcept { return stack_; }

private:
    AdvancedRoutineRunner(const std::shared_ptr<IRoutineHost>& target, IActionProvider* idleProvider);
    void StartOnHost();
    void PopExit(bool softExit);
    static void DisposeLogged(const std::shared_ptr<IRoutine>& routine) noexcept;

    std::weak_ptr<IRoutineHost> target_;
    std::vector<std::shared_ptr<IRoutine>> stack_;
    IActionProvider* idleProvider_;
    bool running_ = false;
    bool overStarted_ = false;
    RoutineYield current_;
    RoutineHandle handle_ = 0;
};

}  // namespace tamrows::client
