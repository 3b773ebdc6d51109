/*
 * Plays clips through an animation graph, with at most one looping clip and one one-shot at a
 * time. A one-shot request is recorded as index, speed and frame number, the waiters of its
 * predecessor are released, its player is connected and a watcher routine looks at it each frame
 * until the clip is over and EndTrigger releases its waiters. Playbacks identify their one-shot by
 * index and request frame; references pair a component with a clip and can be read from JSON.
 * Waiters may destroy the component, so the code that starts or ends a one-shot checks an
 * ObjectRef before going on.
 */
#include "client/gui/components/ui_animations.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/core_utils.h"
#include "client/gui/core/gui_context.h"
#include "engine/content/field_reader.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// Ends the one-shot once its clip node's time has passed the clip's length: the first step only
// waits for the next frame, each later one looks again. Stepped on its component.
class UIAnimations::Watcher final : public engine::loop::Routine {
public:
    explicit Watcher(UIAnimations& owner) : owner_(&owner) {}

    // Returning true keeps the routine going. The index is read afresh on each step, so when
    // another one-shot takes over, the same watcher follows the new clip.
    bool Step() override {
        if (!started_) {
            started_ = true;
            return true;
        }
        UIAnimations* animations = owner_.Get();
        if (animations == nullptr) return false;
        const int index = animations->playingIndex_;
        if (index >= 0 && static_cast<std::size_t>(index) < animations->playables_.size()) {
            const engine::anim::ClipPlayer& node = animations->playables_[static_cast<std::size_t>(index)];
            const engine::anim::Clip* clip = node.GetClip();
            // The end must be strictly passed: for a clip of length 2 a time of 2.0 still waits
            // and 2.01 ends it.
            if (node.IsValid() && clip != nullptr && node.Time() <= clip->length) return true;
        }
        animations->EndTrigger();
        return false;
    }
    engine::loop::Yield Current() const override { return engine::loop::NextFrame{}; }

private:
    engine::core::ObjectRef<UIAnimations> owner_;
    bool started_ = false;
};

// Copies the settings and leaves out players, mixer, watcher and waiters, so a copy starts with no
// one-shot of its own.
UIAnimations::UIAnimations(const UIAnimations& other)
    : SimpleAnimationBase(other),
      animations(other.animations),
      additiveMixing(other.additiveMixing),
      animationClips(other.animationClips),
      loopAnimationClip(other.loopAnimationClip),
      loopAnimation_(other.loopAnimation_) {}

void UIAnimations::OnAfterRead() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->clip) return;
    if (!animationClips.empty()) {
        animations.clear();
        // An empty reference becomes a null entry instead of being skipped, which keeps positions
        // equal to those in animationClips.
        for (const auto& reference : animationClips) animations.push_back(reference.guid.empty() ? nullptr : context->clip(reference));
    }
    if (!loopAnimationClip.guid.empty()) loopAnimation_ = context->clip(loopAnimationClip);
}

std::int64_t UIAnimations::FrameNumber() { return static_cast<std::int64_t>(GuiContext::Current().clock().frameCounter); }

// Compares clip pointers and returns the first match, so in A, B, A the clip A is 0. Null and
// unknown clips give -1.
int UIAnimations::IndexOf(const ClipPtr& clip) const {
    if (!clip) return -1;
    const auto found = std::find(animations.begin(), animations.end(), clip);
    return found == animations.end() ? -1 : static_cast<int>(found - animations.begin());
}

void UIAnimations::OnEnabled() {
    SimpleAnimationBase::OnEnabled();
    if (playables_.size() != animations.size()) playables_.assign(animations.size(), {});
    bool anyLooping = false;
    bool anyOneShot = false;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const ClipPtr& clip = animations[i];
        // An empty slot gets an invalid player, so that one index serves both animations and
        // playables_.
        if (!clip) {
            playables_[i] = {};
            continue;
        }
        playables_[i] = engine::anim::ClipPlayer::Create(animationGraph_, clip);
        (clip->loop ? anyLooping : anyOneShot) = true;
    }
    mixer_ = {};
    // With one kind of clip, or without additive mixing, there is no mixer and SetInput puts
    // players straight on the output.
    if (anyLooping && anyOneShot && additiveMixing) {
        mixer_ = engine::anim::MixerNode::Create(animationGraph_, 2);
        output_.SetSource(mixer_);
    }
    // A one-shot asked for earlier in this frame while the component was disabled starts now. One
    // asked for in an earlier frame is dropped: no watcher would ever end it, and its waiters
    // would wait forever.
    if (playingIndex_ >= 0) {
        if (playRequestTime_ == FrameNumber()) {
            // Its waiters are its own: those of earlier one-shots went when it was asked for.
            StartPlayingTrigger(playingIndex_, playingSpeed_, false);
        } else {
            // Cleared before the waiters run, so a one-shot asked for by one of them is not wiped
            // out here.
            playingIndex_ = -1;
            const engine::core::ObjectRef<UIAnimations> self(this);
            DispatchCompleteTrigger();
            if (self.Get() == nullptr || !ActiveAndEnabled()) return;
        }
    }
    if (loopAnimation_) StartPlayingLooped(loopAnimation_);
}

// Disabling ends the current one-shot: its waiters are released and the index is cleared, so
// enabling again in the same frame does not bring it back.
void UIAnimations::OnDisabled() {
    DispatchCompleteTrigger();
    // The stored watcher is started again, from where it stopped, by the next one-shot.
    if (waitHandle_) {
        if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(waitHandle_);
        waitHandle_ = {};
    }
    waitCoroutineRunning_ = false;
    playingIndex_ = -1;
    SimpleAnimationBase::OnDisabled();
}

void UIAnimations::GetAnimationClips(std::vector<ClipPtr>& results) const {
    results.insert(results.end(), animations.begin(), animations.end());
}

UIAnimationReference UIAnimations::AddClip(ClipPtr clip) {
    // Re-enabling rebuilds the players over the longer list.
    const bool wasEnabled = enabled();
    SetEnabled(false);
    animations.push_back(clip);
    SetEnabled(wasEnabled);
    return {this, std::move(clip)};
}

void UIAnimations::Play(const ClipPtr& clip) {
    if (!clip) return;
    if (clip->loop) {
        SetLoopAnimation(clip);
    } else {
        PlayTrigger(clip, 1);
    }
}

// Refused requests return an empty playback, which counts as completed, so a continuation given to
// it runs at once.
AnimationPlayback UIAnimations::PlayTrigger(const ClipPtr& clip, float speed) {
    if (!clip) return {};
    if (clip->loop) {
        korv::Logger::Current().LogError("UIAnimations.PlayTrigger() can only be used to play non-looping animation, not " +
                                         clip->name);
        return {};
    }
    const int index = IndexOf(clip);
    if (index < 0) {
        korv::Logger::Current().LogError("UIAnimations " + Owner().name + " doesn't have animation clip " + clip->name);
        return {};
    }
    // Recorded before the start, because StartPlayingTrigger returns early while the component is
    // not active and enabled, and OnEnabled then picks the request up from these fields.
    playingIndex_ = index;
    playingSpeed_ = speed;
    playRequestTime_ = FrameNumber();
    // Made first: a released waiter may destroy the component.
    AnimationPlayback playback(this, index, playRequestTime_);
    StartPlayingTrigger(index, speed, true);
    return playback;
}

void UIAnimations::StartPlayingTrigger(int index, float speed, bool releaseWaiters) {
    // Example: this request gets serial 5, a waiter released below asks for another and gets 6;
    // back here 5 no longer matches and the newer one-shot is kept.
    const std::uint64_t serial = ++requestSerial_;
    const engine::core::ObjectRef<UIAnimations> self(this);
    if (releaseWaiters) DispatchCompleteTrigger();
    // A released waiter may have destroyed the component or asked for another one-shot, which
    // then started in its place.
    if (self.Get() == nullptr || serial != requestSerial_) return;
    // Not active and enabled: the request stays recorded and starts if the component is enabled
    // within this frame.
    if (!ActiveAndEnabled()) return;
    const bool known = index >= 0 && static_cast<std::size_t>(index) < playables_.size();
    SetInput(kTriggerPort, known ? playables_[static_cast<std::size_t>(index)] : engine::anim::ClipPlayer(), speed);
    UpdateAnimatorState();
    // A running watcher is left alone, since it reads playingIndex_ itself. A stored one that was
    // stopped by OnDisabled is reused.
    if (!waitCoroutineRunning_) {
        if (!waitCoroutine_) waitCoroutine_ = std::make_shared<Watcher>(*this);
        waitHandle_ = GuiContext::Current().routines().Start(*this, waitCoroutine_);
        // The runner steps at once and the watcher's first step never ends it.
        waitCoroutineRunning_ = static_cast<bool>(waitHandle_);
    }
}

void UIAnimations::EndTrigger() {
    // The playing state is reset before the waiters run, so that a waiter can ask for the next
    // one-shot; with a null waitCoroutine_ that request makes a new watcher.
    waitCoroutine_.reset();
    waitCoroutineRunning_ = false;
    waitHandle_ = {};
    playingIndex_ = -1;
    SetInput(kTriggerPort, {}, 1);
    const engine::core::ObjectRef<UIAnimations> self(this);
    DispatchCompleteTrigger();
    if (self.Get() != nullptr) UpdateAnimatorState();
}

// Waiters are not released here. The watcher finds the index at -1 on its next step and calls
// EndTrigger, which releases them.
void UIAnimations::StopPlayTrigger() {
    playingIndex_ = -1;
    SetInput(kTriggerPort, {}, 1);
    UpdateAnimatorState();
}

void UIAnimations::SetLoopAnimation(ClipPtr value) {
    if (value == loopAnimation_) return;
    loopAnimation_ = std::move(value);
    if (ActiveAndEnabled() && loopAnimation_) {
        StartPlayingLooped(loopAnimation_);
    } else if (!loopAnimation_) {
        SetInput(kLoopPort, {}, 1);
        UpdateAnimatorState();
    }
}

void UIAnimations::StartPlayingLooped(const ClipPtr& clip) {
    const int index = IndexOf(clip);
    if (index < 0 || static_cast<std::size_t>(index) >= playables_.size()) return;
    SetInput(kLoopPort, playables_[static_cast<std::size_t>(index)], 1);
    UpdateAnimatorState();
}

// Without a mixer, emptying the trigger port leads back here through StartPlayingLooped, which
// passes kLoopPort; that port has no such path, so the nesting stops at one level.
void UIAnimations::SetInput(int mixerPort, const engine::anim::ClipPlayer& node, float speed) {
    if (node.IsValid()) {
        node.SetTime(0);
        node.SetSpeed(speed);
        node.Play();
    }
    if (mixer_.IsValid()) {
        mixer_.Disconnect(mixerPort);
        mixer_.Connect(mixerPort, node, node.IsValid() ? 1.0f : 0.0f);
    } else if (node.IsValid()) {
        // Without a mixer a one-shot replaces the loop on the output while it plays.
        output_.SetSource(node);
    } else if (mixerPort == kTriggerPort) {
        // The one-shot went: the loop comes back from its start.
        StartPlayingLooped(loopAnimation_);
    }
}

void UIAnimations::UpdateAnimatorState() {
    engine::anim::AnimationPlayer* player = animator.Get();
    if (player == nullptr) return;
    const bool playing = loopAnimation_ != nullptr || playingIndex_ >= 0;
    player->SetEnabled(playing);
    if (!animationGraph_.IsValid()) return;
    if (playing) {
        animationGraph_.Play();
    } else {
        animationGraph_.Stop();
    }
}

void UIAnimations::DispatchCompleteTrigger() {
    if (onCompleteTrigger_.empty()) return;
    // Moves the list out first: callbacks registered meanwhile go to the fresh list, and the local
    // one stays alive if a callback destroys the component. The lambda captures the local and not
    // this.
    const std::vector<Continuation> callbacks = std::exchange(onCompleteTrigger_, {});
    // One guarded call: a failing callback is logged and the ones after it are not called.
    CoreUtils::SafeInvoke([&callbacks] {
        for (const Continuation& callback : callbacks) callback();
    });
}

// Removes one registration, the latest. In A, B, A removing A erases index 2; next(found).base()
// turns the reverse iterator into a forward one at that same element.
void UIAnimations::RemoveCompleteTrigger(const Continuation& callback) {
    const auto found = std::find(onCompleteTrigger_.rbegin(), onCompleteTrigger_.rend(), callback);
    if (found != onCompleteTrigger_.rend()) onCompleteTrigger_.erase(std::next(found).base());
}

bool UIAnimations::IsPlaying(const ClipPtr& clip) const {
    if (!clip) return false;
    if (clip->loop) return clip == loopAnimation_;
    const int index = IndexOf(clip);
    return index >= 0 && IsPlaying(index, playRequestTime_);
}

bool UIAnimations::IsPlaying(int animationIndex, std::int64_t requestTime) const {
    // Clip 2 asked for in frame 10 and again in frame 12 makes the playback (2, 10) report
    // finished, as its frame no longer matches.
    if (animationIndex != playingIndex_ || requestTime != playRequestTime_) return false;
    // In its own frame a request on an inactive component can still start, so it must not look
    // completed yet.
    if (!ActiveAndEnabled() && requestTime == FrameNumber()) return true;
    return playingIndex_ >= 0 && static_cast<std::size_t>(playingIndex_) < playables_.size() &&
           playables_[static_cast<std::size_t>(playingIndex_)].IsValid();
}

void UIAnimations::ResetState(const ClipPtr& clip, bool resetToEnd) {
    if (clip) clip->SampleInto(Owner(), resetToEnd ? clip->length : 0);
}

void UIAnimations::PopulateReferences(std::vector<UIAnimationReference>& references) {
    for (const ClipPtr& clip : animations) {
        if (clip) references.push_back({this, clip});
    }
}

AnimationPlayback::AnimationPlayback(UIAnimations* animations, int index, std::int64_t requestTime)
    : animations(animations), index(index), requestTime(requestTime) {}

bool AnimationPlayback::IsCompleted() const {
    const UIAnimations* component = animations.Get();
    return component == nullptr || !component->IsPlaying(index, requestTime);
}

void AnimationPlayback::OnCompleted(Continuation continuation) {
    // Checked first, because a finished one-shot has already released its waiters and a
    // continuation added now would have missed that.
    if (IsCompleted()) {
        continuation();
        return;
    }
    animations->AddCompleteTrigger(std::move(continuation));
}

void AnimationPlayback::Cancel(const Continuation& continuation) {
    if (UIAnimations* component = animations.Get()) component->RemoveCompleteTrigger(continuation);
}

// Tells whether the component still exists, not whether the clip ran to its end.
bool AnimationPlayback::GetTypedResult() { return animations.Get() != nullptr; }

void AnimationPlayback::Stop() {
    // Once replaced by another clip's one-shot, a playback counts as completed and so leaves the
    // new one running.
    if (!IsCompleted()) animations->Stop();
}

bool UIAnimationReference::IsValid() const { return clip != nullptr && animations.Get() != nullptr; }

bool UIAnimationReference::IsPlaying() const { return IsValid() && animations->IsPlaying(clip); }

AnimationPlayback UIAnimationReference::Play(bool stopLooping, float speed) {
    UIAnimations* component = animations.Get();
    // Stricter than PlayTrigger, which keeps a request made while inactive for the rest of the
    // frame.
    if (component == nullptr || !clip || !component->ActiveAndEnabled()) return {};
    if (clip->loop) {
        component->SetLoopAnimation(clip);
        return {};
    }
    // Clears the loop before the one-shot starts, so there is none to return to afterwards.
    if (stopLooping) component->SetLoopAnimation(nullptr);
    return component->PlayTrigger(clip, speed);
}

void UIAnimationReference::Stop() {
    UIAnimations* component = animations.Get();
    if (component == nullptr || !clip || !component->ActiveAndEnabled()) return;
    if (clip->loop) {
        if (component->loopAnimation() == clip) component->SetLoopAnimation(nullptr);
    } else if (component->IsPlaying(clip)) {
        component->StopPlayTrigger();
    }
}

void UIAnimationReference::Reset(bool resetToEnd) {
    if (UIAnimations* component = animations.Get(); component != nullptr && clip) component->ResetState(clip, resetToEnd);
}

void UIAnimationReference::StopAndReset(bool resetToEnd) {
    // Stops first, so that the pose is written after the clip has been taken off. Stop does
    // nothing while the component is inactive, but the reset still happens.
    Stop();
    Reset(resetToEnd);
}

}  // namespace tamrows::client

namespace engine::content {

void FieldCodec<tamrows::client::UIAnimationReference>::Read(const boost::json::value& json,
                                                             tamrows::client::UIAnimationReference& out,
                                                             ReadContext& context) {
    if (!json.is_object()) {
        context.Warn("expected an object; keeping the default");
        return;
    }
    for (const auto& [key, value] : json.get_object()) {
        context.EnterField(key);
        if (key == "animations") {
            // Read in place: the reference is set once the whole tree is built.
            ReadValue(value, out.animations, context);
        } else if (key == "clip") {
            AssetReference clip;
            ReadValue(value, clip, context);
            const tamrows::client::GuiContext* gui = tamrows::client::GuiContext::Existing();
            // Without a guid, a context or a clip loader the clip becomes null, and IsValid then
            // reports false.
            out.clip = clip.guid.empty() || gui == nullptr || !gui->clip ? nullptr : gui->clip(clip);
        } else {
            context.Warn("unknown field");
        }
        context.Leave();
    }
}

}  // namespace engine::content
