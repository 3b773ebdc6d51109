/*
 * Converts between calendar times, day or period numbers and a signed 32-bit count of Unix
 * seconds. Sums and products go through the Wrap helpers, so overflow gives a defined number
 * rather than an error. Whatever is relative to the present reads Now, which asks GameClock.
 * TryParse cuts a text into date, time and zone, and the small readers each consume their part
 * from the front of a view, so they must run in text order.
 */
#include "shared/framework/core/timestamp.h"

#include <cstdio>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/game_clock.h"

namespace korv {
namespace {

// Indexed by tm_wday and tm_mon, which count from 0 at Sunday and January, so the order must stay.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Reads exactly `count` decimal digits.
bool Digits(std::string_view& text, int count, int& value) {
    if (static_cast<int>(text.size()) < count) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The view moves only once all digits are read, whereas value may hold a partial number when
    // false is returned.
    text.remove_prefix(count);
    return true;
}

bool Take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Reads [T| ]HH:mm[:ss[.fff]] when present.
bool ParseTime(std::string_view& text, int& hour, int& minute, int& second) {
    hour = minute = second = 0;
    if (text.empty()) return true;
    if (!Take(text, 'T') && !Take(text, ' ')) return false;
    if (!Digits(text, 2, hour) || !Take(text, ':') || !Digits(text, 2, minute)) return false;
    if (Take(text, ':')) {
        if (!Digits(text, 2, second)) return false;
        if (Take(text, '.')) {
            std::size_t fraction = 0;
            while (fraction < text.size() && text[fraction] >= '0' && text[fraction] <= '9') ++fraction;
            // A dot needs at least one digit after it; the digits are dropped, not rounded into
            // the second.
            if (fraction == 0) return false;
            text.remove_prefix(fraction);
        }
    }
    return hour < 24 && minute < 60 && second < 60;
}

// Reads an optional "Z" or ±hh:mm; gives the offset in seconds east of UTC.
bool ParseZone(std::string_view& text, std::int64_t& offset) {
    offset = 0;
    if (text.empty() || Take(text, 'Z')) return text.empty();
    const char sign = text.front();
    if (sign != '+' && sign != '-') return false;
    text.remove_prefix(1);
    int hours = 0;
    int minutes = 0;
    if (!Digits(text, 2, hours) || !Take(text, ':') || !Digits(text, 2, minutes) || !text.empty()) return false;
    offset = (sign == '-' ? -1 : 1) * (hours * 3600LL + minutes * 60LL);
    return true;
}

}  // namespace

Timestamp Timestamp::FromDateTime(std::chrono::sys_seconds utc) noexcept {
    return Timestamp(WrapToInt32(utc.time_since_epoch().count()));
}

Timestamp Timestamp::FromLocalDateTime(const std::tm& local) noexcept {
    // mktime rewrites its argument, so it gets a copy; -1 lets the C library decide whether
    // daylight saving applies.
    std::tm copy = local;
    copy.tm_isdst = -1;
    return Timestamp(WrapToInt32(static_cast<std::int64_t>(std::mktime(&copy))));
}

Timestamp Timestamp::Now() noexcept { return Timestamp(GameClock::Now()); }

// Null is tested apart because a clock before 1970 would otherwise make it a future time. A time
// that wrapped to a negative value counts as passed for any clock from 1970 on.
bool Timestamp::Passed() const noexcept { return value == 0 || Now().value >= value; }

Duration Timestamp::TimeLeft() const noexcept { return Duration(WrapSub(value, Now().value)); }

std::int32_t Timestamp::Period(Duration period, Duration offset) const noexcept {
    return SafeDivide(WrapAdd(value, offset.value), period.value);
}

Timestamp Timestamp::PeriodStart(std::int32_t periodNumber, Duration period, Duration offset) noexcept {
    return Timestamp(WrapSub(WrapMul(periodNumber, period.value), offset.value));
}

// Division truncates toward zero, so shifted values from -86399 to 86399 all give day 0.
std::int32_t Timestamp::Day(Duration timezone) const noexcept { return WrapAdd(value, timezone.value) / 86400; }

std::int32_t Timestamp::Hour(Duration timezone) const noexcept { return (WrapAdd(value, timezone.value) / 3600) % 24; }

Timestamp Timestamp::DayStart(std::int32_t day, Duration timezone) noexcept {
    return Timestamp(WrapSub(WrapMul(day, 86400), timezone.value));
}

// The hour is not limited to 23: 25 gives 01:00 of the next day.
Timestamp Timestamp::DayAndHour(std::int32_t day, std::int32_t hour, Duration timezone) noexcept {
    return Timestamp(WrapAdd(DayStart(day, timezone).value, WrapMul(hour, 3600)));
}

Timestamp Timestamp::AddHours(std::int32_t hours) const noexcept { return Timestamp(WrapAdd(value, WrapMul(hours, 3600))); }

std::tm Timestamp::ToLocalDateTime() const noexcept {
    const std::time_t seconds = value;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string Timestamp::ToString() const {
    // Both markers return before the clock or the time zone is read.
    if (value == Never.value) return "Never";
    if (value == 0) return "-";
    const std::tm local = ToLocalDateTime();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d", kDayNames[local.tm_wday], local.tm_mday,
                  kMonthNames[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min);
    std::string text = buffer;
    const Duration d = *this - Now();
    if (d.value > 0) {
        text += "(in " + d.ToString() + ")";
    } else if (d.value < 0) {
        text += " (" + (-d).ToString() + " ago)";
    }
    return text;
}

bool Timestamp::TryParse(std::string_view text, Timestamp& result) {
    // Set first, so that each early return of false leaves Null behind.
    result = Null;
    if (text.empty()) return true;
    std::string_view rest = text;
    int year = 0;
    int month = 0;
    int day = 0;
    // The length is tested first because the separator positions must exist before they choose
    // between the year-first and month-first forms.
    if (rest.size() >= 10 && rest[4] == '-') {
        if (!Digits(rest, 4, year) || !Take(rest, '-') || !Digits(rest, 2, month) || !Take(rest, '-') ||
            !Digits(rest, 2, day)) {
            return false;
        }
    } else if (rest.size() >= 10 && rest[2] == '/') {
        if (!Digits(rest, 2, month) || !Take(rest, '/') || !Digits(rest, 2, day) || !Take(rest, '/') ||
            !Digits(rest, 4, year)) {
            return false;
        }
    } else {
        return false;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::string_view time = rest;
    // The search starts at 1 to step over the T or space. A zone therefore needs a time before it:
    // 1970-01-02Z is refused by ParseTime.
    const std::size_t zoneAt = time.find_first_of("Z+-", 1);
    std::string_view zone;
    if (zoneAt != std::string_view::npos) {
        zone = time.substr(zoneAt);
        time = time.substr(0, zoneAt);
    }
    std::int64_t offset = 0;
    if (!ParseTime(time, hour, minute, second) || !time.empty() || !ParseZone(zone, offset)) return false;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Digits lets month 13 or 30 February through; the calendar check stops them here.
    if (!date.ok()) return false;
    // Summed in 64 bits and narrowed once at the end. 1970-01-01T03:00:00+03:00 gives 0 + 10800 -
    // 10800 = 0, a success whose value equals Null.
    const std::int64_t seconds = std::chrono::sys_days(date).time_since_epoch().count() * 86400LL + hour * 3600LL +
                                 minute * 60LL + second - offset;
    result = Timestamp(WrapToInt32(seconds));
    return true;
}

// Null and Never get no special case: Never plus one second wraps to -2147483648, which then
// counts as passed.
Timestamp operator+(Timestamp a, Duration b) noexcept { return Timestamp(WrapAdd(a.value, b.value)); }
Timestamp operator-(Timestamp a, Duration b) noexcept { return Timestamp(WrapSub(a.value, b.value)); }
Duration operator-(Timestamp a, Timestamp b) noexcept { return Duration(WrapSub(a.value, b.value)); }
Duration operator%(Timestamp a, Duration b) noexcept { return Duration(SafeRemainder(a.value, b.value)); }

}  // namespace korv
