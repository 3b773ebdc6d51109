#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// A started timer; dropping the handle does not cancel it.
class ITimer {
public:
    virtual ~ITimer() = default;
    // After Cancel returns, the callback does not start any more. Any thread.
    virtual void Cancel() = 0;
};

// The time source of every network time-out and back-off wait, injected so that tests control the
// time. Implementations are thread-safe.
class ITimerService {
public:
    virtual ~ITimerService() = default;
    // Calls onElapsed once, on a thread of the service, when the delay has passed, unless the
    // timer is cancelled first. A delay of zero or less elapses as soon as possible.
    virtual std::shared_ptr<ITimer> Start(std::chrono::milliseconds delay, std::function<void()> onElapsed) = 0;
    // The clock's current reading, from an arbitrary origin (only differences count); it never
    // goes back. Any thread.
    virtual std::chrono::milliseconds Now() const = 0;
};

// A task that completes once the delay has passed on the service's clock (not cancellable).
korv::Task<void> Delay(ITimerService& timers, std::chrono::milliseconds delay);

}  // namespace quarnel::zeph
