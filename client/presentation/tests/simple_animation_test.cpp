/*
 * Checks clip playback: completion actions, the return to an earlier clip, the action after the
 * end, plays made before the graph exists, reset, and repeated cycles with pauses. Clips are
 * straight ramps of the object's x, so progress can be read from its position. Components are
 * arranged while their object is inactive, since the graph does not exist before activation; after
 * that, time moves on at sixty frames per second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/presentation/simple_animation.h"
#include "engine/anim/clip.h"

namespace tamrows::client {
namespace {

using ClipPtr = SimpleAnimation::ClipPtr;

// A clip of `length` seconds moving the object's x from 0 to 1.
ClipPtr Ramp(std::string name, float length, bool loop) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    // Both keys carry the ramp's own slope as tangents, which makes the curve a straight line: for
    // 0.5 s the slope is 2, and x is 0.5 at 0.25 s.
    const float slope = 1 / length;
    clip->curves.push_back({"", engine::anim::ClipProperty::PositionX, engine::math::Curve({{0, 0, slope, slope}, {length, 1, slope, slope}})});
    return clip;
}

struct SimpleAnimationTest : ::testing::Test {
    testing::GuiWorld world;
    ClipPtr shake = Ramp("shake", 0.5f, false);
    ClipPtr idle = Ramp("idle", 1, true);
    ClipPtr burst = Ramp("burst", 0.25f, false);

    // An enabled animation of `clip` that does not play by itself.
    SimpleAnimation& Animation(ClipPtr clip, std::string name = "Chest") {
        auto& object = world.Object(std::move(name));
        // Activation must come after the clip and autoPlay are set, or the component would start
        // with its defaults.
        object.SetActive(false);
        auto& animation = object.Add<SimpleAnimation>();
        animation._clip = std::move(clip);
        animation.autoPlay = false;
        object.SetActive(true);
        return animation;
    }
    bool Logged(const std::string& text) const { return world.engine.logger->Contains(text); }
};

TEST_F(SimpleAnimationTest, ANewPlayDuringAOneShotRunsTheEarlierActionAtOnce) {
    auto& animation = Animation(shake);
    std::vector<std::string> done;
    // Play returns the clip's length in seconds.
    EXPECT_FLOAT_EQ(animation.Play([&] { done.push_back("first"); }), 0.5f);
    world.Frames(5);
    EXPECT_TRUE(done.empty());
    animation.Play([&] { done.push_back("second"); });
    // No frame has passed since the second Play, so the first action ran inside that call.
    EXPECT_EQ(done, (std::vector<std::string>{"first"}));
    // Forty frames cover the thirty of a 0.5 s clip.
    world.Frames(40);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(animation.IsPlaying()) << "a one-shot ends with the animator disabled";
}

TEST_F(SimpleAnimationTest, PlayingWithReturnTwiceKeepsTheClipCurrentBeforeTheFirstCall) {
    auto& animation = Animation(idle);
    animation.Play(shake, {}, true);
    // At this point shake is current, but idle is already stored as the clip to return to and must
    // not be overwritten.
    animation.Play(burst, {}, true);
    EXPECT_EQ(animation.onCompleteReturnAnimation, idle);
    EXPECT_EQ(animation.clip(), burst);
    // The burst lasts 15 frames, so its end and the switch back fall inside these 30.
    world.Frames(30);
    EXPECT_EQ(animation.clip(), idle) << "the one-shot's end switches back";
    EXPECT_EQ(animation.onCompleteReturnAnimation, nullptr);
    EXPECT_TRUE(animation.IsPlaying());
}

TEST_F(SimpleAnimationTest, AfterFinishedDisableHidesTheObjectAndAThrowingActionIsLoggedWhileTheClipEnds) {
    auto& animation = Animation(shake);
    animation.afterFinished = SimpleAnimation::AfterFinishedAction::Disable;
    int ended = 0;
    auto listener = animation.onAnimationEnded.AddListener([&] { ++ended; });
    // The exception must stop neither the ended event nor the disabling of the object.
    animation.Play([] { throw std::runtime_error("completion failed"); });
    world.Frames(40);
    EXPECT_TRUE(Logged("completion failed"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(animation.Owner().ActiveSelf());
}

TEST_F(SimpleAnimationTest, APlayBeforeTheGraphExistsIsKeptForItsFrameOnly) {
    for (const int framesBetween : {0, 1}) {
        auto& object = world.Object("Late");
        object.SetActive(false);
        auto& animation = object.Add<SimpleAnimation>();
        animation._clip = shake;
        animation.autoPlay = false;
        EXPECT_EQ(animation.Play(), 0) << "no graph yet";
        world.Frames(framesBetween);
        object.SetActive(true);
        EXPECT_EQ(animation.IsPlaying(), framesBetween == 0) << "enabled in the same frame the request plays, later it is lost";
    }
}

TEST_F(SimpleAnimationTest, ResetTakesTheClipsFirstPoseAndStopsTheAnimator) {
    auto& animation = Animation(idle);
    animation.Play();
    world.Frames(20);
    EXPECT_FLOAT_EQ(animation.Owner().localPosition.x, 0) << "a looping clip off screen is culled";
    animation.updateOffscreen = true;
    animation.Play();
    world.Frames(20);
    // Twenty frames of the one-second ramp bring x to about 0.33; the limit of 0.2 leaves room for
    // a late start.
    ASSERT_GT(animation.Owner().localPosition.x, 0.2f);
    animation.ResetAnimation(shake);
    EXPECT_EQ(animation.clip(), shake);
    EXPECT_FLOAT_EQ(animation.Owner().localPosition.x, 0);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(SimpleAnimationTest, ThreeCyclesBetweenPausesPlayBackToBackThenPause) {
    auto& object = world.Object("Flag");
    object.SetActive(false);
    auto& animation = object.Add<SimpleAnimation>();
    animation._clip = shake;
    animation.autoPlay = false;
    // The cycles start on activation even though the animation itself has autoPlay off.
    auto& cycles = object.Add<ExtendedSimpleAnimation>();
    cycles.cyclesBetweenPauses = 3;
    cycles.fixedPauseTime = 2;
    object.SetActive(true);
    int playingFrames = 0;
    // The cap of 600 frames turns a graph that never stops into a failed check instead of an
    // endless loop.
    while (animation.animationGraph().IsPlaying() && playingFrames < 600) {
        world.Frames(1);
        ++playingFrames;
    }
    // Three plays of 0.5 s, then the graph stops for the pause.
    EXPECT_NEAR(playingFrames, 90, 3);
    int pausedFrames = 0;
    while (!animation.animationGraph().IsPlaying() && pausedFrames < 600) {
        world.Frames(1);
        ++pausedFrames;
    }
    // A pause of 2 s is 120 frames; the margin of 3 absorbs frames spent on stopping and starting.
    EXPECT_NEAR(pausedFrames, 120, 3);
}

TEST_F(SimpleAnimationTest, CyclesWithoutAClipReportItAndSwitchOff) {
    auto& object = world.Object("Broken");
    object.SetActive(false);
    object.Add<SimpleAnimation>().autoPlay = false;
    auto& cycles = object.Add<ExtendedSimpleAnimation>();
    object.SetActive(true);
    EXPECT_TRUE(Logged("SimpleAnimation или clip не настроены!"));
    // The component switches itself off after the report, so it does not keep running without a
    // clip.
    EXPECT_FALSE(cycles.enabled());
}

}  // namespace
}  // namespace tamrows::client
