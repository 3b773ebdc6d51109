/*
 * Ties the life of an animation graph to the enabling of its component, with the object's player
 * as the target of the graph's output. The player has to be settled before the graph is made,
 * because the output is bound to whatever `animator` holds at that moment. An outside graph can
 * take the player for a while; the own graph is kept meanwhile, so the player can be bound back to
 * it.
 */
#include "client/gui/components/simple_animation_base.h"

namespace tamrows::client {

void SimpleAnimationBase::OnEnabled() {
    AddAnimator();
    InitGraph();
}

std::string SimpleAnimationBase::graphName() const { return Owner().name; }

void SimpleAnimationBase::InitGraph() {
    animationGraph_ = engine::anim::AnimationGraph::Create(graphName(), engine::anim::TimeMode::Scaled);
    engine::anim::AnimationPlayer* player = animator.Get();
    output_ = player != nullptr ? engine::anim::GraphOutput::Create(animationGraph_, player->Owner().name, *player)
                                : engine::anim::GraphOutput();
}

void SimpleAnimationBase::OnDisabled() { DestroyGraph(); }

void SimpleAnimationBase::OnDestroying() { DestroyGraph(); }

void SimpleAnimationBase::Stop() {
    if (animationGraph_.IsValid()) animationGraph_.Stop();
}

void SimpleAnimationBase::AddAnimator() {
    // A player that is already set ends the call here, so its enabled state and root-motion flag
    // stay as they are.
    if (animator.Get() != nullptr) return;
    auto* player = Owner().Get<engine::anim::AnimationPlayer>();
    if (player == nullptr) player = &Owner().Add<engine::anim::AnimationPlayer>();
    // Only the graph drives the player: the animation phase leaves a disabled player alone.
    player->SetEnabled(false);
    player->rootMotion = shouldApplyRootMotion();
    animator = player;
}

bool SimpleAnimationBase::TryGetGraph(engine::anim::AnimationGraph& graph) const {
    // Overwrites `graph` even when the answer is false.
    graph = animationGraph_;
    return graph.IsValid();
}

engine::anim::GraphOutput SimpleAnimationBase::BoundExternalAnimation(engine::anim::AnimationGraph graph) {
    AddAnimator();
    engine::anim::AnimationPlayer* player = animator.Get();
    if (player == nullptr || !graph.IsValid()) return {};
    player->SetEnabled(true);
    return engine::anim::GraphOutput::Create(graph, player->Owner().name, *player);
}

void SimpleAnimationBase::UnboundExternalAnimation() {
    engine::anim::AnimationPlayer* player = animator.Get();
    if (!animationGraph_.IsValid() || player == nullptr) return;
    output_ = engine::anim::GraphOutput::Create(animationGraph_, player->Owner().name, *player);
}

void SimpleAnimationBase::AddTemporaryAnimator() {
    if (animator.Get() != nullptr) return;
    auto* player = Owner().Get<engine::anim::AnimationPlayer>();
    animator = player != nullptr ? player : &Owner().Add<engine::anim::AnimationPlayer>();
}

void SimpleAnimationBase::DestroyGraph() {
    if (animationGraph_.IsValid()) animationGraph_.Destroy();
    // With both handles cleared, a second call, as when destruction follows disabling, finds no
    // valid graph to destroy.
    animationGraph_ = {};
    output_ = {};
}

}  // namespace tamrows::client
