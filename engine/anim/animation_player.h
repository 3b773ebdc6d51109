#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/anim/animation_graph.h"
#include "engine/anim/clip.h"
#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/rig.h"

namespace engine::anim {

namespace detail {
struct GraphData;
}

// Poses its object's tree from the graph output that drives it. A disabled player is left alone
// by the animation phase. Main thread.
//
// Its file form (content type "AnimationPlayer"): {"rig": {"guid", "sub"} (a "render.rig" asset),
// "clip": {"guid", "sub"} (an "anim.clip" asset), "cullOffscreen", "rootMotion", "suppressEvents"}.
// Read in a scene load, the rig and the clip are loaded from the open bundles (`loadedRig`,
// `loadedClip`). When first enabled with a loaded rig or clip it rebinds, so the skinned displays
// below take the rig; with a clip and no output driving it yet, it plays that clip by itself in a
// graph of its own (scaled time, the clip's own looping), destroyed with the player.
class AnimationPlayer : public core::Component {
public:
    AnimationPlayer() = default;
    ~AnimationPlayer() override;

    // Idle (no pose, no events) while no display below it is visible; off: it animates always.
    bool cullOffscreen = false;
    // Stored only: no root motion is taken out.
    bool rootMotion = false;
    // The rig the player animates skinned displays with (none: no rig), as content names it.
    content::AssetReference rig;
    // That rig once loaded (the loader sets it): Rebind gives it to the skinned displays below
    // that have no rig of their own.
    std::shared_ptr<const render::Rig> loadedRig;
    // Whether clip events stay silent.
    bool suppressEvents = false;
    // The clip it plays by itself (none: only graphs made for it drive it), and that clip once loaded.
    content::AssetReference clip;
    std::shared_ptr<const Clip> loadedClip;

    // Forgets its bindings and rest pose and takes them again from the tree as it is now (after
    // objects were added below it), and rebinds every skinned display below it to its bones.
    void Rebind();
    // Evaluates the graph driving it once, advancing it by `dt`, and poses it now (even when the
    // player is disabled).
    void Update(float dt);

    // Whether it is culled now (cullOffscreen and no visible display below).
    bool Culled() const;
    // The graph it made to play `loadedClip` by itself (invalid when it made none).
    AnimationGraph OwnGraph() const { return ownGraph_; }

    void OnEnabled() override;
    void OnDestroying() override;

private:
    friend struct detail::GraphData;
    friend class GraphOutput;
    struct Target {
        // Resolved again from `ref` whenever a tree changed shape; null once destroyed.
        core::SceneObject* object;
        core::ObjectRef<core::SceneObject> ref;
        ClipProperty property;  // RotationX stands for the whole turn
        float rest;
        math::Quaternion restTurn;
        math::Vector3 restAngles;
    };
    // The target index of each curve of `clip` (-1: no object at its path). The binding keeps
    // the clip alive, so its address names no other clip while bound.
    const std::vector<int>& Bind(const std::shared_ptr<const Clip>& clip);
    // Drops the targets whose objects were destroyed since the last look.
    void Refresh();
    int TargetOf(core::SceneObject& object, ClipProperty property);

    std::uint32_t driver_ = 0;  // the output driving it, 0: none
    std::vector<Target> targets_;
    struct Binding {
        std::shared_ptr<const Clip> clip;
        std::vector<int> targets;
    };
    std::unordered_map<const Clip*, Binding> bindings_;
    std::uint64_t treeVersion_ = 0;
    std::set<std::pair<const Clip*, std::string>> warned_;
    bool started_ = false;
    AnimationGraph ownGraph_;

public:
    // The settings a copy keeps (Instantiate of a player read from a file copies these; a copy
    // makes its own graph when enabled).
    BOOST_DESCRIBE_CLASS(AnimationPlayer, (), (cullOffscreen, rootMotion, rig, loadedRig, suppressEvents, clip, loadedClip),
                         (), ())
};

}  // namespace engine::anim

namespace engine::content {
template <>
struct FieldCodec<anim::AnimationPlayer> {
    static void Read(const boost::json::value& json, anim::AnimationPlayer& out, ReadContext& context);
};
}  // namespace engine::content
