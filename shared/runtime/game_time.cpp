/*
 * Turns clock readings into day and month numbers; the day starts from GameClock::Now but the
 * month from RealNow, so the two can disagree when those clocks differ.
 */
#include "shared/runtime/game_time.h"

#include <chrono>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/game_clock.h"

namespace korv {

Timestamp GameTime::time() { return Timestamp(GameClock::Now()); }

Timestamp GameTime::realtime() { return Timestamp(GameClock::RealNow()); }

std::int32_t GameTime::CurrentDay(Duration timezone) { return time().Day(timezone); }

std::int32_t GameTime::CurrentMonth(Duration timezone) {
    const std::int64_t seconds = static_cast<std::int64_t>(realtime().value) + timezone.value;
    // Floor rounds toward the past, so one second before 1970 gives month -1, not 0.
    const std::chrono::sys_days days = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    const std::chrono::year_month_day date(days);
    // 23641 is 1970 * 12 + 1; March 2024 gives 24288 + 3 - 23641 = 650.
    return int(date.year()) * 12 + static_cast<int>(unsigned(date.month())) - 23641;
}

}  // namespace korv
