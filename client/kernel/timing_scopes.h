#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/kernel/disposable.h"

namespace tamrows::client {

// Logs how long a piece of work took, in whole milliseconds of korv::TimingClock.
struct MicroStopwatch {
    std::int64_t ts = 0;

    static MicroStopwatch Start();
    // Logs text + " took " + milliseconds + " ms" (information level).
    void Report(std::string_view text) const;
};

// A disposable timing scope: records its message and start time and produces no output.
class SimpleLogProfiler final : public IDisposable {
public:
    static SimpleLogProfiler Use(std::string message);
    // Reads the clock; no output.
    void End();
    void Dispose() override { End(); }

    std::string _message;
    std::chrono::system_clock::time_point _startTime;
};

}  // namespace tamrows::client
