#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korv {

class Timestamp;

// A length of time in signed 32-bit seconds; may be negative. All arithmetic wraps in 32 bits,
// division truncates toward zero, and no operation fails (a zero divisor gives 0 for a quotient
// and the dividend for a remainder).
class Duration {
public:
    static const Duration Zero;
    static const Duration DAY;
    static const Duration HOUR;
    static const Duration MAX;

    constexpr Duration() = default;
    constexpr explicit Duration(std::int32_t seconds) : value(seconds) {}

    static Duration Seconds(std::int32_t n) noexcept { return Duration(n); }
    static Duration Minutes(std::int32_t n) noexcept;
    static Duration Hours(std::int32_t n) noexcept;
    static Duration Days(std::int32_t n) noexcept;

    // Whole units, truncated toward zero.
    constexpr std::int32_t Days() const noexcept { return value / 86400; }
    constexpr std::int32_t Hours() const noexcept { return value / 3600; }
    constexpr std::int32_t Minutes() const noexcept { return value / 60; }
    constexpr std::int32_t Seconds() const noexcept { return value; }

    // 0 for a value of 0 or less, else ((value - 1) / b) + 1 (1 for a zero divisor).
    std::int32_t DivideRoundUp(std::int32_t b) const noexcept;
    // maxTime - Now() when Now() + value lies beyond maxTime, else this duration.
    Duration ClampFromNow(Timestamp maxTime) const noexcept;
    // (1 - p) * a + b * p, each product in single precision truncated toward zero.
    static Duration Lerp(Duration a, Duration b, float p) noexcept;
    static constexpr Duration Min(Duration a, Duration b) noexcept { return a.value <= b.value ? a : b; }
    static constexpr Duration Max(Duration a, Duration b) noexcept { return a.value >= b.value ? a : b; }

    constexpr std::chrono::seconds ToTimeSpan() const noexcept { return std::chrono::seconds(value); }
    constexpr int CompareTo(Duration other) const noexcept { return value < other.value ? -1 : value > other.value ? 1 : 0; }
    constexpr explicit operator std::int32_t() const noexcept { return value; }

    // The long localized text without zero parts, through the installed formatter (the
    // localization library installs its duration format at start-up). Without one, a plain form
    // such as "1d 2h 5s" ("-" before a negative one, empty for zero).
    std::string ToString() const;
    // Installs the long-text formatter (an empty function restores the stand-in). Start-up only.
    static void SetFormatter(std::function<std::string(Duration)> formatter);
    // The stand-in long form.
    static std::string PlainText(Duration duration);

    // A signed integer (surrounding white space allowed) followed by one unit letter d, h, m or s
    // in either case: "90m" is 5400, "-2h" is -7200. Returns false and sets the result to 0 for
    // any other text ("", "3", "h", "1x").
    static bool TryParse(std::string_view text, Duration& result);

    friend constexpr bool operator==(Duration, Duration) = default;
    friend constexpr auto operator<=>(Duration, Duration) = default;

    friend Duration operator+(Duration a, Duration b) noexcept;
    friend Duration operator-(Duration a, Duration b) noexcept;
    friend Duration operator-(Duration a) noexcept;
    friend Duration operator*(Duration a, std::int32_t b) noexcept;
    friend Duration operator*(std::int32_t a, Duration b) noexcept;
    // The product in single precision, truncated toward zero.
    friend Duration operator*(Duration a, float b) noexcept;
    friend Duration operator*(float a, Duration b) noexcept;
    // 0 when the dividend is 0 or negative (or the divisor 0), else the truncated quotient.
    friend std::int32_t operator/(Duration a, Duration b) noexcept;
    friend Duration operator/(Duration a, std::int32_t b) noexcept;
    friend Duration operator%(Duration a, Duration b) noexcept;

    std::int32_t value = 0;
};

inline constexpr Duration Duration::Zero{0};
inline constexpr Duration Duration::DAY{86400};
inline constexpr Duration Duration::HOUR{3600};
inline constexpr Duration Duration::MAX{2147483647};

// Wrapping-safe truncated division and remainder of 32-bit values, as the runtime's checked-free
// forms: a zero divisor gives 0 (quotient) or the dividend (remainder); INT32_MIN / -1 wraps.
std::int32_t SafeDivide(std::int32_t a, std::int32_t b) noexcept;
std::int32_t SafeRemainder(std::int32_t a, std::int32_t b) noexcept;

}  // namespace korv

template <>
struct std::hash<korv::Duration> {
    std::size_t operator()(korv::Duration d) const noexcept { return std::hash<std::int32_t>()(d.value); }
};
