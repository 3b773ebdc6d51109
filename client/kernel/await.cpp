/*
 * Turns waits into entries on the frame scheduler: engine-time waits go to the next frame or the
 * engine-time list, game-time waits to the game-time list. An awaitable holds only its due time,
 * so cancelling rebuilds the action from the same continuation to find the entry.
 */
#include "client/kernel/await.h"

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

bool Await::TimeAwaitable::IsCompleted() const { return time < Engine::Clock().time(); }

void Await::TimeAwaitable::OnCompleted(Continuation continuation) {
    auto action = Action::FromContinuation(continuation);
    FrameSchedule& schedule = FrameSchedule::Get();
    if (time < Engine::Clock().time()) {
        schedule.ScheduleNextFrame(std::move(action));
    } else {
        schedule.realTimeSchedule.Schedule(std::move(action), time);
    }
}

// Which list OnCompleted chose is not recorded, so the action is taken off both.
void Await::TimeAwaitable::Cancel(const Continuation& continuation) {
    const auto action = Action::FromContinuation(continuation);
    FrameSchedule& schedule = FrameSchedule::Get();
    schedule.UnscheduleNextFrame(action);
    schedule.realTimeSchedule.Unschedule(action);
}

float Await::TimeAwaitable::GetTypedResult() { return Engine::Clock().frameDuration(); }

bool Await::TimestampAwaitable::IsCompleted() const { return time <= korv::Timestamp::Now(); }

void Await::TimestampAwaitable::OnCompleted(Continuation continuation) {
    FrameSchedule::Get().gameTimeSchedule.Schedule(Action::FromContinuation(continuation), time);
}

void Await::TimestampAwaitable::Cancel(const Continuation& continuation) {
    FrameSchedule::Get().gameTimeSchedule.Unschedule(Action::FromContinuation(continuation));
}

// At engine time 10, a wait of 2 seconds is due at 12, and a frame at exactly 12 does not complete
// it yet.
Await::TimeAwaitable Await::GetAwaiter(float seconds) { return TimeAwaitable(Engine::Clock().time() + seconds); }

Await::TimestampAwaitable Await::GetAwaiter(korv::Duration duration) {
    return TimestampAwaitable(korv::Timestamp::Now() + duration);
}

Await::TimestampAwaitable Await::GetAwaiter(korv::Timestamp timestamp) { return TimestampAwaitable(timestamp); }

std::shared_ptr<CallbackAwaitable<void>> Await::Callback(Action& complete) {
    auto awaitable = std::make_shared<CallbackAwaitable<void>>();
    // The action shares ownership, so the awaitable outlives a waiter that lets go before complete
    // is called.
    complete = [awaitable] { awaitable->Callback(); };
    return awaitable;
}

}  // namespace tamrows::client
