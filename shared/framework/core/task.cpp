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
