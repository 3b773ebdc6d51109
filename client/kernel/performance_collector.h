#pragma once

#include <cstdint>

#include "client/kernel/delegate.h"

namespace tamrows::client {

// What a PerformanceCollector measured between its start and stop.
struct PerformanceReport {
    std::int64_t maxMemory = 0;   // bytes
    std::int64_t avgMemory = 0;   // bytes
    float maxFrameTime = 0;       // seconds
    float avgFps = 0;             // -1 when no time passed
    float time = 0;               // seconds
};

// Gathers frame count, longest frame and engine memory use between Start and Stop; the update
// hangs on the scheduler's frame list and re-registers every frame. Main thread only.
class PerformanceCollector {
public:
    PerformanceCollector();
    ~PerformanceCollector();
    PerformanceCollector(const PerformanceCollector&) = delete;
    PerformanceCollector& operator=(const PerformanceCollector&) = delete;

    // (Re)starts measuring; a running measurement is discarded.
    void Start();
    // Stops measuring when running.
    void Stop();
    // Stop, then the report: time = last - first update time; avgMemory = sum / frames (the current
    // memory when no frame was counted); avgFps = frames / time, or -1 when time is 0.
    PerformanceReport StopAndGetReport();

    bool running() const noexcept { return running_; }

private:
    void Update();

    bool running_ = false;
    Action frameAction;
    double firstFrameTime = 0;
    double lastFrameTime = 0;
    float maxFrameTime = 0;
    std::int64_t maxMemory = 0;
    std::int64_t sumMemory = 0;
    std::int32_t frames = 0;
};

}  // namespace tamrows::client
