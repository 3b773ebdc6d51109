#pragma once

#include <cstdint>
#include <functional>

namespace korv {

// The clock logged timings ("... took N ms") read: the steady clock, or the one Use installed (a
// run that must repeat gives its frames' clock, so work within a frame takes no time). Any thread.
class TimingClock {
public:
    static std::int64_t Nanoseconds();
    // An empty function restores the steady clock. Start-up.
    static void Use(std::function<std::int64_t()> clock);
};

}  // namespace korv
