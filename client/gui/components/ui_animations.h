#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe.hpp>
#include <boost/json/value.hpp>

#include "client/gui/components/simple_animation_base.h"
#include "client/kernel/routine.h"
#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/loop/routine_runner.h"
#include "shared/profile/awaitable.h"

namespace tamrows::client {

class UIAnimations;

// The handle of one one-shot play of a UIAnimations clip: awaited in a flow (co_await; the result
// is true when the component still exists), or stepped by a routine runner, each step reporting
// true while the play goes on. The default value stands for a play that never started and reads
// as completed with result false. Main thread.
class AnimationPlayback final : public Awaitable<bool>, public IRoutine {
public:
    AnimationPlayback() = default;
    AnimationPlayback(UIAnimations* animations, int index, std::int64_t requestTime);

    engine::core::ObjectRef<UIAnimations> animations;
    int index = 0;
    // The frame number of the request.
    std::int64_t requestTime = 0;

    // True when the component is gone, or no longer plays this request: the clip ended, a newer
    // one-shot was asked for, StopPlayTrigger ran or the graph was destroyed.
    bool IsCompleted() const override;
    // Runs `continuation` at once when completed, else when the component's one-shot ends.
    void OnCompleted(Continuation continuation) override;
    void Cancel(const Continuation& continuation) override;
    // A copy of itself.
    AnimationPlayback& GetAwaiter() override { return *this; }

    bool MoveNext() override { return !IsCompleted(); }
    RoutineYield Current() const override { return {}; }

    // While it plays, stops the component's whole graph (the loop halts too); the one-shot stays
    // recorded as playing.
    void Stop();

protected:
    bool GetTypedResult() override;
};

// One clip of one UIAnimations component, as screens keep it. Its file form is {"animations":
// {"ref": id}, "clip": asset reference}; the clip is loaded from the open bundles as it is read
// (GuiContext::clip). Main thread.
struct UIAnimationReference {
    engine::core::ObjectRef<UIAnimations> animations;
    std::shared_ptr<const engine::anim::Clip> clip;

    // The clip's length in seconds (0 without a clip).
    float length() const { return clip ? clip->length : 0; }
    // Both the component and the clip are set.
    bool IsValid() const;
    bool IsPlaying() const;
    // Nothing (the default playback) when the component or clip is missing or the component is not
    // active and enabled. A looping clip becomes the component's loop (the default playback is
    // given); a one-shot first clears the loop when `stopLooping`, then plays at `speed`.
    AnimationPlayback Play(bool stopLooping = false, float speed = 1);
    // Clears the loop when it is this clip; stops the one-shot when it is this one and plays.
    void Stop();
    // Poses the object as at the clip's start, or its end when `resetToEnd`.
    void Reset(bool resetToEnd = false);
    void StopAndReset(bool resetToEnd = false);
};
BOOST_DESCRIBE_STRUCT(UIAnimationReference, (), (animations, clip))

// Plays the authored clips of its object without a state machine: at most one looping clip on
// input 0 and one one-shot clip on input 1. With looping and one-shot clips both present and
// `additiveMixing` on, a two-input mixer plays both at weight 1; otherwise a one-shot replaces the
// loop on the output while it plays, and the loop starts again from its beginning after. A watcher
// routine ends a one-shot once its clip node's time passes the clip's length. Main thread.
//
// Its file form (content type "UIAnimations"): {"animationClips": [asset references],
// "loopAnimationClip": asset reference, "additiveMixing"}; the clips are taken from the open
// bundles after read (GuiContext::clip), and again for a copy.
class UIAnimations final : public SimpleAnimationBase {
public:
    // The clips, addressed by index.
    std::vector<ClipPtr> animations;
    // Allows the loop and a one-shot to play together.
    bool additiveMixing = true;
    // What a file named, resolved into `animations` and the loop after read.
    std::vector<engine::content::AssetReference> animationClips;
    engine::content::AssetReference loopAnimationClip;

    UIAnimations() = default;
    // A copy (Instantiate) keeps the clips, the loop and the settings; no graph, one-shot,
    // watcher or waiter.
    UIAnimations(const UIAnimations& other);

    // Takes the clips the file named from the open bundles (nothing when it named none).
    void OnAfterRead() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void GetAnimationClips(std::vector<ClipPtr>& results) const override;

    // Appends `clip` to `animations` at run time and returns a reference to it; an enabled
    // component takes it at once (its clips are taken when it is enabled).
    UIAnimationReference AddClip(ClipPtr clip);
    // A looping clip becomes the loop; any other plays as a one-shot at speed 1.
    void Play(const ClipPtr& clip);
    // Plays a one-shot clip of `animations` at `speed`, releasing the waiters of the previous one.
    // A missing clip, a looping one or one not among `animations` (logged) gives the default playback.
    AnimationPlayback PlayTrigger(const ClipPtr& clip, float speed = 1);
    // Ends the current one-shot; its waiters are released by the watcher's next step.
    void StopPlayTrigger();

    const ClipPtr& loopAnimation() const { return loopAnimation_; }
    // A clip set while the component is not active and enabled starts when it is enabled.
    void SetLoopAnimation(ClipPtr value);

    // A looping clip: whether it is the loop; otherwise whether its one-shot plays.
    bool IsPlaying(const ClipPtr& clip) const;
    // Whether the request of `requestTime` for clip `animationIndex` still plays; a request of this
    // frame on a component not active and enabled counts as playing.
    bool IsPlaying(int animationIndex, std::int64_t requestTime) const;
    // Poses the object as at the clip's start, or its end when `resetToEnd`.
    void ResetState(const ClipPtr& clip, bool resetToEnd);
    // Appends a reference to each clip of `animations` that is set.
    void PopulateReferences(std::vector<UIAnimationReference>& references);

    // Callbacks waiting for the current one-shot to end; each runs once.
    void AddCompleteTrigger(Continuation callback) { onCompleteTrigger_.push_back(std::move(callback)); }
    void RemoveCompleteTrigger(const Continuation& callback);

    // The state, for views and tests.
    const std::vector<engine::anim::ClipPlayer>& playables() const { return playables_; }
    const engine::anim::MixerNode& mixer() const { return mixer_; }
    int playingIndex() const { return playingIndex_; }
    float playingSpeed() const { return playingSpeed_; }
    std::int64_t playRequestTime() const { return playRequestTime_; }
    bool waitCoroutineRunning() const { return waitCoroutineRunning_; }

private:
    class Watcher;
    static constexpr int kLoopPort = 0;
    static constexpr int kTriggerPort = 1;

    static std::int64_t FrameNumber();
    int IndexOf(const ClipPtr& clip) const;
    void SetInput(int mixerPort, const engine::anim::ClipPlayer& node, float speed);
    void UpdateAnimatorState();
    // Releases the waiters of the previous one-shot when `releaseWaiters`, then starts this one
    // when the component is active and enabled.
    void StartPlayingTrigger(int index, float speed, bool releaseWaiters);
    void StartPlayingLooped(const ClipPtr& clip);
    void DispatchCompleteTrigger();
    // The watcher's last step: the one-shot is over.
    void EndTrigger();

    ClipPtr loopAnimation_;
    std::vector<engine::anim::ClipPlayer> playables_;
    engine::anim::MixerNode mixer_;
    bool waitCoroutineRunning_ = false;
    std::shared_ptr<Watcher> waitCoroutine_;
    engine::loop::RoutineHandle waitHandle_;
    int playingIndex_ = -1;
    float playingSpeed_ = 1;
    std::int64_t playRequestTime_ = -1;
    // Counts one-shot requests, so a request made by a released waiter is not overridden.
    std::uint64_t requestSerial_ = 0;
    std::vector<Continuation> onCompleteTrigger_;
};
BOOST_DESCRIBE_STRUCT(UIAnimations, (), (animationClips, loopAnimationClip, additiveMixing))

}  // namespace tamrows::client

namespace engine::content {
template <>
struct FieldCodec<tamrows::client::UIAnimationReference> {
    static void Read(const boost::json::value& json, tamrows::client::UIAnimationReference& out, ReadContext& context);
};
}  // namespace engine::content
