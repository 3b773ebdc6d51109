#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"

namespace tamrows::client {

// A kernel routine written as a coroutine: `co_yield RoutineYield{}` waits a frame, a WaitSeconds
// or WaitEndOfFrame waits, and a yielded routine runs to its end first when the runner nests
// routines (AdvancedRoutineRunner). Disposing it, or destroying it, destroys the coroutine frame,
// so the destructors of its locals run: a clean-up held by a local runs on disposal and on a
// normal end alike. An exception thrown inside leaves MoveNext. Move-only; main thread.
class RoutineCoroutine final : public IRoutine, public IDisposable {
public:
    struct promise_type {
        RoutineYield current;
        std::exception_ptr error;

        RoutineCoroutine get_return_object() {
            return RoutineCoroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(RoutineYield value) noexcept {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    RoutineCoroutine(RoutineCoroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    RoutineCoroutine& operator=(RoutineCoroutine&& other) noexcept {
        if (this != &other) {
            Dispose();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~RoutineCoroutine() override { Dispose(); }

    // The coroutine on the heap, as runners hold routines.
    static std::shared_ptr<IRoutine> Share(RoutineCoroutine&& coroutine) {
        return std::make_shared<RoutineCoroutine>(std::move(coroutine));
    }

    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
        return !handle_.done();
    }
    RoutineYield Current() const override { return handle_ ? handle_.promise().current : RoutineYield{}; }
    void Dispose() override {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

private:
    explicit RoutineCoroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// Runs a callable when it goes out of scope (a routine's clean-up on exit).
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) action_();
    }
    // The clean-up will not run.
    void Release() { armed_ = false; }

private:
    F action_;
    bool armed_ = true;
};

}  // namespace tamrows::client
