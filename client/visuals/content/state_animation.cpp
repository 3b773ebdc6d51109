/*
 * Fades a view object in or out by putting one clip at a time on its animation graph and
 * scheduling a cleanup on the frame schedule's real-time list for the moment the clip ends. The
 * pending flag set by Fade ties the paths together: the looped clip holds back while it is set,
 * and a new fade, disabling or destruction runs the cleanup early instead of leaving it to the
 * schedule. The delayed fade-out is a routine that reports its end through a task. Two small
 * components at the end turn their objects by the main camera with the same look rotation helper.
 */
#include "client/visuals/content/state_animation.h"

#include <cmath>
#include <memory>

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "client/presentation/vibration.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/anim/animation_player.h"
#include "engine/view/camera.h"

namespace tamrows::client {

using engine::math::Quaternion;
using engine::math::Vector3;

namespace {

// Scheduling and unscheduling both build their action here, so Unschedule gets the same method and
// object pair that Schedule was given.
Action CleanupAction(StateAnimation* animation) { return Action::Of<&StateAnimation::DoCleanup>(animation); }

// The rotation whose +z looks along `forward` with +y towards `up` (identity for a zero forward).
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = engine::math::Normalized(forward);
    if (engine::math::SquaredLength(f) == 0) return Quaternion::Identity();
    Vector3 r = engine::math::Cross(up, f);
    // A forward parallel to `up` makes the cross product vanish, so world z stands in for up.
    // Looking along (0, 1, 0) then gives r = (−1, 0, 0) and u = (0, 0, 1).
    if (engine::math::SquaredLength(r) < 1e-12f) r = engine::math::Cross(Vector3{0, 0, 1}, f);
    r = engine::math::Normalized(r);
    const Vector3 u = engine::math::Cross(f, r);
    // Columns r, u, f of the rotation matrix.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch divides by four times a quaternion component that is large in its case, which
    // keeps s away from zero. A forward of (0, 0, −1) has trace −1 and u.y as the largest diagonal
    // element, so s = 4 and q = (0, 1, 0, 0), a half turn about y.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
        q = {s / 4, (r.y + u.x) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
        q = {(r.y + u.x) / s, s / 4, (u.z + f.y) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (u.z + f.y) / s, s / 4, (r.y - u.x) / s};
    }
    return q;
}

// Sets the task's result when the routine ends, stopped or not.
struct CompleteOnExit {
    korv::TaskCompletionSource<void> source;
    ~CompleteOnExit() { source.SetResult(); }
};

// `done` lives in the coroutine's frame, so the task completes when the frame is released,
// whichever exit was taken. `self` is looked up again after each wait because the object may have
// been destroyed in between.
engine::loop::RoutineTask FadeOutRoutine(engine::core::ObjectRef<StateAnimation> self, float delay,
                                         std::shared_ptr<CompleteOnExit> done) {
    if (delay > 0) {
        co_yield engine::loop::Seconds(delay);
        StateAnimation* animation = self.Get();
        // Fade activates the object itself, so going on here would bring back an object that was
        // deactivated during the delay.
        if (animation == nullptr || !animation->Owner().ActiveInHierarchy()) co_return;
    }
    StateAnimation* animation = self.Get();
    if (animation == nullptr) co_return;
    const float length = animation->Fade(false);
    if (length > 0) co_yield engine::loop::Seconds(length);
    if (StateAnimation* alive = self.Get()) alive->Owner().SetActive(false);
    (void)done;
}

}  // namespace

StateAnimation::~StateAnimation() {
    // The schedule's actions hold a plain pointer to this object and must not outlive it.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

void StateAnimation::GetAnimationClips(std::vector<ClipPtr>& results) const {
    for (const ClipPtr* clip : {&loopedAnimation, &activateAnimation, &deactivateAnimation}) {
        if (*clip) results.push_back(*clip);
    }
}

void StateAnimation::OnEnabled() {
    SimpleAnimationBase::OnEnabled();
    // A fade begun before the next frame wins, because PlayLoopedAnimation returns while a cleanup
    // is pending.
    if (loopedAnimation) FrameSchedule::Get().ScheduleNextFrame(Action::Of<&StateAnimation::PlayLoopedAnimation>(this));
}

void StateAnimation::OnDisabled() {
    CleanupIfNeeded();
    if (FrameSchedule* schedule = FrameSchedule::Existing()) {
        schedule->UnscheduleNextFrame(Action::Of<&StateAnimation::PlayLoopedAnimation>(this));
    }
    // The clip handle is dropped before the base class takes down the graph it belongs to.
    clipPlayable_ = {};
    SimpleAnimationBase::OnDisabled();
}

void StateAnimation::OnDestroying() {
    CleanupIfNeeded();
    clipPlayable_ = {};
    SimpleAnimationBase::OnDestroying();
}

void StateAnimation::SetClip(const ClipPtr& clip) {
    if (!animationGraph_.IsValid()) return;
    // DoCleanup switches the player off after a fade, so a new clip has to switch it on again.
    if (engine::anim::AnimationPlayer* player = animator.Get()) player->SetEnabled(true);
    if (clipPlayable_.IsValid()) clipPlayable_.Destroy();
    clipPlayable_ = clip ? engine::anim::ClipPlayer::Create(animationGraph_, clip) : engine::anim::ClipPlayer();
    if (output_.IsValid() && clipPlayable_.IsValid()) output_.SetSource(clipPlayable_);
}

void StateAnimation::StartClip(const ClipPtr& clip) {
    SetClip(clip);
    if (clipPlayable_.IsValid()) {
        clipPlayable_.SetTime(0);
        clipPlayable_.Play();
    }
    if (animationGraph_.IsValid()) animationGraph_.Play();
}

void StateAnimation::PlayLoopedAnimation() {
    if (cleanupScheduled_) return;
    StartClip(loopedAnimation);
}

float StateAnimation::Fade(bool fadeIn) {
    const ClipPtr& clip = fadeIn ? activateAnimation : deactivateAnimation;
    if (!clip) return 0;
    // This must come before the new clip starts: the old cleanup may start the looped clip or
    // switch the animator off, and it still needs the old `spawned_` and `fadingIn_`.
    CleanupIfNeeded();
    if (fadeIn && useHaptic) Vibration::VibratePop();
    // Activation comes before StartClip because OnEnabled prepares the graph, and SetClip does
    // nothing without a valid one.
    Owner().SetActive(true);
    StartClip(clip);
    const float length = clip->length;
    FrameSchedule::Get().realTimeSchedule.Schedule(CleanupAction(this), Engine::Clock().time() + length);
    cleanupScheduled_ = true;
    const engine::core::SceneObject* fx = (fadeIn ? activateFx : deactivateFx).Get();
    GuiContext* context = GuiContext::Existing();
    if (fx != nullptr && context != nullptr) spawned_ = &context->table().Instantiate(*fx, &Owner(), false);
    fadingIn_ = fadeIn;
    // Evaluating with a zero step applies the clip's starting pose now, without advancing it.
    if (animationGraph_.IsValid()) animationGraph_.Evaluate(0);
    return length;
}

void StateAnimation::EnableAndFadeIn() {
    Owner().SetActive(true);
    Fade(true);
}

korv::Task<void> StateAnimation::FadeOutAndDisable(float delay) {
    auto done = std::make_shared<CompleteOnExit>();
    // The task is taken first, since `done` is empty once it has been moved into the routine. If
    // no routine starts, `done` is released on return and the caller gets a completed task.
    korv::Task<void> task = done->source.GetTask();
    GuiContext* context = GuiContext::Existing();
    if (context != nullptr && Owner().ActiveInHierarchy()) {
        context->routines().Start(*this, FadeOutRoutine(this, delay, std::move(done)));
    }
    return task;
}

void StateAnimation::CleanupIfNeeded() {
    if (!cleanupScheduled_) return;
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->realTimeSchedule.Unschedule(CleanupAction(this));
    DoCleanup();
}

void StateAnimation::DoCleanup() {
    // Cleared first, as PlayLoopedAnimation below refuses to start while the flag is set.
    cleanupScheduled_ = false;
    if (!IsAlive()) return;
    if (engine::core::SceneObject* fx = spawned_.Get()) {
        if (GuiContext* context = GuiContext::Existing()) context->table().DestroyNow(fx);
    }
    spawned_ = nullptr;
    if (fadingIn_ && loopedAnimation && ActiveAndEnabled()) {
        PlayLoopedAnimation();
    } else if (engine::anim::AnimationPlayer* player = animator.Get()) {
        player->SetEnabled(false);
    }
}

void ViewOnCamera::OnFrame() {
    engine::view::Camera* camera = WorldView::Current().mainCamera();
    if (camera == nullptr) return;
    // The direction runs from the object to the camera, so +z points at the camera and the result
    // depends on where the object stands.
    Owner().SetRotation(LookRotation(camera->Owner().Position() - Owner().Position(), {0, 1, 0}));
}

void ViewOnCameraUI::OnFrameEnd() {
    engine::view::Camera* camera = WorldView::Current().mainCamera();
    if (camera == nullptr) return;
    // Only the camera's rotation counts here, so objects at different places get the same
    // rotation.
    Owner().SetRotation(LookRotation(camera->Owner().Rotation() * Vector3{0, 0, 1}, {0, 1, 0}));
}

}  // namespace tamrows::client
