#pragma once

#include <memory>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Wraps an action so that a task tells whether it ran to its end: the first step yields the
// action (the runner runs it to its end), the next sets the result true and ends; disposing the
// wrapper first (an interrupted action) sets it false. A null action completes true on the first
// step. A result once set stays. Main thread.
class StartActionCheck final : public IRoutine, public IDisposable {
public:
    StartActionCheck(std::shared_ptr<IRoutine> action, korv::TaskCompletionSource<bool> completionSource);

    bool MoveNext() override;
    RoutineYield Current() const override;
    // Not supported: a check runs once.
    void Reset() override;
    void Dispose() override;

    korv::TaskCompletionSource<bool> completionSource;
    bool stepped = false;

private:
    std::shared_ptr<IRoutine> current_;
    bool yielded_ = false;
};

}  // namespace tamrows::client
