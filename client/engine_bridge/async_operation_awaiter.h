#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/loop/async_op.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Makes an engine operation awaitable from client coroutines: IsCompleted is the operation's done
// flag, GetResult gives the operation itself, OnCompleted holds a continuation and the first one
// subscribes to the operation's completion; on completion (in the loop's main-thread phase, so on
// the main thread) the held continuations run once, are dropped, and the awaiter unsubscribes.
// Copies share the held continuations. Main thread.
class AsyncOperationAwaiter {
public:
    explicit AsyncOperationAwaiter(std::shared_ptr<engine::loop::AsyncOp> operation);

    bool IsCompleted() const { return state_->operation->done(); }
    const std::shared_ptr<engine::loop::AsyncOp>& GetResult() const { return state_->operation; }
    // Holds `continuation` to run once the operation is done (at once when it already is).
    void OnCompleted(std::function<void()> continuation);

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) {
        OnCompleted(korv::Resumption(handle));
    }
    std::shared_ptr<engine::loop::AsyncOp> await_resume() const { return GetResult(); }

private:
    struct State {
        std::shared_ptr<engine::loop::AsyncOp> operation;
        std::vector<std::function<void()>> continuations;
        engine::core::Subscription completion;
    };
    std::shared_ptr<State> state_;
};

// The awaiter of `operation`; keep it in a local of the coroutine while it waits (g++ 12 may end
// a temporary awaiter before the coroutine resumes, and a dropped awaiter resumes nothing).
inline AsyncOperationAwaiter GetAwaiter(std::shared_ptr<engine::loop::AsyncOp> operation) {
    return AsyncOperationAwaiter(std::move(operation));
}

// Completes once `operation` is done, on the main thread; fails with Error(its error text) when
// the operation failed.
template <class Error = std::runtime_error>
korv::Task<void> Finished(std::shared_ptr<engine::loop::AsyncOp> operation) {
    AsyncOperationAwaiter completion(std::move(operation));
    const std::shared_ptr<engine::loop::AsyncOp> done = co_await completion;
    if (!done->error().empty()) throw Error(done->error());
}

}  // namespace tamrows::client
