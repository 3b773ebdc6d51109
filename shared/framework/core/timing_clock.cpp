/*
 * Returns nanoseconds from an installed clock function, or from the steady clock when none is set,
 * with one mutex guarding the shared function.
 */
#include "shared/framework/core/timing_clock.h"

#include <chrono>
#include <mutex>

namespace korv {
namespace {

std::mutex& ClockLock() {
    static std::mutex lock;
    return lock;
}

std::function<std::int64_t()>& Installed() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t TimingClock::Nanoseconds() {
    {
        const std::lock_guard guard(ClockLock());
        // The function runs while the lock is held, so it must not call TimingClock itself.
        if (const auto& clock = Installed()) return clock();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TimingClock::Use(std::function<std::int64_t()> clock) {
    const std::lock_guard guard(ClockLock());
    Installed() = std::move(clock);
}

}  // namespace korv
