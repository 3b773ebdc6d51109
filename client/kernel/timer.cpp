/*
 * Keeps at most one entry on the game-time list per timer, with curTime_ non-null while that entry
 * is pending. Schedule can only make the time earlier, while Reschedule moves it either way or
 * cancels. Both take the old entry off before adding the new one, or the old time would fire as
 * well.
 */
#include "client/kernel/timer.h"

#include <utility>

#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

Timer::Timer(Action callback) : callback(std::move(callback)), FireAction(Action::Of<&Timer::Fire>(this)) {}

Timer::Timer(Inert) : FireAction(Action::Of<&Timer::Fire>(this)), curTime_(1), inert_(true) {}

Timer::~Timer() {
    if (inert_) return;
    // Also a firing already taken into the running step, or one left there by Unschedule.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

Timer& Timer::FakeTimer() {
    static Timer fake{Inert{}};
    return fake;
}

void Timer::Schedule(korv::Timestamp t) {
    if (inert_ || t.Passed() || t == korv::Timestamp::Never) return;
    // Pending at 100, a request for 120 is dropped, while one for 80 goes on and replaces it.
    if (!curTime_.IsNull() && curTime_ <= t) return;
    FrameSchedule& schedule = FrameSchedule::Get();
    if (!curTime_.IsNull()) schedule.gameTimeSchedule.Unschedule(FireAction);
    curTime_ = t;
    schedule.gameTimeSchedule.Schedule(FireAction, t);
}

void Timer::Reschedule(korv::Timestamp t) {
    if (inert_ || t == curTime_) return;
    FrameSchedule& schedule = FrameSchedule::Get();
    if (!curTime_.IsNull()) schedule.gameTimeSchedule.Unschedule(FireAction);
    if (t == korv::Timestamp::Never || t.Passed()) {
        curTime_ = korv::Timestamp::Null;
        return;
    }
    curTime_ = t;
    schedule.gameTimeSchedule.Schedule(FireAction, t);
}

void Timer::Unschedule() {
    if (inert_ || curTime_.IsNull()) return;
    // Without a scheduler (its object already gone at teardown) nothing is scheduled any more.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->gameTimeSchedule.Unschedule(FireAction);
    curTime_ = korv::Timestamp::Null;
}

void Timer::Fire() {
    // Cleared before the callback, because a stale time would make a Schedule call inside it drop
    // any later t.
    curTime_ = korv::Timestamp::Null;
    if (callback) callback();
}

}  // namespace tamrows::client
