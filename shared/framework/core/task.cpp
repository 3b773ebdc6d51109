#include "shared/framework/core/task.h"

#include <stdexcept>

#include "shared/framework/core/logger.h"

namespace korv::detail {

bool TaskStateBase::TryAddContinuation(std::function<void()>&& continuation) {
    std::lock_guard lock(mutex_);
    if (done_.load(std::memory_order_relaxed)) {
        return false;
    }
    continuations_.push_back(std::move(continuation));
    return true;
}

void TaskStateBase::Complete() {
    std::vector<std::function<void()>> continuations;
    {
        std::lock_guard lock(mutex_);
        done_.store(true, std::memory_order_release);
        continuations.swap(continuations_);
    }
    for (auto& continuation : continuations) {
        try {
            continuation();
        } catch (const std::exception& error) {
            Logger::Current().LogException(error);
        } catch (...) {
            Logger::Current().LogError("[Task] A continuation failed with a non-standard exception");
        }
    }
}

bool DestroySuspendedChain(const std::shared_ptr<TaskStateBase>& root) {
    std::vector<FlowPromiseBase*> chain;
    std::vector<std::shared_ptr<TaskStateBase>> states;
    for (std::shared_ptr<TaskStateBase> state = root; state != nullptr && !state->IsCompleted();) {
        FlowPromiseBase* promise = state->producer;
        if (promise == nullptr) break;
        if (!promise->suspended_ || !promise->frame_) return false;
        chain.push_back(promise);
        states.push_back(state);
        state = promise->awaited_;
    }
    if (chain.empty()) return false;
    // Before any frame goes: what their locals' destructors complete or end must neither resume
    // nor destroy a frame of this chain.
    for (FlowPromiseBase* promise : chain) {
        promise->suspended_ = false;
        if (promise->alive_) promise->alive_->store(false, std::memory_order_release);
    }
    // Innermost first: each frame's awaiter holds the state of the task it waits for.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->frame_.destroy();
    // None of these states completes now; what waits on them (an observer holding the task, say)
    // is let go.
    for (const auto& state : states) state->DropContinuations();
    return true;
}

void TaskStateBase::DropContinuations() noexcept {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(continuations_);
    }
}

const std::shared_ptr<TaskState<void>>& CompletedVoidState() {
    // Never destroyed, so tasks that outlive static destruction still read a valid state.
    static const auto* state = new std::shared_ptr<TaskState<void>>(CompletedState<void>(nullptr));
    return *state;
}

void TaskStateBase::ThrowIfFailed() const {
    if (!IsCompleted()) {
        throw std::logic_error("The task has not completed: await it instead of reading its result");
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
}

}  // namespace korv::detail
