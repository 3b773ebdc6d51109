#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/kernel/disposable.h"

namespace tamrows::client {

// Logs how long a piece of work took, in whole milliseconds of the steady clock (or of the clock
// UseClock installed).
struct MicroStopwatch {
    std::int64_t ts = 0;

    static MicroStopwatch Start();
    // Logs text + " took " + milliseconds + " ms" (information level).
    void Report(std::string_view text) const;
    // Times with `clock` (nanoseconds; a run that must repeat gives its frames' clock); an empty
    // function restores the steady clock. Start-up.
    static void UseClock(std::function<std::int64_t()> clock);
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
