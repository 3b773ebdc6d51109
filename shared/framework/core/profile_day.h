#pragma once

#include <cstdint>
#include <vector>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/timestamp.h"

namespace korv {

// A day number: whole days since the epoch counted in the player's timezone. Modules keep one for
// daily resets.
class ProfileDay {
public:
    constexpr ProfileDay() = default;
    constexpr explicit ProfileDay(std::int32_t dayNumber) : day(dayNumber) {}

    // True when the stored day is before today ((Now + timezone) / 86400).
    bool NeedAdvance(Duration timezone) const noexcept { return day < Timestamp::Now().Day(timezone); }
    // The later of the next day and today: a reset never repeats a day and skipped days are not
    // replayed one by one.
    ProfileDay Advance(Duration timezone) const noexcept {
        const std::int32_t next = WrapAdd(day, 1);
        const std::int32_t today = Timestamp::Now().Day(timezone);
        return ProfileDay(next > today ? next : today);
    }
    // The first second of the next day in the timezone.
    Timestamp CurrentDayEnd(Duration timezone) const noexcept {
        return Timestamp::DayStart(WrapAdd(day, 1), timezone);
    }

    friend constexpr bool operator==(ProfileDay, ProfileDay) = default;

    std::int32_t day = 0;
};

// Orders durations: -1, 0 or 1.
class DurationComparer {
public:
    static const DurationComparer Instance;
    constexpr int Compare(Duration x, Duration y) const noexcept { return x < y ? -1 : x > y ? 1 : 0; }
};
inline constexpr DurationComparer DurationComparer::Instance{};

// Sums of durations.
class TimeUtils {
public:
    // Zero plus every element in order (wrapping); 0 for an empty sequence.
    template <class Range>
    static Duration Sum(const Range& durations) noexcept {
        Duration total = Duration::Zero;
        for (const Duration& d : durations) total = total + d;
        return total;
    }
};

}  // namespace korv
