#pragma once

#include <coroutine>
#include <memory>
#include <utility>

#include "shared/framework/core/task.h"

namespace tamrows::client {

// A cold asynchronous task without a result: calling a coroutine declared to return DelayedTask
// runs none of its body. The body starts the first time GetAwaiter (co_await), AsTask or Run is
// called on any copy, runs synchronously up to its first incomplete wait, and never runs twice; its
// completion or failure is held by an inner korv::Task<void> that every await sees. A DelayedTask
// dropped unstarted frees its body without running it. Start it on the thread that awaits it.
class DelayedTask {
public:
    class promise_type;

    // Starts the body when not yet started.
    void Run() const { DoStart(); }
    // Starts the body, then gives the inner task.
    korv::Task<void> AsTask() const {
        DoStart();
        return start_->task;
    }
    // Starts the body, then awaits the inner task.
    auto operator co_await() const {
        DoStart();
        return start_->task.operator co_await();
    }
    bool started() const noexcept { return !start_->body; }

private:
    using Handle = std::coroutine_handle<promise_type>;
    // Shared by the copies of one call: the body not yet started, and the inner task.
    struct Start {
        Handle body;
        korv::Task<void> task;
        Start(Handle body, korv::Task<void> task) : body(body), task(std::move(task)) {}
        Start(const Start&) = delete;
        Start& operator=(const Start&) = delete;
        ~Start() {
            if (body) body.destroy();
        }
    };

    explicit DelayedTask(std::shared_ptr<Start> start) : start_(std::move(start)) {}
    void DoStart() const {
        if (Handle body = std::exchange(start_->body, nullptr)) body.resume();
    }

    std::shared_ptr<Start> start_;
};

// The body's promise: the project's task promise, suspended before its first statement.
class DelayedTask::promise_type final : public korv::detail::TaskPromiseBase<void> {
public:
    DelayedTask get_return_object() {
        // Known to the task machinery, so a started body left waiting can be destroyed with the
        // chain of tasks that awaits it.
        this->frame_ = Handle::from_promise(*this);
        return DelayedTask(std::make_shared<Start>(Handle::from_promise(*this), korv::Task<void>(state_)));
    }
    auto initial_suspend() noexcept {
        struct Cold {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            // The body runs with the context of whoever started it.
            void await_resume() const noexcept { promise->StartFlow(); }
        };
        return Cold{this};
    }
    void return_void() noexcept {}
};

}  // namespace tamrows::client
