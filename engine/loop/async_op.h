#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/signal.h"
#include "engine/loop/main_thread_queue.h"

namespace engine::loop {

// An operation that finishes later (a load, a download): its progress, and once finished, whether
// it failed. Completion may be reported from any thread; it reaches the main thread in the loop's
// main-thread phase, where the operation becomes done and its callbacks run. The queue must
// outlive the operation's pending completion.
class AsyncOp : public std::enable_shared_from_this<AsyncOp> {
public:
    // A new unfinished operation that reports to `queue`.
    static std::shared_ptr<AsyncOp> Create(MainThreadQueue& queue);

    // Whether the completion has reached the main thread. Main thread.
    bool done() const { return done_; }
    // How far it is, 0 to 1 (1 once completed). Any thread.
    float progress() const { return progress_.load(); }
    // Why it failed, or empty when it succeeded or is not done. Main thread.
    const std::string& error() const { return error_; }

    // Records progress, clamped to 0 to 1 (NaN counts as 0). Any thread.
    void SetProgress(float value);
    // Finishes the operation, failed when `error` is not empty; later calls do nothing. Any thread.
    void Complete(std::string error = {});
    // Finishes the operation at once: it is done and its callbacks have run when this returns
    // (for an owner that decides on the main thread, such as a request ended by a time-out);
    // does nothing when it was completed before. Main thread.
    void CompleteNow(std::string error = {});

    // Calls `fn` once the operation is done: at once when it already is (the subscription is then
    // empty), else in the main-thread phase after completion while the subscription lives. A
    // callback that throws is logged and the others still run. Main thread.
    [[nodiscard]] core::Subscription OnDone(std::function<void(const AsyncOp&)> fn);

private:
    explicit AsyncOp(MainThreadQueue& queue) : queue_(queue) {}
    void Deliver(std::string error);

    MainThreadQueue& queue_;
    std::atomic<float> progress_{0};
    std::atomic<bool> completed_{false};
    bool done_ = false;
    std::string error_;
    core::Signal<const AsyncOp&> finished_;
};

}  // namespace engine::loop
