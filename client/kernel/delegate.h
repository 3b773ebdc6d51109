#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/profile/awaitable.h"

// The client's comparable callbacks. Two callbacks are equal when they call the same method on
// the same object, so unscheduling, the "unique" scheduling forms and event removal find a
// registration by the method it calls; a callback made from a lambda equals only its own copies.
namespace tamrows::client {

template <class... Args>
class Delegate {
public:
    // The empty callback: calling it does nothing.
    Delegate() = default;

    // A callback that calls the member function Method on object (not owned: the object must
    // outlive every registration of the callback).
    template <auto Method, class T>
    static Delegate Of(T* object) {
        Delegate result;
        result.target_ = object;
        result.thunk_ = &MethodThunk<Method, T>;
        return result;
    }

    // A callback owning a copy of the callable; equal only to its own copies.
    template <class F>
        requires(std::is_invocable_v<std::decay_t<F>&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>)
    Delegate(F&& callable)  // NOLINT: implicit, so a lambda is handed over as it stands
    {
        using Stored = std::decay_t<F>;
        auto owned = std::make_shared<Stored>(std::forward<F>(callable));
        target_ = owned.get();
        hold_ = std::move(owned);
        thunk_ = &CallableThunk<Stored>;
    }

    // A continuation of the awaitables, equal to every callback made from a copy of it.
    static Delegate FromContinuation(const Continuation& continuation)
        requires(sizeof...(Args) == 0)
    {
        Delegate result;
        if (!continuation.identity()) return result;
        auto owned = std::make_shared<Continuation>(continuation);
        result.target_ = continuation.identity();
        result.hold_ = std::move(owned);
        result.thunk_ = &ContinuationThunk;
        return result;
    }

    using Thunk = void (*)(const void* target, Args...);

    // The callback's call without its ownership: valid while some copy of the callback lives.
    struct Call {
        Thunk thunk = nullptr;
        const void* target = nullptr;
        void operator()(Args... args) const {
            if (thunk) thunk(target, std::forward<Args>(args)...);
        }
        explicit operator bool() const noexcept { return thunk != nullptr; }
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Calls the callback; nothing for the empty one. Exceptions pass to the caller.
    void operator()(Args... args) const {
        if (thunk_) thunk_(target_, std::forward<Args>(args)...);
    }
    Call call() const noexcept { return Call{thunk_, target_}; }
    // What keeps the callable alive; null for a bound method and the empty callback.
    const std::shared_ptr<void>& owner() const noexcept { return hold_; }
    explicit operator bool() const noexcept { return thunk_ != nullptr; }
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.thunk_ == b.thunk_ && a.target_ == b.target_;
    }

private:
    template <auto Method, class T>
    static void MethodThunk(const void* target, Args... args) {
        (static_cast<T*>(const_cast<void*>(target))->*Method)(std::forward<Args>(args)...);
    }
    template <class F>
    static void CallableThunk(const void* target, Args... args) {
        (*static_cast<F*>(const_cast<void*>(target)))(std::forward<Args>(args)...);
    }
    // A continuation's identity is its stored function object.
    static void ContinuationThunk(const void* target, Args...) {
        const auto& function = *static_cast<const std::function<void()>*>(target);
        if (function) function();
    }

    Thunk thunk_ = nullptr;
    const void* target_ = nullptr;
    std::shared_ptr<void> hold_;
};

// A callback without arguments.
using Action = Delegate<>;

// A multicast callback: the subscribers in the order they were added (duplicates allowed).
// Main thread only.
template <class... Args>
class MulticastDelegate {
public:
    // Adds a subscriber at the end (an empty callback is ignored).
    void Add(Delegate<Args...> handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    // Removes the last registration equal to the handler, as combined callbacks do; nothing when
    // absent.
    void Remove(const Delegate<Args...>& handler) {
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i] == handler) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // Removes every subscriber that calls a method of the object.
    void RemoveAllOf(const void* target) {
        std::erase_if(handlers_, [&](const Delegate<Args...>& handler) { return handler.call().target == target; });
    }
    // Removes every subscriber.
    void Clear() noexcept { handlers_.clear(); }
    bool empty() const noexcept { return handlers_.empty(); }
    std::size_t size() const noexcept { return handlers_.size(); }

    // Calls the subscribers present now, in order, over a snapshot; the first exception stops the
    // call and passes to the caller.
    void operator()(Args... args) const {
        if (handlers_.empty()) return;
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) handler(args...);
    }
    // The subscribers present now, in order (for callers that guard each one).
    std::vector<Delegate<Args...>> Snapshot() const { return handlers_; }

private:
    std::vector<Delegate<Args...>> handlers_;
};

}  // namespace tamrows::client
