#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/gui/components/simple_animation_base.h"
#include "client/kernel/delegate.h"
#include "engine/anim/animation_graph.h"
#include "engine/content/asset_reference.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "shared/profile/value_range.h"

namespace tamrows::client {

// Plays one authored clip on its object through the base's graph: automatically whenever it is
// enabled (optionally after a fixed or random delay) or on request, once or looping, with a
// completion action (run through the guarded invoke of the game callbacks), an optional clip to
// return to afterwards and an optional hide or destroy at the end. Main thread.
class SimpleAnimation : public SimpleAnimationBase {
public:
    enum class AfterFinishedAction : std::int32_t { None = 0, Destroy = 1, Disable = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(AfterFinishedAction, None, Destroy, Disable)

    SimpleAnimation() = default;
    SimpleAnimation(const SimpleAnimation& other);

    // Authored: the clip (in a file, `clipAsset` names it; it is resolved after reading).
    ClipPtr _clip;
    engine::content::AssetReference clipAsset;
    bool autoPlay = true;
    float playDelay = 0;
    bool randomDelay = false;
    bool updateOffscreen = false;
    AfterFinishedAction afterFinished = AfterFinishedAction::None;
    // Raised after a one-shot clip ends.
    engine::content::PersistentEvent onAnimationEnded;

    // The engine frame of a play asked for while the graph was not ready (kept for that frame).
    std::int32_t playRequestedFrame = 0;
    // The clip to switch back to after the current one-shot clip.
    ClipPtr onCompleteReturnAnimation;

    const ClipPtr& clip() const { return _clip; }
    // A different clip is stored and, with a valid graph, gets a fresh node as the output's source.
    void SetClip(ClipPtr clip);
    // The animator is enabled.
    bool IsPlaying() const;
    // Runs the pending completion action, keeps `completion`, and plays the clip from its start;
    // a one-shot clip completes after its length. The clip's length, or 0 (the request remembered
    // for this frame) while the graph is not ready.
    float Play(Action completion = {});
    // With `returnAfterCompletion` and no return clip kept, keeps the current clip to return to;
    // then sets `clip` and plays it.
    float Play(ClipPtr clip, Action completion, bool returnAfterCompletion);
    void PlayAnimation(ClipPtr clip) { Play(std::move(clip), {}, true); }
    // Sets the clip, rewinds it, gives the object its first pose and disables the animator.
    void ResetAnimation(ClipPtr clip);
    void GetAnimationClips(std::vector<ClipPtr>& results) const override;

    // Resolves clipAsset through the GUI context's clip loader.
    void OnAfterRead() override;
    // The base's graph, the clip's node, then the automatic play.
    void OnEnabled() override;
    // The base's teardown, the pending completion action, the delayed play stopped.
    void OnDisabled() override;

    // The delay of an automatic play: playDelay, or a uniform draw from 0 to it with randomDelay.
    float StartDelay() const;

private:
    void RebuildClipNode();
    void CompletePending();
    engine::loop::RoutineTask Completion(float length);
    engine::loop::RoutineTask DelayedStart(float delay);

    engine::anim::ClipPlayer clipPlayable_;
    engine::loop::RoutineHandle disabling_;
    engine::loop::RoutineHandle delayedStart_;
    Action nextCompletionCallback_;
};

BOOST_DESCRIBE_STRUCT(SimpleAnimation, (), (clipAsset, autoPlay, playDelay, randomDelay, updateOffscreen, afterFinished,
                                           onAnimationEnded))

// Replays the SimpleAnimation of its object in groups of cyclesBetweenPauses plays, with a fixed
// or random pause between groups when pauses are on. A value of cyclesBetweenPauses below 1 counts
// as 1. Main thread.
class ExtendedSimpleAnimation final : public engine::core::Component {
public:
    enum class PauseType : std::int32_t { Fixed = 0, Random = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(PauseType, Fixed, Random)

    bool enablePauses = true;
    std::int32_t cyclesBetweenPauses = 1;
    float fixedPauseTime = 2;
    PauseType pauseType = PauseType::Fixed;
    FloatRange randomPauseRange{1, 3};

    // Found when enabled.
    engine::core::ObjectRef<SimpleAnimation> simpleAnimation;
    float cycleDuration = 0;

    // Finds the SimpleAnimation and the clip's length (logging an error and disabling itself when
    // either is missing), then starts the cycles.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::loop::RoutineTask Cycles();

    engine::loop::RoutineHandle cycles_;
};

BOOST_DESCRIBE_STRUCT(ExtendedSimpleAnimation, (),
                      (enablePauses, cyclesBetweenPauses, fixedPauseTime, pauseType, randomPauseRange))

}  // namespace tamrows::client
