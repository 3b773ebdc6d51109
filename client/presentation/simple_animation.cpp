/*
 * Plays a clip node on an animation graph, with coroutines as its timers. Enabling builds the node
 * and then plays at once or through a delay routine. Play rewinds the node and, for a one-shot
 * clip, starts a routine that waits out the length, switches to the return clip or disables the
 * animator, and then reports the end. A second component drives the first by calling Play once per
 * clip length, with optional pauses between groups. Play needs a valid graph and node, so the base
 * class must be enabled first.
 */
#include "client/presentation/simple_animation.h"

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/game_callbacks.h"
#include "client/presentation/detail/frame_values.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

std::int32_t FrameNumber() { return static_cast<std::int32_t>(GuiContext::Current().clock().frameCounter); }

// A handle tracks at most one routine: the previous one is stopped before the new one takes its
// place, so an old timer cannot fire into a newer play.
void Restart(engine::core::Component& host, engine::loop::RoutineHandle& handle, engine::loop::RoutineTask task) {
    auto& runner = GuiContext::Current().routines();
    if (handle) runner.Stop(handle);
    handle = runner.Start(host, std::move(task));
}

void StopRoutine(engine::loop::RoutineHandle& handle) {
    if (handle) {
        if (auto* context = GuiContext::Existing()) context->routines().Stop(handle);
    }
    handle = {};
}

}  // namespace

// Of this class's own members, only the clip and the authored settings are copied. The node, the
// routine handles, the pending action and the return clip start empty, so a copy cannot stop the
// routines of its source.
SimpleAnimation::SimpleAnimation(const SimpleAnimation& other)
    : SimpleAnimationBase(other),
      _clip(other._clip),
      clipAsset(other.clipAsset),
      autoPlay(other.autoPlay),
      playDelay(other.playDelay),
      randomDelay(other.randomDelay),
      updateOffscreen(other.updateOffscreen),
      afterFinished(other.afterFinished),
      onAnimationEnded(other.onAnimationEnded) {}

void SimpleAnimation::OnAfterRead() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->clip || clipAsset.guid.empty()) return;
    _clip = context->clip(clipAsset);
}

void SimpleAnimation::SetClip(ClipPtr clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    RebuildClipNode();
}

void SimpleAnimation::RebuildClipNode() {
    if (!animationGraph_.IsValid()) return;
    if (clipPlayable_.IsValid()) clipPlayable_.Destroy();
    clipPlayable_ = _clip ? engine::anim::ClipPlayer::Create(animationGraph_, _clip) : engine::anim::ClipPlayer();
    if (clipPlayable_.IsValid() && output_.IsValid()) output_.SetSource(clipPlayable_);
}

bool SimpleAnimation::IsPlaying() const {
    const engine::anim::AnimationPlayer* player = animator.Get();
    return player != nullptr && player->enabled();
}

void SimpleAnimation::CompletePending() {
    // The slot is emptied before the call, so an action that calls Play again neither runs twice
    // nor has its new completion overwritten.
    const Action pending = std::exchange(nextCompletionCallback_, Action());
    if (pending) GameCallbacks::SafeInvoke(pending);
}

float SimpleAnimation::Play(Action completion) {
    CompletePending();
    nextCompletionCallback_ = std::move(completion);
    if (!clipPlayable_.IsValid() || !animationGraph_.IsValid()) {
        // OnEnabled compares this number with its own frame, so a request made just before
        // enabling is honoured even with autoPlay off.
        playRequestedFrame = FrameNumber();
        return 0;
    }
    if (engine::anim::AnimationPlayer* player = animator.Get()) {
        player->SetEnabled(true);
        if (Owner().Get<engine::ui::UiRect>() == nullptr) {
            // A looping clip off screen animates only when asked to; a one-shot always does.
            player->cullOffscreen = _clip && _clip->loop && !updateOffscreen;
        }
        player->rootMotion = false;
    }
    clipPlayable_.SetTime(0);
    clipPlayable_.Play();
    if (_clip && !_clip->loop) Restart(*this, disabling_, Completion(_clip->length));
    animationGraph_.Play();
    return _clip ? _clip->length : 0;
}

float SimpleAnimation::Play(ClipPtr clip, Action completion, bool returnAfterCompletion) {
    // Kept before SetClip replaces _clip. If A is interrupted by B and B by C, A stays the return
    // clip, because a kept one is not replaced.
    if (returnAfterCompletion && !onCompleteReturnAnimation) onCompleteReturnAnimation = _clip;
    SetClip(std::move(clip));
    return Play(std::move(completion));
}

void SimpleAnimation::ResetAnimation(ClipPtr clip) {
    SetClip(std::move(clip));
    if (clipPlayable_.IsValid()) clipPlayable_.SetTime(0);
    if (engine::anim::AnimationPlayer* player = animator.Get()) {
        // The zero-length update applies the pose at time 0, so it has to come before the animator
        // is disabled.
        player->Update(0);
        player->SetEnabled(false);
    }
}

void SimpleAnimation::GetAnimationClips(std::vector<ClipPtr>& results) const { results.push_back(_clip); }

float SimpleAnimation::StartDelay() const { return randomDelay ? Engine::RandomValue() * playDelay : playDelay; }

void SimpleAnimation::OnEnabled() {
    SimpleAnimationBase::OnEnabled();
    clipPlayable_ = {};
    RebuildClipNode();
    if (!autoPlay && playRequestedFrame != FrameNumber()) return;
    if (playDelay > 0) {
        Restart(*this, delayedStart_, DelayedStart(StartDelay()));
    } else {
        Play();
    }
}

void SimpleAnimation::OnDisabled() {
    SimpleAnimationBase::OnDisabled();
    // The node is dropped before the pending action runs, so a Play called from that action finds
    // no node and returns 0.
    clipPlayable_ = {};
    CompletePending();
    StopRoutine(delayedStart_);
}

engine::loop::RoutineTask SimpleAnimation::DelayedStart(float delay) {
    co_yield engine::loop::Seconds(delay);
    Play();
}

engine::loop::RoutineTask SimpleAnimation::Completion(float length) {
    co_yield engine::loop::Seconds(length);
    if (onCompleteReturnAnimation) {
        // The return clip plays from its start on the running graph.
        SetClip(std::exchange(onCompleteReturnAnimation, nullptr));
        if (clipPlayable_.IsValid()) clipPlayable_.Play();
    } else if (engine::anim::AnimationPlayer* player = animator.Get()) {
        player->SetEnabled(false);
    }
    // The action and the event run before afterFinished, which may deactivate or destroy the
    // owner.
    CompletePending();
    onAnimationEnded.Invoke();
    switch (afterFinished) {
        case AfterFinishedAction::Disable: Owner().SetActive(false); break;
        case AfterFinishedAction::Destroy: engine::core::Destroy(&Owner()); break;
        case AfterFinishedAction::None: break;
    }
}

void ExtendedSimpleAnimation::OnEnabled() {
    SimpleAnimation* animation = Owner().Get<SimpleAnimation>();
    simpleAnimation = animation;
    if (animation == nullptr || !animation->clip()) {
        korv::Logger::Current().LogError("SimpleAnimation или clip не настроены!");
        SetEnabled(false);
        return;
    }
    cycleDuration = animation->clip()->length;
    if (cycleDuration <= 0) {
        korv::Logger::Current().LogError("Длительность клипа равна 0!");
        SetEnabled(false);
        return;
    }
    Restart(*this, cycles_, Cycles());
}

void ExtendedSimpleAnimation::OnDisabled() { StopRoutine(cycles_); }

engine::loop::RoutineTask ExtendedSimpleAnimation::Cycles() {
    if (SimpleAnimation* animation = simpleAnimation.Get()) {
        const float delay = animation->StartDelay();
        if (delay > 0) co_yield engine::loop::Seconds(delay);
    }
    for (;;) {
        // At least one play means at least one wait per pass. With 0 cycles and pauses off, the
        // outer loop would spin without ever yielding.
        const std::int32_t cycles = std::max(cyclesBetweenPauses, std::int32_t{1});
        for (std::int32_t i = 0; i < cycles; ++i) {
            // Looked up again after each wait, since the object may have been destroyed meanwhile.
            SimpleAnimation* animation = simpleAnimation.Get();
            if (animation == nullptr) co_return;
            animation->Play();
            co_yield engine::loop::Seconds(cycleDuration);
        }
        if (!enablePauses) continue;
        if (SimpleAnimation* animation = simpleAnimation.Get()) animation->Stop();
        // With 3 cycles of a 2 s clip and a fixed pause of 2 s, a group starts every 8 s.
        const float pause = pauseType == PauseType::Random ? detail::RandomIn(randomPauseRange) : fixedPauseTime;
        co_yield engine::loop::Seconds(pause);
    }
}

}  // namespace tamrows::client
