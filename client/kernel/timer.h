#pragma once

#include "client/kernel/delegate.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// A reusable one-shot callback at a game-time second, kept as one entry on the scheduler's
// game-time list while pending. Main thread only; the callback runs inside the frame step's guard.
// Not copyable: its list entry names this object.
class Timer {
public:
    // Idle, with the callback (may be empty).
    explicit Timer(Action callback = {});
    // Removes a pending entry, so no list entry outlives the timer.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // A shared inert timer: reads as pending at second 1, so Schedule never arms it; Reschedule and
    // Unschedule leave it untouched too.
    static Timer& FakeTimer();

    // Arms the timer at t, or moves a pending time earlier. Ignored when t has passed (0 or reached),
    // is Timestamp::Never, or is not earlier than the pending time.
    void Schedule(korv::Timestamp t);
    // Moves the pending time to t; t never reached (Timestamp::Never) or passed cancels without firing.
    void Reschedule(korv::Timestamp t);
    // Cancels a pending time.
    void Unschedule();
    // Clears the pending time, then calls the callback (which may schedule the timer again).
    void Fire();

    // The pending time, Timestamp::Null when idle.
    korv::Timestamp curTime() const noexcept { return curTime_; }

    Action callback;
    // The entry placed on the game-time list: this timer's Fire.
    const Action FireAction;

private:
    struct Inert {};
    explicit Timer(Inert);

    korv::Timestamp curTime_;
    bool inert_ = false;
};

}  // namespace tamrows::client
