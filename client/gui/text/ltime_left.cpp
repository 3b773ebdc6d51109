/*
 * Drives a countdown by re-arming one timer instead of ticking. Following the string arms the
 * timer for the next moment its text changes. When it fires, the listeners are notified first,
 * then the timer is armed again or, once the timestamp has passed, the callback runs. Text is
 * computed from game time on each call, so no remaining time is stored.
 */
#include "client/gui/text/ltime_left.h"

#include "shared/runtime/game_time.h"

namespace tamrows::client {

using korv::localization::DurationFormat;

LTimeLeft::LTimeLeft(korv::Timestamp ts, std::function<void()> callback, const DurationFormat* format)
    : ts_(ts), callback_(std::move(callback)), format_(format != nullptr ? format : &DurationFormat::Short()),
      timer_(Action([this] { TimeChanged(); })) {}

LTimeLeft::LTimeLeft(korv::Duration duration, std::function<void()> callback, const DurationFormat* format)
    : LTimeLeft(korv::Timestamp::Now() + duration, std::move(callback), format) {}

std::optional<std::string> LTimeLeft::Text() const { return format_->ToString(ts_ - korv::GameTime::time()); }

void LTimeLeft::SubscribeInternal() {
    if (ts_.Passed()) RunCallback();
    ScheduleTimer();
}

void LTimeLeft::UnsubscribeInternal() { timer_.Unschedule(); }

void LTimeLeft::ScheduleTimer() {
    const korv::Timestamp now = korv::GameTime::time();
    const int next = format_->GetNextChange(ts_ - now);
    if (next >= 1) timer_.Schedule(now + korv::Duration::Seconds(next));
}

void LTimeLeft::TimeChanged() {
    // The string may be released by a listener it notifies; keep it for this call.
    const auto self = weak_from_this().lock();
    DispatchChanges();
    if (!ts_.Passed()) {
        ScheduleTimer();
    } else {
        RunCallback();
    }
}

// The callback is moved out and cleared before it is called, so a later subscription, or one made
// from inside it, finds nothing left to run.
void LTimeLeft::RunCallback() {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

}  // namespace tamrows::client
