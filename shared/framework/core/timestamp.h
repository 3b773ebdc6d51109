#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/duration.h"

namespace korv {

// A point in time: signed 32-bit seconds since 1970-01-01 00:00:00 UTC; 0 means no time set.
// All arithmetic wraps in 32 bits and never fails.
class Timestamp {
public:
    static const Timestamp Null;
    // 2147483647, the largest 32-bit value.
    static const Timestamp Never;

    constexpr Timestamp() = default;
    constexpr explicit Timestamp(std::int32_t seconds) : value(seconds) {}
    // From a UTC calendar time: whole Unix seconds (fractions dropped toward minus infinity, as
    // the runtime's offset conversion does), narrowed to 32 bits.
    static Timestamp FromDateTime(std::chrono::sys_seconds utc) noexcept;
    // From a calendar time of the device's local time zone.
    static Timestamp FromLocalDateTime(const std::tm& local) noexcept;

    // GameClock::Now(): the current profile's time, else the device clock.
    static Timestamp Now() noexcept;

    constexpr bool IsNull() const noexcept { return value == 0; }
    // True when null or when Now() has reached the value.
    bool Passed() const noexcept;
    // value - Now() (negative once passed; -now for a null timestamp).
    Duration TimeLeft() const noexcept;

    // (value + offset) / period; 0 for a zero period.
    std::int32_t Period(Duration period, Duration offset) const noexcept;
    // periodNumber * period - offset.
    static Timestamp PeriodStart(std::int32_t periodNumber, Duration period, Duration offset) noexcept;
    // (value + timezone) / 86400.
    std::int32_t Day(Duration timezone) const noexcept;
    // ((value + timezone) / 3600) % 24.
    std::int32_t Hour(Duration timezone) const noexcept;
    // day * 86400 - timezone: the first second of the day in that timezone.
    static Timestamp DayStart(std::int32_t day, Duration timezone) noexcept;
    // DayStart(day, timezone) + hour * 3600.
    static Timestamp DayAndHour(std::int32_t day, std::int32_t hour, Duration timezone) noexcept;
    Timestamp ToStartOfHour() const noexcept { return Timestamp((value / 3600) * 3600); }
    Timestamp AddHours(std::int32_t hours) const noexcept;

    // The UTC calendar time of the value.
    std::chrono::sys_seconds ToDateTime() const noexcept { return std::chrono::sys_seconds(std::chrono::seconds(value)); }
    // The same instant broken down in the device's local time zone.
    std::tm ToLocalDateTime() const noexcept;
    constexpr std::int64_t ToUnixTimeSeconds() const noexcept { return value; }
    constexpr std::int64_t ToUnixTimeMilliseconds() const noexcept { return static_cast<std::int64_t>(value) * 1000; }
    // Milliseconds as a double, the form statistics events carry.
    constexpr double asJsTimestamp() const noexcept { return value * 1000.0; }

    constexpr int CompareTo(Timestamp other) const noexcept { return value < other.value ? -1 : value > other.value ? 1 : 0; }
    constexpr explicit operator std::int32_t() const noexcept { return value; }

    // Debug text: "Never", "-", or the local time in the invariant full date and short time
    // pattern ("Thursday, 01 January 1970 03:00") followed by "(in <duration>)" or
    // " (<duration> ago)" relative to Now().
    std::string ToString() const;
    // Parses a calendar time (UTC unless the text names an offset); an empty text gives Null.
    // Accepted forms: yyyy-MM-dd, yyyy-MM-ddTHH:mm[:ss[.fff]] (T or a space) with an optional "Z"
    // or ±hh:mm, and MM/dd/yyyy [HH:mm[:ss]]. On failure returns false and sets result to Null.
    static bool TryParse(std::string_view text, Timestamp& result);

    friend constexpr bool operator==(Timestamp, Timestamp) = default;
    friend constexpr auto operator<=>(Timestamp, Timestamp) = default;

    friend Timestamp operator+(Timestamp a, Duration b) noexcept;
    friend Timestamp operator-(Timestamp a, Duration b) noexcept;
    friend Duration operator-(Timestamp a, Timestamp b) noexcept;
    // Remainder of the value by the duration (sign of the dividend); the value for a zero divisor.
    friend Duration operator%(Timestamp a, Duration b) noexcept;

    static constexpr Timestamp Min(Timestamp a, Timestamp b) noexcept { return a.value <= b.value ? a : b; }
    static constexpr Timestamp Max(Timestamp a, Timestamp b) noexcept { return a.value >= b.value ? a : b; }

    std::int32_t value = 0;
};

inline constexpr Timestamp Timestamp::Null{0};
inline constexpr Timestamp Timestamp::Never{2147483647};

// The runtime's epoch constant: 1970-01-01 00:00:00 UTC.
inline constexpr std::chrono::sys_seconds UnixEpoch{};

}  // namespace korv

template <>
struct std::hash<korv::Timestamp> {
    std::size_t operator()(korv::Timestamp t) const noexcept { return std::hash<std::int32_t>()(t.value); }
};
