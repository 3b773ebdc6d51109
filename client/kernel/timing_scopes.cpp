/*
 * Measures elapsed time for the log: MicroStopwatch keeps a nanosecond reading from Start and
 * subtracts it from a fresh one in Report.
 */
#include "client/kernel/timing_scopes.h"

#include <fmt/format.h>

#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/timing_clock.h"

namespace tamrows::client {

MicroStopwatch MicroStopwatch::Start() { return MicroStopwatch{korv::TimingClock::Nanoseconds()}; }

void MicroStopwatch::Report(std::string_view text) const {
    const std::int64_t elapsed = korv::TimingClock::Nanoseconds() - ts;
    // Integer division drops the fraction: 1,999,999 ns is logged as 1 ms, and less than 1,000,000
    // ns as 0.
    korv::Logger::Current().Log(fmt::format("{} took {} ms", text, elapsed / 1'000'000));
}

SimpleLogProfiler SimpleLogProfiler::Use(std::string message) {
    SimpleLogProfiler scope;
    scope._message = std::move(message);
    scope._startTime = std::chrono::system_clock::now();
    return scope;
}

void SimpleLogProfiler::End() { (void)std::chrono::system_clock::now(); }

}  // namespace tamrows::client
