/*
 * Checks the fades of a view on a test stage through the effect copies below it, the state of its
 * animator and the pending cleanup. The fixture gives the view a half-second appear clip and a
 * one-second vanish clip, each with its own effect template, and no looped clip. Tests then run
 * frames of 1/60 s to land before or after the end of a delay or clip.
 */
#include "client/visuals/content/state_animation.h"

#include <memory>

#include <gtest/gtest.h>

#include "client/kernel/frame_schedule.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"

namespace tamrows::client {
namespace {

// The clips carry no motion here; the tests tell them apart by name and depend on their lengths.
std::shared_ptr<const engine::anim::Clip> MakeClip(const char* name, float length, bool loop = false) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

struct ViewFixture {
    ViewFixture() {
        // The templates are switched off and stand outside the view, so Copies, which looks only
        // at the view's children, counts just what a fade has spawned.
        appearFx.SetActive(false);
        vanishFx.SetActive(false);
        animation.activateAnimation = MakeClip("appear", 0.5f);
        animation.deactivateAnimation = MakeClip("vanish", 1);
        animation.activateFx = &appearFx;
        animation.deactivateFx = &vanishFx;
    }
    // The copies of an effect template below the view.
    std::size_t Copies(const std::string& name) const {
        std::size_t n = 0;
        for (const engine::core::SceneObject* child : view.Children()) n += child->name == name && !child->IsMarkedForDestroy();
        return n;
    }
    bool AnimatorOn() const { return animation.animator.Get() != nullptr && animation.animator->enabled(); }

    testing::VisualsStage stage;
    engine::core::SceneObject& appearFx = stage.gui.Object("Sparkles");
    engine::core::SceneObject& vanishFx = stage.gui.Object("Smoke");
    engine::core::SceneObject& view = stage.gui.Object("View");
    StateAnimation& animation = view.Add<StateAnimation>();
};

TEST(StateAnimationTest, AFadePlaysItsClipWithItsEffectAndCleansUpWhenTheClipHasRun) {
    struct Case {
        bool looped;
        bool animatorAfter;
    };
    // Without a looped clip the cleanup switches the animator off; with one it stays on and plays
    // "idle".
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        ViewFixture f;
        if (c.looped) f.animation.loopedAnimation = MakeClip("idle", 2, true);
        EXPECT_FLOAT_EQ(f.animation.Fade(true), 0.5f);
        EXPECT_TRUE(f.animation.cleanupScheduled());
        EXPECT_TRUE(f.AnimatorOn());
        EXPECT_EQ(f.Copies("Sparkles"), 1u);
        ASSERT_NE(f.animation.clipPlayable().GetClip(), nullptr);
        EXPECT_EQ(f.animation.clipPlayable().GetClip()->name, "appear");
        // 40 frames are about 0.67 s, past the end of the 0.5 s clip.
        f.stage.gui.Frames(40);
        EXPECT_FALSE(f.animation.cleanupScheduled());
        EXPECT_EQ(f.Copies("Sparkles"), 0u);
        EXPECT_EQ(f.AnimatorOn(), c.animatorAfter) << c.looped;
        if (c.looped) {
            EXPECT_EQ(f.animation.clipPlayable().GetClip()->name, "idle");
        }
    }
}

TEST(StateAnimationTest, AFadeWithoutAClipForItsDirectionDoesNothingAndFadeOutThenDisablesAtOnce) {
    ViewFixture f;
    f.animation.deactivateAnimation = nullptr;
    EXPECT_FLOAT_EQ(f.animation.Fade(false), 0);
    EXPECT_FALSE(f.animation.cleanupScheduled());
    EXPECT_EQ(f.Copies("Smoke"), 0u);
    // With neither a delay nor a clip there is nothing to wait for, so the routine runs to its end
    // inside this call and no frame is needed.
    auto done = f.animation.FadeOutAndDisable(0);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_FALSE(f.view.ActiveSelf());
}

TEST(StateAnimationTest, AFadeInDuringAFadeOutDestroysTheFadeOutsEffectAtOnce) {
    ViewFixture f;
    f.animation.Fade(false);
    EXPECT_EQ(f.Copies("Smoke"), 1u);
    // About 0.17 s into the one-second vanish clip, so its cleanup is still pending when the
    // fade-in starts.
    f.stage.gui.Frames(10);
    f.animation.Fade(true);
    EXPECT_EQ(f.Copies("Smoke"), 0u);
    EXPECT_EQ(f.Copies("Sparkles"), 1u);
    EXPECT_TRUE(f.animation.fadingIn());
    // Only the fade-in's cleanup is left: it fires at its own end.
    EXPECT_EQ(FrameSchedule::Get().realTimeSchedule.size(), 1u);
}

TEST(StateAnimationTest, DisablingRunsThePendingCleanupAndTheCallbackNeverFires) {
    ViewFixture f;
    f.animation.Fade(true);
    // Deactivating the view leads to OnDisabled, which takes the cleanup off the schedule and runs
    // it at once.
    f.view.SetActive(false);
    EXPECT_FALSE(f.animation.cleanupScheduled());
    EXPECT_EQ(f.Copies("Sparkles"), 0u);
    EXPECT_EQ(FrameSchedule::Get().realTimeSchedule.size(), 0u);
}

TEST(StateAnimationTest, FadeOutAndDisableWaitsItsDelayFadesAndDeactivatesUnlessDeactivatedMeanwhile) {
    for (const bool deactivatedDuringDelay : {false, true}) {
        ViewFixture f;
        auto done = f.animation.FadeOutAndDisable(0.5f);
        // 10 frames are about 0.17 s, still within the 0.5 s delay, so no effect has been spawned.
        f.stage.gui.Frames(10);
        EXPECT_EQ(f.Copies("Smoke"), 0u);
        if (deactivatedDuringDelay) {
            f.view.SetActive(false);
            // This brings the total to 40 frames, about 0.67 s, when the fade would have begun had
            // the view stayed active.
            f.stage.gui.Frames(30);
            EXPECT_EQ(f.Copies("Smoke"), 0u);
            EXPECT_FALSE(f.animation.cleanupScheduled());
        } else {
            // 35 frames in all are about 0.58 s, just after the fade-out began at about 0.5 s.
            f.stage.gui.Frames(25);
            EXPECT_EQ(f.Copies("Smoke"), 1u);
            EXPECT_TRUE(f.view.ActiveSelf());
            // The fade-out's clip lasts a second: the view stays visible for it.
            f.stage.gui.Frames(50);
            // 85 frames in all are about 1.42 s, while the clip runs until about 1.5 s; the 15
            // frames below go past that end.
            EXPECT_TRUE(f.view.ActiveSelf());
            f.stage.gui.Frames(15);
            EXPECT_FALSE(f.view.ActiveSelf());
        }
        // The task completes on both paths, so a caller waiting on it is released even when the
        // fade-out was given up.
        EXPECT_TRUE(done.IsCompleted()) << deactivatedDuringDelay;
    }
}

TEST(StateAnimationTest, TheClipsListedAreTheLoopedActivateAndDeactivateOnesThatAreSet) {
    ViewFixture f;
    std::vector<SimpleAnimationBase::ClipPtr> clips;
    f.animation.GetAnimationClips(clips);
    // The fixture sets no looped clip, so only two are listed; once set below, it comes first.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "appear");
    f.animation.loopedAnimation = MakeClip("idle", 1, true);
    // GetAnimationClips appends to the list it is given, so the earlier results have to be
    // removed.
    clips.clear();
    f.animation.GetAnimationClips(clips);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name, "idle");
    EXPECT_TRUE(f.animation.shouldApplyRootMotion());
}

}  // namespace
}  // namespace tamrows::client
