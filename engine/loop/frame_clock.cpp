/*
 * Turns each frame's step into scaled and unscaled clocks, summing in double and rounding to the
 * float members afterwards.
 */
#include "engine/loop/frame_clock.h"

#include "engine/core/require.h"

namespace engine::loop {
namespace {

// A NaN fails the comparison too, so it becomes 0 and cannot spoil the running sums.
double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; }

}  // namespace

void FrameClock::SetTimeScale(float scale) {
    core::Require(scale >= 0, "timeScale must be a number, 0 or more");
    timeScale_ = scale;
}

void FrameClock::Advance(double step, double realStep) {
    // At timeScale_ 0.5, a step of 0.02 adds 0.01 to scaled time and 0.02 to unscaled time.
    const double scaled = NonNegative(step) * timeScale_;
    unscaledDouble_ += NonNegative(step);
    frameTimeDouble += scaled;
    frameTime = static_cast<float>(frameTimeDouble);
    unscaledTime = static_cast<float>(unscaledDouble_);
    frameDuration = static_cast<float>(scaled);
    unscaledDuration = static_cast<float>(NonNegative(step));
    realDuration = NonNegative(realStep);
    realTimeSinceStart += realDuration;
}

}  // namespace engine::loop
