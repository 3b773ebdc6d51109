#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace tamrows::client {

// The result of a load sample, sent to the backend's analytics as a client event's detail.
struct StatisticProfilingSampleInfo {
    std::string loadType;
    double bytesLoaded = 0;
    bool wasPaused = false;

    // The compact object {"loadType":..., "bytesLoaded":..., "wasPaused":...}, in this order.
    std::string ToJson() const;
};

// Measures a loading phase ("FirstInitialize", "ReInitialize", "LoadScene"): its duration, the
// bundle bytes loaded meanwhile and whether the application was paused during it. Main thread only.
struct StatisticsProfilingSample {
    float time = 0;                // real time since start at the sample's start
    std::uint64_t bytesLoaded = 0; // the bundle system's loaded-bytes counter at the start
    std::string loadType;

    // A sample starting now.
    static StatisticsProfilingSample Start(std::string loadType);
    // The info and the duration in seconds. A counter that dropped below its start value (it was
    // reset) reports its current value whole; wasPaused is true when the last pause or resume
    // came at or after the start.
    std::pair<StatisticProfilingSampleInfo, float> Complete() const;

    // Installs the bundle system's loaded-bytes counter (none: 0).
    static void SetLoadedBytesCounter(std::function<std::uint64_t()> counter);
};

}  // namespace tamrows::client
