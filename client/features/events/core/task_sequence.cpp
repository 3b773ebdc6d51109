#include "client/features/events/core/task_sequence.h"

#include <exception>
#include <string>
#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

std::string TaskSequenceFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

TaskSequence::TaskSequence() : state_(std::make_shared<State>()) {}

TaskSequence::~TaskSequence() { Clear(); }

void TaskSequence::RunTask(DelayedTask task) {
    state_->queue.push_back(std::move(task));
    if (state_->running) return;
    state_->running = true;
    AwaitableExtensions::Eat(Runner(state_));
}

void TaskSequence::Clear() {
    state_->queue.clear();
    ++state_->generation;
}

std::size_t TaskSequence::size() const { return state_->queue.size(); }

bool TaskSequence::running() const { return state_->running; }

korv::Task<void> TaskSequence::Runner(std::shared_ptr<State> state) {
    struct RunningFlag {
        State& state;
        ~RunningFlag() { state.running = false; }
    } flag{*state};
    while (!state->queue.empty()) {
        // The head stays queued while it runs, so a task queued meanwhile waits behind it.
        const DelayedTask head = state->queue.front();
        const std::uint64_t generation = state->generation;
        std::exception_ptr failure;
        try {
            co_await head;
        } catch (...) {
            failure = std::current_exception();
        }
        // A failed task is dropped like a finished one: the tasks queued after it still run.
        if (failure) korv::Logger::Current().LogError("[TaskSequence] A task failed: " + TaskSequenceFailureText(failure));
        // After a clear the queue holds only what was queued since: nothing to drop.
        if (state->generation == generation && !state->queue.empty()) state->queue.pop_front();
    }
}

}  // namespace tamrows::client
