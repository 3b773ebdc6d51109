/*
 * Holds what an AnimationPlayer needs to be posed: a list of targets, each an object and property
 * with its rest value, and per clip a list that maps curves to target indices. OnEnabled binds and
 * may start a small graph of the player's own, and Bind adds targets as new clips come up. Rebind
 * restores the rest pose and drops both lists.
 */
#include "engine/anim/animation_player.h"

#include "engine/anim/detail/graph_data.h"
#include "engine/anim/detail/pose.h"
#include "engine/core/log.h"
#include "engine/render/display.h"

namespace engine::anim {

AnimationPlayer::~AnimationPlayer() {
    // Outputs hold plain pointers to players and may sit in any registry, so all are searched; the
    // outputs stay, with no player.
    detail::Registries().ForEach([this](detail::Graphs& graphs) {
        for (auto& graph : graphs.list) {
            for (detail::OutputData& output : graph->outputs) {
                if (output.player == this) output.player = nullptr;
            }
        }
    });
}

void AnimationPlayer::Rebind() {
    // The rest pose goes back first, so the new rest is not an animated pose.
    Refresh();
    for (const Target& target : targets_) {
        if (target.object == nullptr) continue;
        if (target.property == ClipProperty::RotationX) target.object->localRotation = target.restTurn;
        else detail::WriteProperty(*target.object, target.property, target.rest);
    }
    // bindings_ holds indices into targets_, so the two must be cleared together.
    targets_.clear();
    bindings_.clear();
    warned_.clear();
    for (render::SkinnedMeshDisplay* display : Owner().FindAllInChildren<render::SkinnedMeshDisplay>(true)) {
        if (display->rig == nullptr) display->rig = loadedRig;
        display->Rebind();
    }
}

void AnimationPlayer::Update(float dt) {
    if (detail::GraphData* graph = detail::Registries().Output(driver_).first) graph->Evaluate(dt, this);
}

void AnimationPlayer::OnEnabled() {
    if (started_) return;
    started_ = true;
    if (loadedRig == nullptr && loadedClip == nullptr) return;
    Rebind();
    // An output made before the first enable has already set driver_, and the authored clip does
    // not replace it.
    if (loadedClip == nullptr || driver_ != 0) return;
    ownGraph_ = AnimationGraph::Create(Owner().name);
    GraphOutput::Create(ownGraph_, "out", *this).SetSource(ClipPlayer::Create(ownGraph_, loadedClip));
    ownGraph_.Play();
}

void AnimationPlayer::OnDestroying() { ownGraph_.Destroy(); }

bool AnimationPlayer::Culled() const {
    if (!cullOffscreen) return false;
    for (const render::Display* display : Owner().FindAllInChildren<render::Display>(true)) {
        if (display->IsVisible()) return false;
    }
    return true;
}

int AnimationPlayer::TargetOf(core::SceneObject& object, ClipProperty property) {
    // All rotation properties share one target, because the rest turn is kept as a whole: curves
    // for two axes of one object both get the same index, say 0.
    if (detail::IsRotation(property)) property = ClipProperty::RotationX;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].object == &object && targets_[i].property == property) return static_cast<int>(i);
    }
    Target target{&object, &object, property, 0, object.localRotation, object.localRotation.ToEuler()};
    if (property != ClipProperty::RotationX) target.rest = detail::ReadProperty(object, property);
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
}

void AnimationPlayer::Refresh() {
    if (treeVersion_ == core::SceneObject::TreeVersion()) return;
    treeVersion_ = core::SceneObject::TreeVersion();
    for (Target& target : targets_) target.object = target.ref.Get();
}

const std::vector<int>& AnimationPlayer::Bind(const std::shared_ptr<const Clip>& shared) {
    auto found = bindings_.find(shared.get());
    if (found != bindings_.end()) return found->second.targets;
    const Clip& clip = *shared;
    std::vector<int> bound;
    bound.reserve(clip.curves.size());
    for (const ClipCurve& curve : clip.curves) {
        core::SceneObject* object = FindByPath(Owner(), curve.path);
        if (object == nullptr) {
            if (warned_.emplace(&clip, "path " + curve.path).second)
                core::Log::Warning("[Animation] " + Owner().Path() + ": the clip " + clip.name + " animates " + curve.path +
                                   ", which is not below it");
            // The -1 keeps the list in step with clip.curves: if the second of three curves has no
            // object, the result can be 0, -1, 1.
            bound.push_back(-1);
            continue;
        }
        bound.push_back(TargetOf(*object, curve.property));
    }
    // The binding keeps the shared clip alive, so the address used as key cannot be reused by
    // another clip.
    return bindings_.emplace(&clip, Binding{shared, std::move(bound)}).first->second.targets;
}

}  // namespace engine::anim
