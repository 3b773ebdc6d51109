#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// The base of components that play authored clips on their object through an animation graph of
// their own: the object's animation player (added when missing) is disabled so that only the graph
// poses it, and each enabling builds a fresh graph, advanced by scaled time, whose output drives
// that player. Disabling or destroying the component destroys the graph. Derived components add
// their clip nodes in their enable hook after calling this one's. Main thread.
class SimpleAnimationBase : public engine::core::Component {
public:
    using ClipPtr = std::shared_ptr<const engine::anim::Clip>;

    // The animation player driven by the graph; taken from the own object (or added) on the first
    // enabling when not set.
    engine::core::ObjectRef<engine::anim::AnimationPlayer> animator;

    // Whether the player takes root motion out of the clips (stored on the player only).
    virtual bool shouldApplyRootMotion() const { return false; }
    // Appends every clip the component plays to `results`.
    virtual void GetAnimationClips(std::vector<ClipPtr>& results) const = 0;
    // Sets up the player (AddAnimator) and builds the graph (InitGraph).
    void OnEnabled() override;
    // The graph's name: the own object's name.
    virtual std::string graphName() const;
    // Creates the graph (stopped, on scaled time) and its output bound to `animator`.
    virtual void InitGraph();
    // Destroys the graph when it is valid.
    void OnDisabled() override;
    void OnDestroying() override;

    // Stops the graph's advance when it is valid (the player keeps its pose).
    void Stop();
    // Takes the own object's animation player into `animator` when none is set, adding one when
    // the object has none; disables it and sets its root-motion flag.
    void AddAnimator();

    // Binding to an outside graph (a preview or an editing tool playing the object's clips on a
    // graph of its own):
    // The own graph into `graph`; true when it is valid.
    bool TryGetGraph(engine::anim::AnimationGraph& graph) const;
    // Sets the player up as for the own graph (AddAnimator; the game always runs here), enables it
    // and binds it to a new output on `graph`, which is returned (an empty output without a player).
    engine::anim::GraphOutput BoundExternalAnimation(engine::anim::AnimationGraph graph);
    // Binds the player back to the own graph through a new output, when that graph is valid.
    void UnboundExternalAnimation();
    // The set-up outside play: the own object's animation player (added when missing) in
    // `animator`, left as it is otherwise.
    void AddTemporaryAnimator();

    // The graph of the current enabling (invalid while disabled) and its output.
    const engine::anim::AnimationGraph& animationGraph() const { return animationGraph_; }
    const engine::anim::GraphOutput& output() const { return output_; }

protected:
    SimpleAnimationBase() = default;
    // A copy (Instantiate) starts without a graph and takes its own object's player when enabled.
    SimpleAnimationBase(const SimpleAnimationBase& other) : Component(other) {}
    SimpleAnimationBase& operator=(const SimpleAnimationBase&) = delete;
    // Destroys the graph when it is valid; nodes made on it read invalid after.
    void DestroyGraph();

    engine::anim::AnimationGraph animationGraph_;
    engine::anim::GraphOutput output_;
};

}  // namespace tamrows::client
