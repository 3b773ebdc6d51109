/*
 * Renders dates and lengths of time from a custom format string. Both public functions pass a
 * callback to WalkFormat, which copies literals itself and hands over each run of a repeated
 * character with its length. The callbacks choose a value by the character and a width by the
 * length. They differ on unknown characters: dates copy them, time spans throw.
 */
#include "shared/economy/detail/time_format.h"

#include <fmt/format.h>

#include "shared/framework/core/system_errors.h"

namespace tamrows::detail {
namespace {

// Indexed by the weekday's C encoding, where Sunday is 0, so the order must not change.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The number of times the character at `i` repeats from there.
std::size_t RunLength(std::string_view format, std::size_t i) {
    // The character at i counts as the first, so i must lie inside the format.
    std::size_t n = 1;
    while (i + n < format.size() && format[i + n] == format[i]) ++n;
    return n;
}

// The width is a minimum and nothing is cut off: 7 at width 2 gives 07, while 123 at width 2 stays
// 123.
std::string Padded(std::int64_t value, std::size_t width) { return fmt::format("{:0{}}", value, width); }

// Copies a quoted literal starting at `i` (the quote) or an escaped character; returns the index
// after it. Throws FormatException for an unterminated quote or a trailing backslash.
std::size_t CopyLiteral(std::string_view format, std::size_t i, std::string& out) {
    const char c = format[i];
    if (c == '\\') {
        if (i + 1 >= format.size()) throw korv::FormatException("Input string was not in a correct format.");
        out += format[i + 1];
        return i + 2;
    }
    // Only the same kind of quote ends the literal, so the other kind, or a backslash, is copied
    // as plain text inside it.
    const std::size_t end = format.find(c, i + 1);
    if (end == std::string_view::npos) throw korv::FormatException("Input string was not in a correct format.");
    out.append(format.substr(i + 1, end - i - 1));
    return end + 1;
}

// Walks the format: quoted and escaped literals are copied to `out`; every run of one repeated
// other character goes to render(character, run length, out).
template <class Render>
std::string WalkFormat(std::string_view format, const Render& render) {
    std::string out;
    // The loop has no step of its own: each branch moves i past what it consumed.
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\\' || c == '\'' || c == '"') {
            i = CopyLiteral(format, i, out);
            continue;
        }
        const std::size_t n = RunLength(format, i);
        render(c, n, out);
        i += n;
    }
    return out;
}

}  // namespace

std::string FormatDateTime(std::chrono::sys_seconds time, std::string_view format) {
    // Rounding down, not toward zero, keeps the clock part non-negative before 1970: one second
    // before the epoch becomes the previous day at 23:59:59.
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(time - days);
    const unsigned weekday = std::chrono::weekday(days).c_encoding();
    const std::int64_t year = static_cast<int>(date.year());
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    const std::int64_t hours = clock.hours().count();
    return WalkFormat(format, [&](char c, std::size_t n, std::string& out) {
        // Clock fields show at most two digits, so HHHH prints the same as HH.
        const std::size_t two = std::min<std::size_t>(n, 2);
        switch (c) {
            case 'd':
                if (n >= 4) out += kDays[weekday];
                else if (n == 3) out.append(kDays[weekday], 3);
                else out += Padded(day, n);
                break;
            case 'M':
                if (n >= 4) out += kMonths[month - 1];
                else if (n == 3) out.append(kMonths[month - 1], 3);
                else out += Padded(month, n);
                break;
            // For 2005, y gives 5, yy gives 05, yyyy gives 2005 and yyyyy gives 02005.
            case 'y': out += n == 2 ? Padded(year % 100, 2) : n == 1 ? std::to_string(year % 100) : Padded(year, n); break;
            case 'H': out += Padded(hours, two); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': out += Padded(hours % 12 == 0 ? 12 : hours % 12, two); break;
            case 'm': out += Padded(clock.minutes().count(), two); break;
            case 's': out += Padded(clock.seconds().count(), two); break;
            case 'f': out += std::string(n, '0'); break;
            case 't': out += n == 1 ? (hours < 12 ? "A" : "P") : (hours < 12 ? "AM" : "PM"); break;
            default: out.append(n, c); break;
        }
    });
}

std::string FormatTimeSpan(std::int64_t seconds, std::string_view format) {
    const std::int64_t total = seconds < 0 ? -seconds : seconds;
    return WalkFormat(format, [&](char c, std::size_t n, std::string& out) {
        // Longer runs and bare separators are rejected, so a colon between hh and mm must be
        // quoted or escaped.
        const bool known = (c == 'd' && n <= 8) || ((c == 'h' || c == 'm' || c == 's') && n <= 2);
        if (!known) throw korv::FormatException("Input string was not in a correct format.");
        // Each unit leaves out the larger ones: 93784 seconds are 1 day, 2 hours, 3 minutes and 4
        // seconds. A format without d therefore drops whole days, and 90000 seconds under hh show
        // as 01.
        const std::int64_t part = c == 'd'   ? total / 86400
                                  : c == 'h' ? total % 86400 / 3600
                                  : c == 'm' ? total % 3600 / 60
                                             : total % 60;
        out += Padded(part, n);
    });
}

}  // namespace tamrows::detail
