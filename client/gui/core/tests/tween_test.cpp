/*
 * Drives tweens frame by frame through a headless GUI world and checks what their lerps receive
 * and how they end. A lerp gets a factor k, the share of the remaining distance to keep: 1 leaves
 * the value alone and 0 lands it on its target. SimpleTween runs one tween per owner and reports
 * through a task, while MoveTween is an object started and stopped by hand that reports through a
 * callback. Easing curves are checked without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "client/gui/core/ease.h"
#include "client/gui/core/move_tween.h"
#include "client/gui/core/simple_tween.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/kernel/frame_schedule.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {
namespace {

class Host final : public engine::core::Component {};

struct TweenFixture : ::testing::Test {
    testing::GuiWorld world;
    Host& owner = world.Object("owner").Add<Host>();

    // Starts `start` inside the next frame's kernel step, before the tweens are stepped.
    void InNextFrame(std::function<void()> start) {
        FrameSchedule::Get().ScheduleNextFrame(Action(std::move(start)));
    }
};

TEST_F(TweenFixture, KeepFactorsAtSixtyFramesASecond) {
    std::vector<float> ks;
    korv::Task<bool> task;
    InNextFrame([&] { task = SimpleTween::Tween(owner, [&](float k) { ks.push_back(k); }, 0.2f, 0, true); });
    world.Frames(9);
    // Applied one after another to a distance of 1, these leave about 0.97, 0.90, 0.79, 0.62,
    // 0.39, 0.13 and 0.005; the first factor, 1, moves nothing.
    const std::vector<float> expected{1, 0.969f, 0.929f, 0.873f, 0.786f, 0.635f, 0.333f, 0.04f};
    ASSERT_GE(ks.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ks[i], expected[i], 0.002f) << "frame " << i;
    // Frame 8 ends it with lerp(0), and the removal offers it 0 once more.
    for (std::size_t i = expected.size(); i < ks.size(); ++i) EXPECT_EQ(ks[i], 0) << "call " << i;
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_EQ(SimpleTween::Count(), 0u);
}

TEST_F(TweenFixture, TheFrameStepSleepsWhileNoTweenRuns) {
    world.Frames(2);
    EXPECT_FALSE(FrameSchedule::Get().stepAwake()) << "no tween: the installed tween hook lets the step sleep";
    std::vector<float> ks;
    auto task = SimpleTween::Tween(owner, [&](float k) { ks.push_back(k); }, 0.05f, 0, true);
    EXPECT_TRUE(FrameSchedule::Get().stepAwake()) << "a new tween wakes the step";
    world.Frames(6);
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_FALSE(ks.empty());
    EXPECT_EQ(ks.back(), 0);
    world.Frames(1);
    EXPECT_FALSE(FrameSchedule::Get().stepAwake()) << "the last tween ended";
    // One started by a queued action after idle frames is stepped in that frame and the next.
    ks.clear();
    InNextFrame([&] { (void)SimpleTween::Tween(owner, [&](float k) { ks.push_back(k); }, 1); });
    // The queued action runs in the first of these frames and the tween lasts 1 s, so it is
    // stepped twice and still runs.
    world.Frames(2);
    EXPECT_EQ(ks.size(), 2u);
    EXPECT_TRUE(FrameSchedule::Get().stepAwake());
}

TEST_F(TweenFixture, ReplacedTweenLandsOnItsTargetAndYieldsFalse) {
    float value = 10;
    // Moves `value` by the factor: from 10 towards 5 with k 0.5 it gives 5 + 0.5 * 5 = 7.5, and k
    // 0 gives the target exactly.
    auto towards = [&value](float target) {
        return [&value, target](float k) { value = target + std::clamp(k, 0.0f, 1.0f) * (value - target); };
    };
    auto first = SimpleTween::Tween(owner, towards(0), 1, 0, true);
    world.Frames(3);
    ASSERT_GT(value, 0);
    // Starting a second tween on the same owner first gives the old one's lerp a 0, without
    // waiting for a frame, so `value` jumps to 0 before the move towards 5 begins.
    auto second = SimpleTween::Tween(owner, towards(5), 1, 0, true);
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.GetResult());
    EXPECT_FALSE(second.IsCompleted());
    SimpleTween::StopTween(owner);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(second.GetResult());
    SimpleTween::StopTween(owner);  // nothing left to stop
    EXPECT_EQ(SimpleTween::Count(), 0u);
}

TEST_F(TweenFixture, TweenStartedInsideALerpBeginsAfterTheStep) {
    Host& other = world.Object("other").Add<Host>();
    std::vector<std::string> calls;
    bool started = false;
    (void)SimpleTween::Tween(owner, [&](float) {
        calls.push_back("owner");
        // The lerp runs again in the second frame; without this flag it would start another tween
        // on `other` and replace the one under test.
        if (!started) {
            started = true;
            (void)SimpleTween::Tween(other, [&](float) { calls.push_back("other"); }, 1);
            // The new tween is not counted until the step is over, and `other` gets its first call
            // one frame later.
            EXPECT_EQ(SimpleTween::Count(), 1u);
        }
    }, 1);
    world.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner"}));
    EXPECT_EQ(SimpleTween::Count(), 2u);
    world.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"owner", "owner", "other"}));
}

TEST_F(TweenFixture, ThrowingLerpEndsOnlyItsTween) {
    Host& other = world.Object("other").Add<Host>();
    int steady = 0;
    auto failing = SimpleTween::Tween(owner, [](float) { throw std::runtime_error("lerp broke"); }, 1, 0, true);
    (void)SimpleTween::Tween(other, [&](float) { ++steady; }, 1);
    world.Frames(2);
    ASSERT_TRUE(failing.IsCompleted());
    // An exception in the lerp still completes the task with true; the error reaches neither the
    // task nor the other tween.
    EXPECT_TRUE(failing.GetResult());
    EXPECT_EQ(steady, 2);
    EXPECT_EQ(SimpleTween::Count(), 1u);
}

TEST_F(TweenFixture, OwnersThatStopOrVanish) {
    // A disabled owner's tween lands on its target at its next step (task true); a destroyed
    // owner's is dropped without a last call (task pending).
    Host& disabled = world.Object("disabled").Add<Host>();
    Host& destroyed = world.Object("destroyed").Add<Host>();
    std::vector<float> disabledCalls, destroyedCalls;
    auto d = SimpleTween::Tween(disabled, [&](float k) { disabledCalls.push_back(k); }, 1, 0, true);
    auto x = SimpleTween::Tween(destroyed, [&](float k) { destroyedCalls.push_back(k); }, 1, 0, true);
    // Both owners change before their first step, so the disabled one's first call is already the
    // closing 0.
    disabled.SetEnabled(false);
    engine::core::DestroyNow(&destroyed.Owner());
    world.Frames(2);
    ASSERT_FALSE(disabledCalls.empty());
    EXPECT_EQ(disabledCalls.front(), 0);
    EXPECT_TRUE(d.IsCompleted() && d.GetResult());
    EXPECT_TRUE(destroyedCalls.empty());
    EXPECT_FALSE(x.IsCompleted());
    EXPECT_EQ(SimpleTween::Count(), 0u);
}

TEST_F(TweenFixture, DelayedTweenWaitsAndZeroDurationSetsAtOnce) {
    std::vector<float> delayed, instant;
    (void)SimpleTween::Tween(owner, [&](float k) { delayed.push_back(k); }, 0.1f, 0.5f);
    Host& other = world.Object("other").Add<Host>();
    (void)SimpleTween::Tween(other, [&](float k) { instant.push_back(k); }, 0);
    // Ten frames are about 0.17 s, short of the 0.5 s delay; thirty more reach 0.67 s, past the
    // delay.
    world.Frames(10);
    EXPECT_TRUE(delayed.empty());
    ASSERT_FALSE(instant.empty());
    EXPECT_EQ(instant.front(), 0);
    world.Frames(30);
    EXPECT_FALSE(delayed.empty());
}

TEST_F(TweenFixture, ColourAndAlphaTweensKeepTheOtherChannels) {
    auto& graphic = world.Object("graphic").Add<engine::ui::UiGraphic>();
    graphic.color = {1, 1, 1, 0.5f};
    SimpleTween::TweenColor(graphic, {0, 0, 0, 1});
    world.Frames(20);
    // The alpha of the target colour, 1, is ignored and 0.5 stays. The exact comparison holds
    // because the last factor is 0.
    EXPECT_EQ(graphic.color, (engine::math::Color{0, 0, 0, 0.5f}));
    SimpleTween::TweenAlpha(graphic, 1);
    world.Frames(20);
    EXPECT_EQ(graphic.color, (engine::math::Color{0, 0, 0, 1}));
}

TEST_F(TweenFixture, MoveTweenRunsToItsTargetAndStops) {
    float value = 1;
    int finished = 0;
    MoveTween tween;
    tween.Start(owner, [&](float k) { value = std::clamp(k, 0.0f, 1.0f) * value; }, 0.2f, [&] { ++finished; });
    world.Frames(20);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(finished, 1);

    value = 1;
    tween.Start(owner, [&](float k) { value = k * value; }, 1, [&] { ++finished; });
    world.Frames(3);
    const float stoppedAt = value;
    EXPECT_GT(stoppedAt, 0);
    // Unlike SimpleTween::StopTween, this leaves the value where it is and does not call the
    // finish callback.
    tween.Stop();
    world.Frames(3);
    EXPECT_EQ(value, stoppedAt);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenFixture, MoveTweenRestartReplacesTheRunningOne) {
    int firstCalls = 0, secondCalls = 0;
    MoveTween tween;
    tween.Start(owner, [&](float) { ++firstCalls; }, 1);
    world.Frames(2);
    const int before = firstCalls;
    // A restart drops the old lerp without a closing call, so its count stays the same.
    tween.Start(owner, [&](float) { ++secondCalls; }, 1);
    world.Frames(2);
    EXPECT_EQ(firstCalls, before);
    EXPECT_GT(secondCalls, 0);
}

TEST(EaseTest, AppliesByTypeAndDirection) {
    using T = Ease::Type;
    using D = Ease::Direction;
    struct Case {
        float t;
        T type;
        D direction;
        float expected;
    };
    // From 0 to 10 at 0.25, quadratic InOut is 2 * 0.0625 = 0.125, In is 0.0625 and Out is 1 -
    // 0.75 * 0.75 = 0.4375, each times 10. At -0.5 plain In squares to 0.25, while the clamped
    // type limits t to 0 first.
    const Case cases[] = {
        {0.25f, T::Quadratic, D::InOut, 1.25f}, {0.25f, T::Quadratic, D::Out, 4.375f},
        {0.25f, T::Quadratic, D::In, 0.625f},   {1.5f, T::Linear, D::In, 10},
        {-0.5f, T::Quadratic, D::In, 2.5f},     {-0.5f, T::QuadraticClamped, D::In, 0},
        {0.75f, T::Quadratic, D::InOut, 8.75f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Ease::Apply(0, 10, c.t, c.type, c.direction), c.expected) << c.t;
        EXPECT_FLOAT_EQ(0 + 10 * std::clamp(Ease::Select(c.type, c.direction)(c.t), 0.0f, 1.0f), c.expected);
    }
    EXPECT_EQ(Ease::Select(T::LinearClamped)(1.5f), 1);
    // Unknown types and directions fall back to the input itself: 0.3 stays 0.3, where quadratic
    // In would give 0.09.
    EXPECT_EQ(Ease::Select(static_cast<T>(9))(0.3f), 0.3f);
    EXPECT_EQ(Ease::Select(T::Quadratic, static_cast<D>(9))(0.3f), 0.3f);
}

}  // namespace
}  // namespace tamrows::client
