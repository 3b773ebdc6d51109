#pragma once

#include <cstdint>

namespace engine::loop {

// The clocks of the current frame, advanced by the frame loop at the start of each frame. Time is
// accumulated in double; the float members are rounded from it, so they never drift apart. Main
// thread only.
class FrameClock {
public:
    // Scaled time at the frame's start, in seconds, and the same in double.
    float frameTime = 0;
    double frameTimeDouble = 0;
    // Unscaled time at the frame's start, in seconds.
    float unscaledTime = 0;
    // The frame's scaled length in seconds.
    float frameDuration = 0;
    // The frame's unscaled length in seconds.
    float unscaledDuration = 0;
    // Frames completed since the start (raised at each frame's end).
    std::uint64_t frameCounter = 0;
    // Real seconds since the start, and the frame's real length.
    double realTimeSinceStart = 0;
    double realDuration = 0;

    // The factor scaled time runs at (1: normal, 0: frozen).
    float timeScale() const { return timeScale_; }
    // Sets the factor; asserts that it is a number, 0 or more.
    void SetTimeScale(float scale);

    // Starts a frame `step` unscaled seconds after the last one, `realStep` real seconds later.
    // A negative or NaN step counts as 0.
    void Advance(double step, double realStep);

private:
    float timeScale_ = 1;
    double unscaledDouble_ = 0;
};

}  // namespace engine::loop
