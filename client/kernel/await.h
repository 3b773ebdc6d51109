#pragma once

#include <memory>

#include "client/kernel/delegate.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/awaitable.h"

// Waits on the frame scheduler: engine seconds, a game-time duration or second, and callbacks.
// Main thread only; continuations run inside the frame step, under its guard.
namespace tamrows::client {

class Await {
public:
    // Completes once engine time has passed the due time (awaiting 0 resumes in the next step);
    // its result is the length of the frame in which it resumed.
    class TimeAwaitable final : public Awaitable<float> {
    public:
        explicit TimeAwaitable(float dueTime) : time(dueTime) {}
        // Strictly after: a time equal to the engine time is not complete yet.
        bool IsCompleted() const override;
        // Already due: the next frame step; otherwise the engine-time list at time.
        void OnCompleted(Continuation continuation) override;
        void Cancel(const Continuation& continuation) override;

        float time;

    protected:
        float GetTypedResult() override;
    };

    // Completes once game time has reached the second (while no client profile is current the
    // device clock decides the test, but the list waits for a profile).
    class TimestampAwaitable final : public Awaitable<void> {
    public:
        explicit TimestampAwaitable(korv::Timestamp dueTime) : time(dueTime) {}
        bool IsCompleted() const override;
        // On the game-time list at time, whether or not it has passed.
        void OnCompleted(Continuation continuation) override;
        void Cancel(const Continuation& continuation) override;

        korv::Timestamp time;
    };

    // A wait of seconds of engine time from the current frame's time.
    static TimeAwaitable GetAwaiter(float seconds);
    // A wait until Timestamp::Now() + duration.
    static TimestampAwaitable GetAwaiter(korv::Duration duration);
    // A wait until the second (Timestamp::Null: complete at once).
    static TimestampAwaitable GetAwaiter(korv::Timestamp timestamp);
    // An awaitable completed by calling the action handed out in complete.
    static std::shared_ptr<CallbackAwaitable<void>> Callback(Action& complete);
};

}  // namespace tamrows::client
