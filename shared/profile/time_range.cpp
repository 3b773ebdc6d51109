/*
 * Implements time windows and timestamp helpers as plain arithmetic on game-time seconds. Progress
 * and nearest-future questions compare with the current game time, while the daily reset and the
 * text form depend on their arguments alone.
 */
#include "shared/profile/time_range.h"

#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows {

using korv::Duration;
using korv::Timestamp;

TimeRange TimeRange::FromStart(Timestamp start, Duration duration) noexcept { return {start, start + duration}; }

TimeRange TimeRange::FromEnd(Timestamp end, Duration duration) noexcept { return {end - duration, end}; }

Duration TimeRange::duration() const noexcept { return end - start; }

bool TimeRange::passed() const noexcept { return end.Passed(); }

Duration TimeRange::timePassed() const noexcept {
    // Without this check a window that has not begun would give a negative duration.
    if (!start.Passed()) return Duration::Zero;
    return Timestamp::Min(Timestamp::Now(), end) - start;
}

Duration TimeRange::timeLeft() const noexcept {
    if (end.Passed()) return Duration::Zero;
    return end - Timestamp::Now();
}

Duration DurationRange::delta() const noexcept { return max - min; }

namespace TimeExtensions {

Timestamp NearestFuture(Timestamp t1, Timestamp t2) noexcept {
    const bool first = !t1.Passed();
    const bool second = !t2.Passed();
    if (first && second) return t1 < t2 ? t1 : t2;
    if (first) return t1;
    if (second) return t2;
    return Timestamp::Null;
}

// Compares by value, so two equal future times also give true.
bool IsNearerFuture(Timestamp t1, Timestamp t2) noexcept { return NearestFuture(t1, t2) == t1; }

Timestamp GetNextUpdateTime(Timestamp updated, Duration delay) {
    if (delay >= Duration::DAY) throw korv::NotSupportedException("Delay should be less than day");
    // Works in 64 bits so that stepping by a day near the 32-bit limits cannot overflow midway.
    const std::int64_t day = Duration::DAY.value;
    // Floor division: the start of the UTC day also before 1970.
    std::int64_t dayStart = updated.value - ((updated.value % day) + day) % day;
    std::int64_t next = dayStart + delay.value;
    // An update exactly at the reset moves on a day: updated 10800 with delay 10800 gives next
    // 10800, then 97200. For a delay from zero to under a day, one step is enough.
    if (next <= updated.value) next += day;
    return Timestamp(korv::WrapToInt32(next));
}

std::string ToFullString(std::chrono::sys_seconds utc, std::chrono::minutes offset) {
    using namespace std::chrono;
    // The offset is applied before the date is taken, so the date rolls over together with the
    // clock.
    const sys_seconds local = utc + offset;
    // Floor rounds towards the past, which keeps the time of day non-negative before 1970 too.
    const sys_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(local - day);
    // The cast drops the minutes towards zero, so an offset of -90 minutes prints as -01. The sign
    // is taken from the offset itself, because -30 minutes has zero whole hours.
    const auto offsetHours = std::abs(duration_cast<hours>(offset).count());
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z{}{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), offset.count() < 0 ? '-' : '+', offsetHours);
}

}  // namespace TimeExtensions

}  // namespace tamrows
