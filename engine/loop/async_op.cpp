/*
 * Finishes an operation once and tells its subscribers. Complete and CompleteNow both claim
 * completed_, and the first exchange wins, so Deliver runs once: through the queue for Complete,
 * in place for CompleteNow. OnDone calls later subscribers directly.
 */
#include "engine/loop/async_op.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::loop {

std::shared_ptr<AsyncOp> AsyncOp::Create(MainThreadQueue& queue) {
    return std::shared_ptr<AsyncOp>(new AsyncOp(queue));
}

void AsyncOp::SetProgress(float value) {
    progress_ = value > 1 ? 1.0f : (value > 0 ? value : 0.0f);
}

void AsyncOp::Complete(std::string error) {
    if (completed_.exchange(true)) return;
    progress_ = 1;
    // The posted notification holds the operation until it is delivered.
    queue_.PostCompletion([self = shared_from_this(), error = std::move(error)]() mutable {
        self->Deliver(std::move(error));
    });
}

void AsyncOp::CompleteNow(std::string error) {
    if (completed_.exchange(true)) return;
    progress_ = 1;
    // A callback may drop the last outside reference; this one keeps the operation alive until
    // Emit returns.
    auto self = shared_from_this();
    Deliver(std::move(error));
}

void AsyncOp::Deliver(std::string error) {
    error_ = std::move(error);
    // Set before the callbacks run, so an OnDone made inside one calls its function at once.
    done_ = true;
    finished_.Emit(*this);
}

core::Subscription AsyncOp::OnDone(std::function<void(const AsyncOp&)> fn) {
    auto guarded = [fn = std::move(fn)](const AsyncOp& op) { core::RunLogged([&] { fn(op); }, "[AsyncOp] callback"); };
    if (done_) {
        guarded(*this);
        return {};
    }
    return finished_.Subscribe(std::move(guarded));
}

}  // namespace engine::loop
