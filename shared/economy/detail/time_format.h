#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrows::detail {

// A calendar time rendered with a custom date format in the invariant culture: d dd ddd dddd
// (day, day name), M MM MMM MMMM (month, month name), y yy yyy yyyy (year), H HH h hh (hours),
// m mm, s ss, f to fffffff (fractions, always 0 here), tt (AM/PM), quoted literals '..' and "..",
// and a backslash before a literal character; every other character is copied.
std::string FormatDateTime(std::chrono::sys_seconds time, std::string_view format);

// A length of time rendered with a custom time-span format: d to dddddddd (whole days, padded to
// the count), h hh (hours of the day), m mm, s ss; literals must be quoted or escaped with a
// backslash. The sign is not shown. Throws korv::FormatException for any other character.
std::string FormatTimeSpan(std::int64_t seconds, std::string_view format);

}  // namespace tamrows::detail
