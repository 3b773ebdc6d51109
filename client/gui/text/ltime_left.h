#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/kernel/timer.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// The localized time left until a timestamp, in a duration format (the short one by default): while
// somebody follows it a timer is scheduled for the moment its text changes next, and the callback
// runs once when the countdown is found to have ended (at the first subscription after the end, or
// at the last timer). Idle, with no timer, while nobody follows it. Main thread.
class LTimeLeft final : public korv::localization::LMutString {
public:
    LTimeLeft(korv::Timestamp ts, std::function<void()> callback = {},
              const korv::localization::DurationFormat* format = nullptr);
    // Counts down to now plus `duration`.
    LTimeLeft(korv::Duration duration, std::function<void()> callback = {},
              const korv::localization::DurationFormat* format = nullptr);

    std::optional<std::string> Text() const override;
    const korv::localization::ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

    korv::Timestamp ts() const { return ts_; }
    // The pending refresh, Timestamp::Null when none.
    korv::Timestamp nextRefresh() const { return timer_.curTime(); }

protected:
    void SubscribeInternal() override;
    void UnsubscribeInternal() override;

private:
    void ScheduleTimer();
    void TimeChanged();
    void RunCallback();

    korv::Timestamp ts_;
    std::function<void()> callback_;
    const korv::localization::DurationFormat* format_;
    Timer timer_;
};

// A fixed duration as localized text in a format (the short one by default).
class LDuration final : public korv::localization::LString {
public:
    explicit LDuration(korv::Duration duration, const korv::localization::DurationFormat* format = nullptr)
        : duration_(duration), format_(format != nullptr ? format : &korv::localization::DurationFormat::Short()) {}
    std::optional<std::string> Text() const override { return format_->ToString(duration_); }
    const korv::localization::ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

private:
    korv::Duration duration_;
    const korv::localization::DurationFormat* format_;
};

}  // namespace tamrows::client
