#include "client/kernel/timing_scopes.h"

#include <fmt/format.h>

#include <utility>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {
using Clock = std::chrono::steady_clock;
}

MicroStopwatch MicroStopwatch::Start() { return MicroStopwatch{Clock::now().time_since_epoch().count()}; }

void MicroStopwatch::Report(std::string_view text) const {
    const std::int64_t elapsed = Clock::now().time_since_epoch().count() - ts;
    const std::int64_t frequency = Clock::period::den / Clock::period::num;
    korv::Logger::Current().Log(fmt::format("{} took {} ms", text, elapsed * 1000 / frequency));
}

SimpleLogProfiler SimpleLogProfiler::Use(std::string message) {
    SimpleLogProfiler scope;
    scope._message = std::move(message);
    scope._startTime = std::chrono::system_clock::now();
    return scope;
}

void SimpleLogProfiler::End() { (void)std::chrono::system_clock::now(); }

}  // namespace tamrows::client
