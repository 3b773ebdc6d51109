#pragma once

#include <chrono>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// A window of time between two timestamps, measured against the game time (Timestamp::Now()).
struct TimeRange {
    korv::Timestamp start;
    korv::Timestamp end;

    constexpr TimeRange() = default;
    constexpr TimeRange(korv::Timestamp startTime, korv::Timestamp endTime) : start(startTime), end(endTime) {}

    // (start, start + duration).
    static TimeRange FromStart(korv::Timestamp start, korv::Duration duration) noexcept;
    // (end - duration, end).
    static TimeRange FromEnd(korv::Timestamp end, korv::Duration duration) noexcept;

    // end - start.
    korv::Duration duration() const noexcept;
    // The end has passed.
    bool passed() const noexcept;
    // Zero before the start; otherwise min(now, end) - start (it stops growing at the end).
    korv::Duration timePassed() const noexcept;
    // Zero once the end has passed; otherwise end - now (more than duration() before the start).
    korv::Duration timeLeft() const noexcept;

    friend constexpr bool operator==(const TimeRange&, const TimeRange&) = default;
};
BOOST_DESCRIBE_STRUCT(TimeRange, (), (start, end))

// A range of durations, the lower end included and the upper end excluded.
struct DurationRange {
    korv::Duration min;
    korv::Duration max;

    // max - min.
    korv::Duration delta() const noexcept;
    // min <= value < max.
    constexpr bool Contains(korv::Duration value) const noexcept { return min <= value && value < max; }

    friend constexpr bool operator==(const DurationRange&, const DurationRange&) = default;
};
BOOST_DESCRIBE_STRUCT(DurationRange, (), (min, max))

// Helpers over timestamps measured against the game time.
namespace TimeExtensions {

// The earlier of the two timestamps not yet passed (t2 when they are equal); Null when both have
// passed.
korv::Timestamp NearestFuture(korv::Timestamp t1, korv::Timestamp t2) noexcept;
// NearestFuture(t1, t2) == t1.
bool IsNearerFuture(korv::Timestamp t1, korv::Timestamp t2) noexcept;
// The first moment after `updated` that lies `delay` after the start of a UTC day: that day's
// start plus delay, or the next day's when that is not later than `updated`. Throws
// korv::NotSupportedException "Delay should be less than day" for a delay of a day or more.
korv::Timestamp GetNextUpdateTime(korv::Timestamp updated, korv::Duration delay);
// A time with its UTC offset as "yyyy-MM-ddTHH:mm:ssZzz": the clock time at that offset, a literal
// T and Z, and the offset's whole hours with their sign ("2024-05-01T15:04:05Z+03").
std::string ToFullString(std::chrono::sys_seconds utc, std::chrono::minutes offset);

}  // namespace TimeExtensions

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::TimeRange> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};

template <>
struct korv::SerializationTraits<tamrows::DurationRange> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
