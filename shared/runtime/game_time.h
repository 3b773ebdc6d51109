#pragma once

#include <cstdint>

#include "shared/framework/core/timestamp.h"

namespace korv {

// The game clock: the current profile's time, else the device clock.
class GameTime {
public:
    static constexpr std::int32_t SECOND = 1;
    static constexpr std::int32_t MINUTE = 60;
    static constexpr std::int32_t HOUR = 3600;
    static constexpr std::int32_t DAY = 86400;

    // The current profile's time; the device clock without a current profile.
    static Timestamp time();
    // The device clock as Unix seconds.
    static Timestamp realtime();
    // (time + timezone) / 86400.
    static std::int32_t CurrentDay(Duration timezone);
    // Months since January 1970 of the date at realtime + timezone (January 1970 is 0).
    static std::int32_t CurrentMonth(Duration timezone);
};

}  // namespace korv
