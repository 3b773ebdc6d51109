#include "shared/framework/core/game_clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
namespace {

// Per thread, as the current profile is: the client's main thread and each in-process server
// session's worker tell their own profile's time, and neither may read the other's.
thread_local const IGameTimeSource* source = nullptr;

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::int64_t()>& DeviceClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int32_t GameClock::Now() {
    if (const IGameTimeSource* current = source) {
        return current->time().value;
    }
    return RealNow();
}

std::int32_t GameClock::RealNow() {
    {
        std::lock_guard lock(ClockMutex());
        if (DeviceClock()) {
            return WrapToInt32(DeviceClock()());
        }
    }
    const auto now = std::chrono::system_clock::now();
    return WrapToInt32(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

std::chrono::system_clock::time_point GameClock::DeviceTime() {
    {
        std::lock_guard lock(ClockMutex());
        if (DeviceClock()) return std::chrono::system_clock::time_point(std::chrono::seconds(DeviceClock()()));
    }
    return std::chrono::system_clock::now();
}

void GameClock::SetSource(const IGameTimeSource* value) noexcept { source = value; }

const IGameTimeSource* GameClock::Source() noexcept { return source; }

void GameClock::SetDeviceClock(std::function<std::int64_t()> clock) {
    std::lock_guard lock(ClockMutex());
    DeviceClock() = std::move(clock);
}

}  // namespace korv
