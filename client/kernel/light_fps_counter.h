#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/kernel/delegate.h"
#include "client/kernel/disposable.h"

namespace tamrows::client {

// Counts frames into six frame-rate bands (50+, 40-49, 30-39, 20-29, 10-19 and 0-9 frames per
// second) from its creation until its period has passed, then reports the share of each band once
// and stops. The update hangs on the scheduler's frame list and re-registers every frame. Main
// thread only.
class LightFpsCounter final : public IDisposable {
public:
    // Frame-time limits in seconds: band i holds frames not longer than limit i and longer than
    // limit i - 1; band 5 the frames longer than the last limit.
    static constexpr std::array<float, 5> frameTimeBucketBoundaries{0.02f, 0.025f, 1.0f / 30, 0.05f, 0.1f};

    // Starts counting; with a period, reports to reportCallback (when set) once that many seconds of
    // unscaled engine time have passed.
    explicit LightFpsCounter(std::optional<double> period = std::nullopt,
                             std::function<void(const std::string&)> reportCallback = {});
    ~LightFpsCounter() override;
    LightFpsCounter(const LightFpsCounter&) = delete;
    LightFpsCounter& operator=(const LightFpsCounter&) = delete;

    // Stops counting without a report.
    void Stop();
    void Dispose() override { Stop(); }

    // The report: a double quote and "{", one entry per band joined by ", ", then "}" and a double
    // quote; an entry is \"<label>fps\": and the band's share with three decimals. With no frames
    // counted, the four characters "{}" in double quotes.
    std::string GetReportNormalized() const;

    std::array<std::int32_t, 6> frameTimeBuckets{};

private:
    void Update();

    Action frameAction;
    double timeLimit;
    std::function<void(const std::string&)> reportCallback;
    double lastFrameTime;
};

}  // namespace tamrows::client
