#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/framework/core/flow_context.h"

// The one coroutine task type of the code base.
//
// - A task starts running when its coroutine is called (no initial suspension) and runs
//   synchronously up to its first real suspension.
// - A task may be awaited any number of times, by several awaiters at once; awaiting a finished
//   task resumes at once. The result is copied out to each awaiter; a failure is rethrown to each.
// - Completion resumes the waiting coroutines and runs the OnCompleted callbacks inline, on the
//   thread that completed the task, in the order they were added.
// - Flow context: the coroutine captures the caller's FlowContext when it starts, runs with it,
//   and on every suspension stores its own context and gives the thread back the context it had
//   before; on every resume it installs its own again. So a FlowLocal value (the current request
//   scope) follows each flow through its awaits, and changes made inside a task do not leak into
//   the caller once the task suspends or finishes. Every co_await inside a Task coroutine is
//   wrapped for this, whatever the awaited type.
// - Dropping a Task does not cancel it; the coroutine frame keeps its own result state alive and
//   frees itself on completion. An unobserved failure is dropped.
// - A task that waits for something that will never come (a run or a re-initialisation ended, a
//   dialog that never answers) is ended by its owner with DestroyIfSuspended: its frame and the
//   frames of the tasks it awaits are destroyed, and resuming any of them later does nothing.
namespace korv {

template <class T = void>
class Task;

namespace detail {

class FlowPromiseBase;

// Completion state shared by a task, its coroutine and its awaiters. Thread-safe: the result is
// stored once, then Complete publishes it.
class TaskStateBase {
public:
    bool IsCompleted() const noexcept { return done_.load(std::memory_order_acquire); }

    // Queues a callback for completion and returns true; when already done, returns false and
    // leaves the callback untouched for the caller to run.
    bool TryAddContinuation(std::function<void()>&& continuation);

    // Reserves the single right to store a result; false when it was taken already.
    bool TryClaim() noexcept { return !claimed_.exchange(true); }
    void StoreException(std::exception_ptr error) noexcept { error_ = std::move(error); }
    // Marks the state done and runs the queued continuations in order. A continuation that
    // throws is logged and the others still run.
    void Complete();
    // Drops the queued continuations unrun: for a state that will never complete (its coroutine
    // was destroyed), whose continuations may hold the state itself.
    void DropContinuations() noexcept;

    // Rethrows the stored failure, if any. Throws std::logic_error when not completed.
    void ThrowIfFailed() const;
    const std::exception_ptr& Exception() const noexcept { return error_; }

    // The coroutine that completes this state, while its frame lives; null for a state completed
    // from outside (TaskCompletionSource, FromResult).
    FlowPromiseBase* producer = nullptr;

private:
    std::mutex mutex_;
    std::atomic<bool> done_{false};
    std::atomic<bool> claimed_{false};
    std::vector<std::function<void()>> continuations_;
    std::exception_ptr error_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    void StoreValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    const T& Value() const {
        ThrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void StoreValue() noexcept {}
    void Value() const { ThrowIfFailed(); }
};

// Stores a value or a failure into a fresh state and completes it.
template <class T, class... U>
std::shared_ptr<TaskState<T>> CompletedState(std::exception_ptr error, U&&... value) {
    auto state = std::make_shared<TaskState<T>>();
    state->TryClaim();
    if (error) {
        state->StoreException(std::move(error));
    } else if constexpr (std::is_void_v<T> || sizeof...(U) > 0) {
        state->StoreValue(std::forward<U>(value)...);
    }
    state->Complete();
    return state;
}

// The one state shared by every Task<void>::Completed(): a finished state is never written again,
// so all of them can read the same one.
const std::shared_ptr<TaskState<void>>& CompletedVoidState();

// Gives the awaiter of an awaitable: its member operator co_await when it has one, else the
// object itself (kept by reference when it is an lvalue, so awaiters with identity keep it).
template <class A>
decltype(auto) GetAwaiter(A&& awaitable) {
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
        return std::forward<A>(awaitable).operator co_await();
    } else {
        return std::forward<A>(awaitable);
    }
}

// The flow-context and suspension bookkeeping of a running coroutine.
class FlowPromiseBase {
public:
    // At the start: the coroutine runs with the caller's context.
    void StartFlow() { outer_ = FlowContext::Current(); }
    // On suspension: keep this flow's context, give the thread its previous one back.
    void LeaveFlow() {
        flow_ = std::exchange(FlowContext::Current(), std::move(outer_));
        suspended_ = true;
    }
    // On resumption: remember the thread's context, install this flow's.
    void EnterFlow() {
        suspended_ = false;
        awaited_.reset();
        outer_ = std::exchange(FlowContext::Current(), std::move(flow_));
    }
    // On completion: the flow's context ends with it.
    void EndFlow() { FlowContext::Current() = std::move(outer_); }

    template <class A>
    auto await_transform(A&& awaitable);

    // The flag that tells the resumptions of this frame whether it still exists (made at the first
    // suspension that asks for it).
    const std::shared_ptr<std::atomic<bool>>& AliveFlag() {
        if (!alive_) alive_ = std::make_shared<std::atomic<bool>>(true);
        return alive_;
    }
    // Notes the task this frame now waits for, so DestroyIfSuspended reaches its frame too.
    void NoteAwaited(std::shared_ptr<TaskStateBase> state) { awaited_ = std::move(state); }

protected:
    ~FlowPromiseBase() = default;
    // The frame of this promise, set by the typed promise.
    std::coroutine_handle<> frame_;

private:
    friend bool DestroySuspendedChain(const std::shared_ptr<TaskStateBase>& root);

    FlowContext flow_;
    FlowContext outer_;
    bool suspended_ = false;
    std::shared_ptr<TaskStateBase> awaited_;
    std::shared_ptr<std::atomic<bool>> alive_;
};

// The coroutine whose awaiter is being suspended on this thread (set around the inner awaiter's
// await_suspend), so the resumption it makes can be told when the frame is destroyed.
struct Suspending {
    FlowPromiseBase* promise = nullptr;
    void* frame = nullptr;
};
inline thread_local Suspending currentSuspension;

// The alive flag of the coroutine `handle` when it is the one being suspended by a Task
// coroutine's await on this thread; null otherwise (it is then resumed unconditionally).
inline std::shared_ptr<const std::atomic<bool>> AliveFlagOf(std::coroutine_handle<> handle) {
    const Suspending& now = currentSuspension;
    if (now.promise == nullptr || now.frame != handle.address()) return nullptr;
    return now.promise->AliveFlag();
}

// Destroys the suspended frame of `root`'s coroutine and those of the tasks it awaits, innermost
// first; false, destroying nothing, when the state has no frame or a frame of the chain runs.
bool DestroySuspendedChain(const std::shared_ptr<TaskStateBase>& root);

}  // namespace detail

// Resumes a suspended coroutine, unless its frame was destroyed meanwhile (DestroyIfSuspended).
// Made inside an awaiter's await_suspend; the resumption paths of awaiters use it.
class Resumption {
public:
    explicit Resumption(std::coroutine_handle<> handle) : handle_(handle), alive_(detail::AliveFlagOf(handle)) {}
    void operator()() const {
        if (alive_ && !alive_->load(std::memory_order_acquire)) return;
        handle_.resume();
    }

private:
    std::coroutine_handle<> handle_;
    std::shared_ptr<const std::atomic<bool>> alive_;
};

namespace detail {

// Wraps any awaiter so the flow context is swapped around the suspension.
template <class Awaiter>
class FlowAwaiter {
public:
    FlowAwaiter(Awaiter&& inner, FlowPromiseBase& promise)
        : inner_(std::forward<Awaiter>(inner)), promise_(&promise) {}

    bool await_ready() { return inner_.await_ready(); }

    template <class P>
    auto await_suspend(std::coroutine_handle<P> handle) {
        // Swap before handing the handle on: the inner awaiter may resume it at once, even on
        // another thread, after which this frame must not be touched.
        suspended_ = true;
        promise_->LeaveFlow();
        struct Scope {
            Suspending saved;
            explicit Scope(Suspending now) : saved(std::exchange(currentSuspension, now)) {}
            ~Scope() { currentSuspension = saved; }
        };
        using Result = decltype(inner_.await_suspend(handle));
        try {
            const Scope scope(Suspending{promise_, handle.address()});
            if constexpr (std::is_void_v<Result>) {
                inner_.await_suspend(handle);
            } else {
                return inner_.await_suspend(handle);
            }
        } catch (...) {
            suspended_ = false;
            promise_->EnterFlow();
            throw;
        }
    }

    decltype(auto) await_resume() {
        if (suspended_) {
            suspended_ = false;
            promise_->EnterFlow();
        }
        return inner_.await_resume();
    }

private:
    Awaiter inner_;
    FlowPromiseBase* promise_;
    bool suspended_ = false;
};

template <class A>
auto FlowPromiseBase::await_transform(A&& awaitable) {
    using Awaiter = decltype(GetAwaiter(std::forward<A>(awaitable)));
    return FlowAwaiter<Awaiter>(GetAwaiter(std::forward<A>(awaitable)), *this);
}

template <class T>
class TaskPromiseBase : public FlowPromiseBase {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) { state_->producer = this; }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame destroyed while suspended leaves its state without a producer (never completed).
    ~TaskPromiseBase() {
        if (state_) state_->producer = nullptr;
    }

    auto initial_suspend() noexcept {
        struct Start {
            TaskPromiseBase* promise;
            bool await_ready() const noexcept { return true; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept { promise->StartFlow(); }
        };
        return Start{this};
    }

    auto final_suspend() noexcept {
        struct Finish {
            TaskPromiseBase* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) const noexcept {
                auto state = std::move(promise->state_);
                state->producer = nullptr;
                promise->EndFlow();
                // Completion runs after the frame is gone, so a continuation may drop the last
                // reference to everything the coroutine used.
                handle.destroy();
                state->Complete();
            }
            void await_resume() const noexcept {}
        };
        return Finish{this};
    }

    void unhandled_exception() noexcept { state_->StoreException(std::current_exception()); }

protected:
    std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise;

}  // namespace detail

// A coroutine task producing a T (or nothing for Task<void>). See the notes at the top.
template <class T>
class [[nodiscard]] Task {
public:
    using State = detail::TaskState<T>;
    using promise_type = detail::TaskPromise<T>;

    // An empty task (like a null task reference); only IsValid may be asked of it.
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // A task that has already completed with the value.
    template <class U>
    static Task FromResult(U&& value) {
        return Task(detail::CompletedState<T>(nullptr, std::forward<U>(value)));
    }
    // An already completed Task<void>.
    static Task Completed()
        requires std::is_void_v<T>
    {
        return Task(detail::CompletedVoidState());
    }
    // A task that has already failed with the error.
    static Task FromException(std::exception_ptr error) { return Task(detail::CompletedState<T>(std::move(error))); }

    bool IsValid() const noexcept { return state_ != nullptr; }
    bool IsCompleted() const noexcept { return state_->IsCompleted(); }
    bool IsFaulted() const noexcept { return IsCompleted() && state_->Exception() != nullptr; }
    // The failure of a faulted task, else null.
    std::exception_ptr Exception() const noexcept { return IsCompleted() ? state_->Exception() : nullptr; }

    // The result of a completed task (a reference to it, nothing for Task<void>); rethrows its
    // failure. Throws std::logic_error when the task has not completed (there is no blocking wait).
    decltype(auto) GetResult() const { return state_->Value(); }

    // Calls the callback once the task completes (at once, on this thread, when it already has).
    void OnCompleted(std::function<void()> callback) const {
        if (!state_->TryAddContinuation(std::move(callback))) callback();
    }

    // Ends a task that waits for something that will not come: when its coroutine and every task
    // it awaits in turn are suspended, destroys their frames (innermost first; their locals are
    // destroyed, the task never completes, and a later resumption of any of them does nothing)
    // and returns true. Otherwise (completed, completed from outside, or a frame of the chain is
    // running) does nothing and returns false. On the thread the task runs on.
    bool DestroyIfSuspended() const { return state_ && detail::DestroySuspendedChain(state_); }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->IsCompleted(); }
            bool await_suspend(std::coroutine_handle<> handle) const {
                const detail::Suspending& now = detail::currentSuspension;
                if (now.promise != nullptr && now.frame == handle.address()) now.promise->NoteAwaited(state);
                return state->TryAddContinuation(Resumption(handle));
            }
            T await_resume() const { return state->Value(); }
        };
        return Awaiter{state_};
    }

private:
    std::shared_ptr<State> state_;
};

namespace detail {

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object() {
        this->frame_ = std::coroutine_handle<TaskPromise>::from_promise(*this);
        return Task<T>(this->state_);
    }

    template <class U>
    void return_value(U&& value) {
        this->state_->StoreValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object() {
        this->frame_ = std::coroutine_handle<TaskPromise>::from_promise(*this);
        return Task<void>(this->state_);
    }
    void return_void() noexcept {}
};

}  // namespace detail

// A task completed from outside (by a callback, another thread or a test): the promise side of
// Task. Copies share one task. The first SetResult or SetException wins; later calls return false.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    template <class... U>
    bool SetResult(U&&... value) const {
        if (!state_->TryClaim()) return false;
        state_->StoreValue(std::forward<U>(value)...);
        state_->Complete();
        return true;
    }
    bool SetException(std::exception_ptr error) const {
        if (!state_->TryClaim()) return false;
        state_->StoreException(std::move(error));
        state_->Complete();
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace korv
