#include "client/kernel/native_memory_temperature.h"

#include <memory>

#include "client/kernel/detail/native_class_handle.h"

namespace tamrows::client {

namespace {

struct Probe {
    detail::NativeClassHandle memoryInfo{NativeClassNames::MemoryInfo, "[NativeMemoryTemperature]"};
    std::int64_t cachedMemory = -1;
};

std::unique_ptr<Probe>& Slot() {
    static std::unique_ptr<Probe> probe;
    return probe;
}

std::int64_t ReadMemory(Probe& probe) {
    return NativeInteger(probe.memoryInfo.CallStatic("getMemory")).value_or(-1);
}

Probe& Current() {
    auto& probe = Slot();
    if (!probe) {
        probe = std::make_unique<Probe>();
        probe->cachedMemory = ReadMemory(*probe);
    }
    return *probe;
}

bool IsThermalStatus(std::int64_t value) { return (value >= 0 && value <= 5) || value == 999; }

}  // namespace

std::int64_t NativeMemoryTemperature::GetMemoryNow() { return ReadMemory(Current()); }

std::int32_t NativeMemoryTemperature::GetThermalState() {
    const std::int64_t state = NativeInteger(Current().memoryInfo.CallStatic("getThermalState")).value_or(-1);
    return IsThermalStatus(state) ? static_cast<std::int32_t>(state) : static_cast<std::int32_t>(ThermalStatus::Unknown);
}

std::int64_t NativeMemoryTemperature::CachedMemory() { return Current().cachedMemory; }

void NativeMemoryTemperature::Reset() { Slot().reset(); }

}  // namespace tamrows::client
