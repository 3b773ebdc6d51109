#pragma once

#include <cstdint>

#include "shared/framework/core/duration.h"

namespace tamrows::client {

// The process's memory use and the device's thermal state, from the platform's native probe class
// "AndroidMemoryInfo" (Engine::NativeCalls); its times are the engine clock's real time. The class is looked up on first use and kept; without
// it, or once one of its calls has thrown (logged once), the memory reads -1 and the thermal state
// 999. Main thread.
class NativeMemoryTemperature {
public:
    enum class ThermalStatus : std::int32_t {
        None = 0, Light = 1, Moderate = 2, Severe = 3, Critical = 4, Emergency = 5, Unknown = 999,
    };

    // The probe's "getMemory", in bytes; -1 without the class.
    static std::int64_t GetMemoryNow();
    // The probe's "getThermalState"; a value that is no ThermalStatus (-1 without the class
    // included) reads 999 (Unknown).
    static std::int32_t GetThermalState();
    // The memory figure read when the probe was first used (-1 without the class).
    static std::int64_t CachedMemory();
    // The cached memory figure, read again from the probe first when it is older than `maxAge`
    // (real time since start-up; a negative age refreshes every call).
    static std::int64_t GetCachedWithLifetime(korv::Duration maxAge);
    // The probe's "getThermalHeadroom" for a forecast of 1 second (-1 without the class). Asked at
    // most once per MinHeadroomIntervalMs of real time: a request sooner answers the last value.
    static float GetThermalHeadroom();
    static constexpr std::int32_t MinHeadroomIntervalMs = 1000;
    // Forgets the probe, so the next use looks the class up again (re-initialisation, tests).
    static void Reset();
};

}  // namespace tamrows::client
