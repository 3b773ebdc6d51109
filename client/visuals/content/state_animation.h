#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_animation_base.h"
#include "engine/anim/animation_graph.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The appear and disappear animations of a view object: a fade plays its direction's clip on the
// object's animation graph, spawns that direction's effect object as a child, and when the clip has
// run (a callback on the kernel's engine-time list) destroys the effect and, after a fade-in with a
// looped clip, loops that clip; otherwise it stops the animator. A new fade, disabling and
// destruction run a pending cleanup first. Main thread.
class StateAnimation : public SimpleAnimationBase {
public:
    ClipPtr loopedAnimation;
    ClipPtr activateAnimation;
    engine::core::ObjectRef<engine::core::SceneObject> activateFx;
    ClipPtr deactivateAnimation;
    engine::core::ObjectRef<engine::core::SceneObject> deactivateFx;
    // A fade-in also gives the haptic pop.
    bool useHaptic = false;

    StateAnimation() = default;
    StateAnimation(const StateAnimation& other)
        : SimpleAnimationBase(other), loopedAnimation(other.loopedAnimation), activateAnimation(other.activateAnimation),
          activateFx(other.activateFx), deactivateAnimation(other.deactivateAnimation), deactivateFx(other.deactivateFx),
          useHaptic(other.useHaptic) {}
    StateAnimation& operator=(const StateAnimation&) = delete;
    ~StateAnimation() override;

    bool shouldApplyRootMotion() const override { return true; }
    // The looped, activate and deactivate clips that are set, in that order.
    void GetAnimationClips(std::vector<ClipPtr>& results) const override;
    // Prepares the graph; with a looped clip the loop starts next frame.
    void OnEnabled() override;
    // Runs a pending cleanup, then destroys the graph.
    void OnDisabled() override;
    void OnDestroying() override;

    // Fades in or out: the clip's length in seconds, or 0 (nothing done) without a clip for that
    // direction.
    float Fade(bool fadeIn);
    // Activates the object and fades in.
    void EnableAndFadeIn();
    // After `delay` seconds of engine time (unless the object was deactivated or destroyed
    // meanwhile) fades out, waits the clip's length and deactivates the object. The task ends when
    // that is done or given up.
    korv::Task<void> FadeOutAndDisable(float delay);
    // Loops `loopedAnimation` from its start unless a fade is playing.
    void PlayLoopedAnimation();
    // Puts `clip` (none: no clip) on the graph's output, replacing the clip node.
    void SetClip(const ClipPtr& clip);
    // Runs the cleanup now when one is scheduled.
    void CleanupIfNeeded();
    // The end of a fade: destroys the spawned effect, then loops or stops the animator.
    void DoCleanup();

    bool cleanupScheduled() const { return cleanupScheduled_; }
    bool fadingIn() const { return fadingIn_; }
    // The effect object of the last fade, or null.
    engine::core::SceneObject* spawned() const { return spawned_.Get(); }
    const engine::anim::ClipPlayer& clipPlayable() const { return clipPlayable_; }

    BOOST_DESCRIBE_CLASS(StateAnimation, (), (activateFx, deactivateFx, useHaptic), (), ())

private:
    void StartClip(const ClipPtr& clip);

    engine::anim::ClipPlayer clipPlayable_;
    engine::core::ObjectRef<engine::core::SceneObject> spawned_;
    bool cleanupScheduled_ = false;
    bool fadingIn_ = false;
};

// Turns its object to look at the main camera every frame. Main thread.
class ViewOnCamera : public engine::core::Component {
public:
    void OnFrame() override;
    BOOST_DESCRIBE_CLASS(ViewOnCamera, (), (), (), ())
};

// Lays its object parallel to the main camera's picture plane (looking along the camera's forward
// direction, world up) after every frame's updates. Main thread.
class ViewOnCameraUI : public engine::core::Component {
public:
    void OnFrameEnd() override;
    BOOST_DESCRIBE_CLASS(ViewOnCameraUI, (), (), (), ())
};

}  // namespace tamrows::client
