#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/loop/routine.h"
#include "engine/loop/routine_frames.h"

namespace engine::loop {

// A routine written as a coroutine: `co_yield NextFrame{}`, `co_yield Seconds(2)` or
// `co_yield EndOfFrame{}` between steps. Disposing it (or destroying it) destroys the coroutine
// frame, so the destructors of its locals run. An exception thrown inside leaves Step. Move-only.
// Frames are allocated from RoutineFrames: a released frame's block serves the next of its size.
class RoutineTask final : public Routine {
public:
    struct promise_type {
        Yield current = NextFrame{};
        std::exception_ptr error;

        // Frames come from the thread's kept blocks (see RoutineFrames).
        static void* operator new(std::size_t size) { return RoutineFrames::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Give(frame, size); }

        RoutineTask get_return_object() { return RoutineTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Yield value) noexcept {
            current = value;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    RoutineTask(RoutineTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    RoutineTask& operator=(RoutineTask&& other) noexcept {
        if (this != &other) {
            Dispose();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~RoutineTask() override { Dispose(); }

    // Runs the coroutine to its next yield; false when it has returned (or was disposed).
    bool Step() override {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
        return !handle_.done();
    }
    Yield Current() const override { return handle_ ? handle_.promise().current : Yield{NextFrame{}}; }
    void Dispose() override {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

private:
    explicit RoutineTask(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine::loop
