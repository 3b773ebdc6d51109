/*
 * Feeds FrameClock steps by hand, with no loop, and checks the times it derives. Advance takes the
 * frame's step first and the real elapsed time second; the time scale touches only values derived
 * from the first.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/loop/frame_clock.h"

namespace engine::loop {
namespace {

// The shortest text that reads back as `value`.
std::string Shortest(float value) {
    char text[32];
    // With no format given, to_chars writes the fewest digits that round-trip, and no terminator,
    // hence the string built from a range.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

TEST(FrameClockTest, ThirtiethOfASecondPrintsAsFloat) {
    FrameClock clock;
    clock.Advance(1.0 / 30, 1.0 / 30);
    EXPECT_EQ(Shortest(clock.frameDuration), "0.033333335");
    EXPECT_EQ(clock.frameTime, clock.frameDuration);
}

TEST(FrameClockTest, DoubleAndFloatTimeAgreeAfterHundredThousandSteps) {
    FrameClock clock;
    // Rounds at each of the 100,000 additions, whereas frameTime has to equal the double total
    // narrowed once.
    float summedInFloat = 0;
    for (int i = 0; i < 100'000; ++i) {
        clock.Advance(1.0 / 60, 1.0 / 60);
        summedInFloat += clock.frameDuration;
    }
    EXPECT_EQ(clock.frameTime, static_cast<float>(clock.frameTimeDouble));
    EXPECT_NEAR(clock.frameTimeDouble, 100'000 / 60.0, 1e-7);
    EXPECT_NEAR(clock.realTimeSinceStart, 100'000 / 60.0, 1e-7);
    // What summing in float would have drifted to, for contrast.
    EXPECT_GT(std::abs(summedInFloat - clock.frameTime), 0.01f);
}

TEST(FrameClockTest, TimeScaleScalesOnlyScaledTime) {
    struct Case {
        float scale;
        float duration;
        float frameTime;
    };
    // Scale 10 turns the 0.5 step into 5, so a long scaled frame is not capped here.
    const Case cases[] = {{1, 0.5f, 0.5f}, {0, 0, 0}, {10, 5, 5}, {0.05f, 0.025f, 0.025f}};
    for (const Case& c : cases) {
        FrameClock clock;
        clock.SetTimeScale(c.scale);
        clock.Advance(0.5, 0.25);
        EXPECT_FLOAT_EQ(clock.frameDuration, c.duration) << c.scale;
        EXPECT_FLOAT_EQ(clock.frameTime, c.frameTime) << c.scale;
        EXPECT_FLOAT_EQ(clock.unscaledTime, 0.5f) << c.scale;
        EXPECT_DOUBLE_EQ(clock.realTimeSinceStart, 0.25) << c.scale;
    }
    FrameClock clock;
    // A negative step and a NaN one both count as zero, so neither time runs back or turns NaN.
    clock.Advance(-1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.frameTime, 0);
    EXPECT_EQ(clock.realTimeSinceStart, 0);
}

TEST(FrameClockDeathTest, NegativeOrNaNTimeScaleStops) {
    FrameClock clock;
    EXPECT_DEATH(clock.SetTimeScale(-1), "timeScale");
    EXPECT_DEATH(clock.SetTimeScale(std::numeric_limits<float>::quiet_NaN()), "timeScale");
}

}  // namespace
}  // namespace engine::loop
