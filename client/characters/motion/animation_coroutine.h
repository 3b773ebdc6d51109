#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "client/kernel/disposable.h"
#include "client/kernel/routine.h"

namespace tamrows::client {

// A kernel routine written as a coroutine for the animation routines: `co_yield` a wait, a nested
// routine or nothing (next frame) between steps. Disposing it destroys the coroutine frame, so the
// destructors of its locals (the routines' clean-up guards) run on an exit as on a normal end. An
// exception thrown inside leaves MoveNext. Main thread.
class AnimationCoroutine final : public IRoutine, public IDisposable {
public:
    struct promise_type {
        RoutineYield current;
        std::exception_ptr error;

        AnimationCoroutine get_return_object() {
            return AnimationCoroutine(std::coroutine_handle<promise_type>::from_promise(*this));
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

    AnimationCoroutine(AnimationCoroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    AnimationCoroutine& operator=(const AnimationCoroutine&) = delete;
    ~AnimationCoroutine() override { Dispose(); }

    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.promise().current = {};
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
        return !handle_.done();
    }
    RoutineYield Current() const override { return handle_ ? handle_.promise().current : RoutineYield{}; }
    void Dispose() override {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

private:
    explicit AnimationCoroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace tamrows::client
