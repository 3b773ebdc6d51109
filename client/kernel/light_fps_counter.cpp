/*
 * Sorts the time between successive updates into buckets and turns the counts into a text of
 * shares. The constructor queues the first update and each update queues the next, so counting
 * goes on until the period has passed or the queued update is taken out.
 */
#include "client/kernel/light_fps_counter.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

namespace {

constexpr std::size_t kBands = LightFpsCounter::frameTimeBucketBoundaries.size() + 1;

// The lower frame rate of each band: 1 / limit rounded half to even, 0 for the last band.
std::array<std::int32_t, kBands> LowerRates() {
    std::array<std::int32_t, kBands> rates{};
    for (std::size_t i = 0; i < LightFpsCounter::frameTimeBucketBoundaries.size(); ++i) {
        rates[i] = static_cast<std::int32_t>(std::nearbyint(1.0f / LightFpsCounter::frameTimeBucketBoundaries[i]));
    }
    return rates;
}

std::string BandLabel(std::size_t band) {
    static const auto rates = LowerRates();
    if (band == 0) return fmt::format("{}+", rates[0]);
    // Band 1 has the lower rate 40 and band 0 has 50, so its label is "40-49".
    return fmt::format("{}-{}", rates[band], rates[band - 1] - 1);
}

}  // namespace

// Without a period the limit is the largest double, which the clock does not pass, so no report is
// sent. The first frame is measured from construction.
LightFpsCounter::LightFpsCounter(std::optional<double> period, std::function<void(const std::string&)> reportCallback)
    : frameAction(Action::Of<&LightFpsCounter::Update>(this)),
      timeLimit(period ? Engine::Clock().unscaledTime() + *period : std::numeric_limits<double>::max()),
      reportCallback(std::move(reportCallback)),
      lastFrameTime(Engine::Clock().unscaledTime()) {
    FrameSchedule::Get().ScheduleNextFrame(frameAction);
}

LightFpsCounter::~LightFpsCounter() {
    // Every slot, also one queued again by an Update that already ran in this step.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

// Leaves the buckets as they are, so the report can still be read afterwards.
void LightFpsCounter::Stop() {
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleNextFrame(frameAction);
}

void LightFpsCounter::Update() {
    const double now = Engine::Clock().unscaledTime();
    // Compared in single precision, like the limits: a frame of exactly 0.02 s is in the first band.
    const float frameTime = static_cast<float>(now - lastFrameTime);
    // A frame of 0.03 s is over 0.02 and 0.025 but not over 1/30, so it lands in band 2, "30-39".
    std::size_t band = 0;
    while (band < frameTimeBucketBoundaries.size() && frameTime > frameTimeBucketBoundaries[band]) ++band;
    ++frameTimeBuckets[band];
    lastFrameTime = now;
    // The frame that crosses the limit is already counted. Returning without queueing again is
    // what ends the counting.
    if (now > timeLimit) {
        if (reportCallback) reportCallback(GetReportNormalized());
        return;
    }
    FrameSchedule::Get().ScheduleNextFrame(frameAction);
}

std::string LightFpsCounter::GetReportNormalized() const {
    const std::int64_t total = std::accumulate(frameTimeBuckets.begin(), frameTimeBuckets.end(), std::int64_t{0});
    // Also keeps the division below from having a zero total.
    if (total < 1) return "\"{}\"";
    std::string report = "\"{";
    for (std::size_t band = 0; band < kBands; ++band) {
        if (band > 0) report += ", ";
        const double share = static_cast<double>(frameTimeBuckets[band]) / static_cast<double>(total);
        report += fmt::format("\\\"{}fps\\\": {:.3f}", BandLabel(band), share);
    }
    report += "}\"";
    return report;
}

}  // namespace tamrows::client
