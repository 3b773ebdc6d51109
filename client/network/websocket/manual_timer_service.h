#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/network/websocket/timer_service.h"

namespace quarnel::zeph {

// A timer service whose clock moves only when told to: tests use it to check time-outs and waits
// without sleeping. Thread-safe; elapsed callbacks run on the thread that advances the clock.
class ManualTimerService final : public ITimerService {
public:
    std::shared_ptr<ITimer> Start(std::chrono::milliseconds delay, std::function<void()> onElapsed) override;

    // The clock's current reading (starts at zero).
    std::chrono::milliseconds Now() const override;
    // Moves the clock forward and runs the callbacks of every timer that elapsed, earliest first.
    void Advance(std::chrono::milliseconds step);
    // Waits (in real time, at most realTimeout) until a timer of at most maxDelay is pending, then
    // moves the clock to its deadline and runs what elapsed. Returns that timer's delay, or -1 ms
    // when none became pending in time.
    std::chrono::milliseconds AdvanceToNext(std::chrono::milliseconds maxDelay,
                                            std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
    // Waits (real time) until a timer of at least minDelay is pending; false when none came.
    bool WaitForPending(std::chrono::milliseconds minDelay,
                        std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
    // The delays of every timer started so far, in order.
    std::vector<std::chrono::milliseconds> StartedDelays() const;

private:
    struct Entry;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::milliseconds now_{0};
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<Entry>> pending_;
    std::vector<std::chrono::milliseconds> started_;
};

}  // namespace quarnel::zeph
