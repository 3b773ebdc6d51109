#pragma once

#include <optional>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/scene_object.h"

namespace engine::anim::detail {

// Gathers property values for objects and writes them at once: the rotation components of an
// object are joined into one turn (the ones not given keep the object's current angles).
class PoseWriter {
public:
    // Records `value` for `property` of `object` (a later value for the same one wins).
    void Set(core::SceneObject& object, ClipProperty property, float value);
    // Writes every recorded value to its object, then forgets them.
    void Apply();

private:
    struct Turn {
        core::SceneObject* object;
        std::optional<float> angles[3];
    };
    std::vector<Turn> turns_;
};

// Writes `value` to a property other than a rotation component.
void WriteProperty(core::SceneObject& object, ClipProperty property, float value);
// The current value of a property other than a rotation component (colour: 0 without a graphic).
float ReadProperty(const core::SceneObject& object, ClipProperty property);
// Whether `property` is one of the rotation components.
inline bool IsRotation(ClipProperty property) {
    return property == ClipProperty::RotationX || property == ClipProperty::RotationY || property == ClipProperty::RotationZ;
}

}  // namespace engine::anim::detail
