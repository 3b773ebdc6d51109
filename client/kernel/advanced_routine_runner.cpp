#include "client/kernel/advanced_routine_runner.h"

#include <algorithm>
#include <utility>

#include "client/kernel/coroutine_block_with_exit_guard.h"
#include "client/kernel/disposable.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

AdvancedRoutineRunner::AdvancedRoutineRunner(const std::shared_ptr<IRoutineHost>& target, IActionProvider* idleProvider)
    : target_(target), idleProvider_(idleProvider) {}

std::shared_ptr<AdvancedRoutineRunner> AdvancedRoutineRunner::Create(const std::shared_ptr<IRoutineHost>& target,
                                                                     IActionProvider* idleProvider) {
    std::shared_ptr<AdvancedRoutineRunner> runner(new AdvancedRoutineRunner(target, idleProvider));
    runner->StartInitialAction(idleProvider ? idleProvider->GetNextAction() : nullptr);
    return runner;
}

std::shared_ptr<AdvancedRoutineRunner> AdvancedRoutineRunner::Create(const std::shared_ptr<IRoutineHost>& target,
                                                                     std::shared_ptr<IRoutine> initial) {
    std::shared_ptr<AdvancedRoutineRunner> runner(new AdvancedRoutineRunner(target, nullptr));
    runner->StartInitialAction(std::move(initial));
    return runner;
}

void AdvancedRoutineRunner::StartInitialAction(std::shared_ptr<IRoutine> routine) {
    if (!routine) return;
    stack_.push_back(std::move(routine));
    running_ = true;
    StartOnHost();
}

void AdvancedRoutineRunner::Run() {
    if (running_) return;
    running_ = true;
    StartOnHost();
}

void AdvancedRoutineRunner::StartOnHost() {
    if (auto host = target_.lock()) handle_ = host->StartRoutine(shared_from_this());
}

bool AdvancedRoutineRunner::IsActiveOrQueued(const std::shared_ptr<IRoutine>& routine) const {
    return std::find(stack_.begin(), stack_.end(), routine) != stack_.end();
}

bool AdvancedRoutineRunner::MoveNext() {
    if (overStarted_) {
        // The step outside the host's stepping ran already: this step only hands its value over,
        // so the host waits what the routine asked for (a wait of seconds stays a wait of seconds
        // instead of one frame) and the stack is not stepped twice.
        overStarted_ = false;
        return true;
    }
    while (running_) {
        if (stack_.empty()) {
            std::shared_ptr<IRoutine> next = idleProvider_ ? idleProvider_->GetNextAction() : nullptr;
            if (next) {
                stack_.push_back(std::move(next));
                continue;
            }
            Halt();
            return false;
        }
        const std::size_t index = stack_.size() - 1;
        const std::shared_ptr<IRoutine> top = stack_[index];
        bool goesOn = false;
        try {
            goesOn = top->MoveNext();
        } catch (...) {
            FrameSchedule::LogCurrentException();
            Halt();
            return false;
        }
        if (goesOn) {
            RoutineYield value = top->Current();
            if (auto* nested = std::get_if<std::shared_ptr<IRoutine>>(&value); nested && *nested) {
                stack_.push_back(std::move(*nested));
                continue;
            }
            current_ = std::move(value);
            return true;
        }
        if (index < stack_.size() && stack_[index] == top) stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
        DisposeLogged(top);
        if (exiting) PopExit(false);
    }
    current_ = RoutineYield{};
    running_ = false;
    return false;
}

void AdvancedRoutineRunner::MoveNextExternal() {
    if (MoveNext() && !std::holds_alternative<std::monostate>(current_)) overStarted_ = true;
}

void AdvancedRoutineRunner::Exit(bool softExit) {
    PopExit(softExit);
    const auto host = target_.lock();
    if (std::holds_alternative<WaitSeconds>(current_) && host && host->isActiveAndEnabled()) {
        // Restarting abandons the pending wait; the host takes the first step at once.
        host->StopRoutine(handle_);
        handle_ = host->StartRoutine(shared_from_this());
        return;
    }
    MoveNextExternal();
}

void AdvancedRoutineRunner::Halt() {
    // Every routine is disposed even when one fails, so none keeps what it holds.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) DisposeLogged(*it);
    running_ = false;
    if (auto host = target_.lock()) host->StopRoutine(handle_);
    handle_ = 0;
    stack_.clear();
    current_ = RoutineYield{};
}

void AdvancedRoutineRunner::PopExit(bool softExit) {
    std::vector<std::shared_ptr<IRoutine>> removed;
    // From the outermost routine inwards: a guard answers whether it stays, and whether what runs
    // inside it is asked too; a plain routine stays only on a soft exit.
    for (std::size_t i = 0; i < stack_.size();) {
        auto* guard = dynamic_cast<ICoroutineGuard*>(stack_[i].get());
        const std::int32_t answer = guard ? guard->BeginExiting() : softExit ? ICoroutineGuard::kKeep : ICoroutineGuard::kRemove;
        if (answer == ICoroutineGuard::kKeepAll) break;
        if (answer != ICoroutineGuard::kRemove) {
            ++i;
        } else {
            removed.push_back(std::move(stack_[i]));
            stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) DisposeLogged(*it);
}

void AdvancedRoutineRunner::DisposeLogged(const std::shared_ptr<IRoutine>& routine) noexcept {
    auto* disposable = dynamic_cast<IDisposable*>(routine.get());
    if (!disposable) return;
    try {
        disposable->Dispose();
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

}  // namespace tamrows::client
