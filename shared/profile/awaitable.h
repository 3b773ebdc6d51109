#pragma once

#include <algorithm>
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Awaitable objects that client flows await directly: completion is signalled by a plain call and
// continuations are ordinary callbacks. Nothing here is synchronised or touches a scheduler;
// completion runs the continuations on the calling thread (the client's main thread).
namespace tamrows {

// A continuation callback with identity, so a registration can be cancelled: copies of one
// Continuation are the same registration, separately made ones never are (even from equal
// callables).
class Continuation {
public:
    Continuation() = default;
    template <class F>
        requires(std::invocable<F&> && !std::same_as<std::remove_cvref_t<F>, Continuation>)
    Continuation(F&& callback)  // NOLINT: implicit, so a lambda can be handed over as it stands
        : callback_(std::make_shared<const std::function<void()>>(std::forward<F>(callback))) {}

    // Runs the callback (nothing for an empty continuation).
    void operator()() const {
        if (callback_ && *callback_) (*callback_)();
    }
    explicit operator bool() const noexcept { return callback_ && *callback_; }
    // What tells registrations apart: the stored std::function<void()> (null for an empty
    // continuation), shared by copies of one Continuation.
    const void* identity() const noexcept { return callback_.get(); }
    friend bool operator==(const Continuation& a, const Continuation& b) noexcept { return a.callback_ == b.callback_; }

private:
    std::shared_ptr<const std::function<void()>> callback_;
};

namespace detail {
// A continuation that resumes the coroutine at most once, whatever number of times it is run:
// resuming a coroutine again after it went on would corrupt it.
Continuation ResumeOnce(std::coroutine_handle<> handle);
}  // namespace detail

template <class T = void>
class IAwaitable;

// Anything that can be awaited (co_await) and tells its completion to continuations.
// GetResult() is non-virtual so that the typed form can return its value under the same name;
// implementations override GetResultCore().
template <>
class IAwaitable<void> {
public:
    virtual ~IAwaitable() = default;

    virtual bool IsCompleted() const = 0;
    // Takes the outcome: raises the failure, if any; the untyped form yields nothing.
    void GetResult() { GetResultCore(); }
    // The object that is actually awaited (usually this one).
    virtual IAwaitable& GetAwaiter() = 0;
    // Registers a continuation to run at completion.
    virtual void OnCompleted(Continuation continuation) = 0;
    // Removes the last registration of that continuation, if any.
    virtual void Cancel(const Continuation& continuation) = 0;

    // co_await support: resumes at once when completed, else when the awaiter completes.
    auto operator co_await() {
        struct Awaiter {
            IAwaitable* awaiter;
            bool await_ready() const { return awaiter->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) const { awaiter->OnCompleted(detail::ResumeOnce(handle)); }
            void await_resume() const { awaiter->GetResult(); }
        };
        return Awaiter{&GetAwaiter()};
    }

protected:
    virtual void GetResultCore() = 0;
};

// An awaitable with a result of type T.
template <class T>
class IAwaitable : public IAwaitable<void> {
public:
    // The result (the untyped GetResult() takes it and drops it).
    T GetResult() { return GetTypedResult(); }
    IAwaitable& GetAwaiter() override = 0;

    auto operator co_await() {
        struct Awaiter {
            IAwaitable* awaiter;
            bool await_ready() const { return awaiter->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) const { awaiter->OnCompleted(detail::ResumeOnce(handle)); }
            T await_resume() const { return awaiter->GetResult(); }
        };
        return Awaiter{&GetAwaiter()};
    }

protected:
    virtual T GetTypedResult() = 0;
};

template <class T = void>
class Awaitable;

// The base of awaitable classes without a result: awaited as itself, GetResult does nothing.
template <>
class Awaitable<void> : public IAwaitable<void> {
public:
    Awaitable& GetAwaiter() override { return *this; }

protected:
    void GetResultCore() override {}
};

// The base of awaitable classes with a result: awaited as itself.
template <class T>
class Awaitable : public IAwaitable<T> {
public:
    Awaitable& GetAwaiter() override { return *this; }

protected:
    void GetResultCore() override { (void)this->GetTypedResult(); }
};

namespace detail {
// The multicast continuation list of the callback awaitables.
class ContinuationList {
public:
    void Add(Continuation continuation) { entries_.push_back(std::move(continuation)); }
    // Removes the last equal registration.
    void Remove(const Continuation& continuation) {
        auto found = std::find(entries_.rbegin(), entries_.rend(), continuation);
        if (found != entries_.rend()) entries_.erase(std::next(found).base());
    }
    // Runs the entries registered now, in order, over a snapshot (an entry may add or cancel
    // others); a throwing entry stops the run and passes its exception on.
    void Run() const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) entry();
    }

private:
    std::vector<Continuation> entries_;
};
}  // namespace detail

template <class T = void>
class CallbackAwaitable;

// Completed by a call to Callback(). Continuations stay registered: every Callback runs all of
// them, and one registered after completion runs only at a later Callback (awaiting checks
// IsCompleted first and so resumes at once).
template <>
class CallbackAwaitable<void> : public Awaitable<void> {
public:
    bool IsCompleted() const override { return completed_; }
    void OnCompleted(Continuation continuation) override { continuation_.Add(std::move(continuation)); }
    void Cancel(const Continuation& continuation) override { continuation_.Remove(continuation); }

    // Marks the object completed, then runs the continuations; a continuation's exception passes
    // to the caller with the object already completed.
    void Callback() {
        completed_ = true;
        continuation_.Run();
    }

private:
    bool completed_ = false;
    detail::ContinuationList continuation_;
};

// The typed form: Callback(value) stores the result (replacing an earlier one) before completing.
template <class T>
class CallbackAwaitable : public Awaitable<T> {
public:
    bool IsCompleted() const override { return completed_; }
    void OnCompleted(Continuation continuation) override { continuation_.Add(std::move(continuation)); }
    void Cancel(const Continuation& continuation) override { continuation_.Remove(continuation); }

    void Callback(T value) {
        result_ = std::move(value);
        completed_ = true;
        continuation_.Run();
    }

protected:
    // T's default before the first Callback.
    T GetTypedResult() override { return result_; }

private:
    bool completed_ = false;
    T result_{};
    detail::ContinuationList continuation_;
};

// Never completes: continuations are dropped, so awaiting it never resumes.
class NeverAwaitable final : public Awaitable<void> {
public:
    static NeverAwaitable& Instance();
    bool IsCompleted() const override { return false; }
    void OnCompleted(Continuation) override {}
    void Cancel(const Continuation&) override {}
};

// Always complete: a continuation runs at once, on the calling thread.
class AlwaysAwaitable final : public Awaitable<void> {
public:
    static AlwaysAwaitable& Instance();
    bool IsCompleted() const override { return true; }
    void OnCompleted(Continuation continuation) override { continuation(); }
    void Cancel(const Continuation&) override {}
};

}  // namespace tamrows
