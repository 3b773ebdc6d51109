#include "client/kernel/timing_scopes.h"

#include <fmt/format.h>

#include <utility>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

std::function<std::int64_t()>& InstalledClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t Nanoseconds() {
    if (const auto& clock = InstalledClock()) return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MicroStopwatch MicroStopwatch::Start() { return MicroStopwatch{Nanoseconds()}; }

void MicroStopwatch::Report(std::string_view text) const {
    const std::int64_t elapsed = Nanoseconds() - ts;
    korv::Logger::Current().Log(fmt::format("{} took {} ms", text, elapsed / 1'000'000));
}

void MicroStopwatch::UseClock(std::function<std::int64_t()> clock) { InstalledClock() = std::move(clock); }

SimpleLogProfiler SimpleLogProfiler::Use(std::string message) {
    SimpleLogProfiler scope;
    scope._message = std::move(message);
    scope._startTime = std::chrono::system_clock::now();
    return scope;
}

void SimpleLogProfiler::End() { (void)std::chrono::system_clock::now(); }

}  // namespace tamrows::client
