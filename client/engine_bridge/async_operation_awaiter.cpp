/*
 * Lets several continuations wait on one engine operation through a single subscription, which is
 * made by the first and serves those added later.
 */
#include "client/engine_bridge/async_operation_awaiter.h"

#include <cassert>

namespace tamrows::client {

AsyncOperationAwaiter::AsyncOperationAwaiter(std::shared_ptr<engine::loop::AsyncOp> operation)
    : state_(std::make_shared<State>()) {
    assert(operation && "AsyncOperationAwaiter: give an operation");
    state_->operation = std::move(operation);
}

void AsyncOperationAwaiter::OnCompleted(std::function<void()> continuation) {
    if (IsCompleted()) {
        continuation();
        return;
    }
    state_->continuations.push_back(std::move(continuation));
    if (state_->continuations.size() > 1) return;
    // The state is held weakly: an awaiter dropped before completion runs nothing.
    state_->completion = state_->operation->OnDone([weak = std::weak_ptr<State>(state_)](const engine::loop::AsyncOp&) {
        // The strong reference keeps the state alive through the loop even if a continuation drops
        // the last awaiter.
        const auto state = weak.lock();
        if (!state) return;
        // Moved out before running, so a continuation that calls OnCompleted again cannot change
        // the list being walked.
        auto continuations = std::exchange(state->continuations, {});
        state->completion = {};
        for (auto& continuation : continuations) continuation();
    });
}

}  // namespace tamrows::client
