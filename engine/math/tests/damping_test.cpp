/*
 * Checks DampStep, which moves a value towards a target and updates the caller's velocity through
 * a reference. A caller keeps that velocity between steps and passes it back unchanged, as the
 * loops here do. The tests cover long runs, single edge steps, the speed limit and the vector
 * forms.
 */
#include "engine/math/damping.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(DampStepTest, RisesMonotonicallyWithoutPassingTheTarget) {
    float value = 0, velocity = 0;
    // Twelve seconds at 60 steps a second, four times the smooth time of 3, which is enough to
    // pass 0.99.
    for (int step = 0; step < 12 * 60; ++step) {
        const float next = DampStep(value, 1.0f, velocity, 3.0f, 1.0f / 60);
        ASSERT_GE(next, value) << step;
        ASSERT_LE(next, 1.0f) << step;
        value = next;
    }
    EXPECT_GT(value, 0.99f);
}

TEST(DampStepTest, EdgeSteps) {
    struct Case {
        float current, target, velocity, smoothTime, dt, maxSpeed;
        float expected, expectedVelocity;
    };
    const Case cases[] = {
        {0.25f, 1, 0.3f, 3, 0, 1e9f, 0.25f, 0.3f},     // dt 0 changes nothing
        {1, 1, 0, 3, 1.0f / 60, 1e9f, 1, 0},           // at the target: stays, no NaN
        {0, 1, 100, 0.5f, 0.1f, 1e9f, 1, 0},           // would overshoot: stops on the target
        {0, -1, -100, 0.5f, 0.1f, 1e9f, -1, 0},
    };
    for (const Case& c : cases) {
        // DampStep writes to its velocity argument, so each row works on a copy. In the overshoot
        // rows the velocity must also drop to 0, or the next step would carry the value past the
        // target.
        float velocity = c.velocity;
        EXPECT_EQ(DampStep(c.current, c.target, velocity, c.smoothTime, c.dt, c.maxSpeed), c.expected);
        EXPECT_EQ(velocity, c.expectedVelocity);
    }
}

TEST(DampStepTest, SpeedLimitBoundsTheMove) {
    float value = 0, velocity = 0;
    // The target is far off, so the limit governs the run: one second at speed 2 may cover at most
    // 2 units.
    for (int step = 0; step < 60; ++step) value = DampStep(value, 100.0f, velocity, 0.2f, 1.0f / 60, 2.0f);
    EXPECT_GT(value, 1.0f);
    EXPECT_LE(value, 2.0f);
}

TEST(DampStepTest, VectorsApproachAlongTheLine) {
    const Vector3 target{3, 4, 0};
    Vector3 value{}, velocity{};
    float distance = Length(target);
    for (int step = 0; step < 12 * 60; ++step) {
        value = DampStep(value, target, velocity, 3.0f, 1.0f / 60);
        const float next = Distance(value, target);
        ASSERT_LE(next, distance) << step;
        distance = next;
        // On the line from the origin to (3, 4), x·4 equals y·3; damping the axes unevenly would
        // break this.
        EXPECT_NEAR(value.x * 4, value.y * 3, 1e-4f);
    }
    EXPECT_LT(distance, 0.05f);
    Vector2 velocity2{0.5f, 0};
    EXPECT_EQ(DampStep(Vector2{1, 2}, Vector2{}, velocity2, 1, 0), (Vector2{1, 2}));
    EXPECT_EQ(velocity2, (Vector2{0.5f, 0}));
}

}  // namespace
}  // namespace engine::math
