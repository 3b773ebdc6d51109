/*
 * Keeps one lazily created probe that holds the native class handle together with the last memory
 * and headroom readings. Each public call goes through Current, which creates the probe and takes
 * the first memory reading when there is none. Ages are measured on the engine's real time since
 * start-up.
 */
#include "client/kernel/native_memory_temperature.h"

#include <memory>
#include <optional>

#include "client/kernel/detail/native_class_handle.h"
#include "client/kernel/engine_seams.h"

namespace tamrows::client {

namespace {

struct Probe {
    detail::NativeClassHandle memoryInfo{NativeClassNames::MemoryInfo, "[NativeMemoryTemperature]"};
    std::int64_t cachedMemory = -1;
    // Real seconds since start-up when cachedMemory was read.
    double cachedTime = 0;
    // Real seconds since start-up of the last headroom request; none before the first.
    std::optional<double> lastHeadroomRequestTime;
    float lastHeadroomValue = -1;
};

double RealNow() { return Engine::Clock().sinceStartup(); }

// A reference to the slot, so Current can fill it and Reset can empty it; a Probe reference taken
// before a Reset dangles after it.
std::unique_ptr<Probe>& Slot() {
    static std::unique_ptr<Probe> probe;
    return probe;
}

std::int64_t ReadMemory(Probe& probe) {
    // An answer that is no integer, including the empty one of a failed call, becomes -1.
    return NativeInteger(probe.memoryInfo.CallStatic("getMemory")).value_or(-1);
}

Probe& Current() {
    auto& probe = Slot();
    if (!probe) {
        probe = std::make_unique<Probe>();
        probe->cachedMemory = ReadMemory(*probe);
        probe->cachedTime = RealNow();
    }
    return *probe;
}

// Values in the gap, such as 6 or -1, are rejected so that the result is always a named status.
bool IsThermalStatus(std::int64_t value) { return (value >= 0 && value <= 5) || value == 999; }

}  // namespace

std::int64_t NativeMemoryTemperature::GetMemoryNow() { return ReadMemory(Current()); }

std::int32_t NativeMemoryTemperature::GetThermalState() {
    const std::int64_t state = NativeInteger(Current().memoryInfo.CallStatic("getThermalState")).value_or(-1);
    return IsThermalStatus(state) ? static_cast<std::int32_t>(state) : static_cast<std::int32_t>(ThermalStatus::Unknown);
}

std::int64_t NativeMemoryTemperature::CachedMemory() { return Current().cachedMemory; }

std::int64_t NativeMemoryTemperature::GetCachedWithLifetime(korv::Duration maxAge) {
    Probe& probe = Current();
    const double now = RealNow();
    // The comparison is strict: with a reading from 10.0 s and a maximum age of 5 s, a call at
    // 15.0 s still gets the cached figure and one at 15.5 s reads again.
    if (now - probe.cachedTime > static_cast<double>(maxAge.Seconds())) {
        probe.cachedMemory = ReadMemory(probe);
        probe.cachedTime = now;
    }
    return probe.cachedMemory;
}

float NativeMemoryTemperature::GetThermalHeadroom() {
    Probe& probe = Current();
    const double now = RealNow();
    if (probe.lastHeadroomRequestTime && (now - *probe.lastHeadroomRequestTime) * 1000.0 < MinHeadroomIntervalMs) {
        return probe.lastHeadroomValue;
    }
    // Set before the call, so an answer of -1 is also held for the interval. After a request at
    // 12.0 s, a call at 12.4 s gets the stored value and one at 13.0 s asks again.
    probe.lastHeadroomRequestTime = now;
    const NativeValue answer = probe.memoryInfo.CallStatic("getThermalHeadroom", {std::int64_t{1}});
    probe.lastHeadroomValue = static_cast<float>(NativeNumber(answer).value_or(-1.0));
    return probe.lastHeadroomValue;
}

void NativeMemoryTemperature::Reset() { Slot().reset(); }

}  // namespace tamrows::client
