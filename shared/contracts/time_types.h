#pragma once

#include <chrono>
#include <cstdint>

// Calendar time values carried by the contract records. The services count in 100-nanosecond
// ticks; a default-constructed DateTime is the Unix epoch (1970-01-01 00:00:00 UTC), the "empty"
// date-time of every record here.
namespace quarnel {

// One tick: 100 nanoseconds.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A UTC calendar date and time.
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
// A length of time.
using TimeSpan = Ticks;

// The current UTC time. For records only: rules that client and server must agree on never call it.
inline DateTime UtcNow() { return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()); }

}  // namespace quarnel
