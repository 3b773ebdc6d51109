/*
 * Writes clip values onto scene objects and reads the present ones back. Position, scale and the
 * active state go straight to the object, and colour channels go to its UiGraphic if it has one.
 * Rotation takes a longer way: PoseWriter::Set holds the angles back per object until Apply joins
 * them into one quaternion, so a rotation shows nothing before Apply runs. The writer keeps bare
 * object pointers in between, so those objects must live until then.
 */
#include "engine/anim/detail/pose.h"

#include <algorithm>

#include "engine/ui/ui_graphic.h"

namespace engine::anim::detail {

namespace {

float* ChannelOf(math::Color& color, ClipProperty property) {
    switch (property) {
        case ClipProperty::ColorR: return &color.r;
        case ClipProperty::ColorG: return &color.g;
        case ClipProperty::ColorB: return &color.b;
        case ClipProperty::ColorA: return &color.a;
        default: return nullptr;
    }
}

}  // namespace

void PoseWriter::Set(core::SceneObject& object, ClipProperty property, float value) {
    if (!IsRotation(property)) {
        WriteProperty(object, property, value);
        return;
    }
    auto turn = std::find_if(turns_.begin(), turns_.end(), [&](const Turn& t) { return t.object == &object; });
    if (turn == turns_.end()) turn = turns_.insert(turns_.end(), Turn{&object, {}});
    // The distance from RotationX is the index, so the three rotation enumerators must stay
    // consecutive in the order X, Y, Z: RotationZ gives 2, the angle Apply passes third.
    turn->angles[static_cast<int>(property) - static_cast<int>(ClipProperty::RotationX)] = value;
}

void PoseWriter::Apply() {
    for (const Turn& turn : turns_) {
        // The angles are read before the write because a quaternion cannot be changed one Euler
        // angle at a time.
        const math::Vector3 current = turn.object->localRotation.ToEuler();
        turn.object->localRotation = math::Quaternion::FromEuler(turn.angles[0].value_or(current.x),
                                                                 turn.angles[1].value_or(current.y),
                                                                 turn.angles[2].value_or(current.z));
    }
    turns_.clear();
}

void WriteProperty(core::SceneObject& object, ClipProperty property, float value) {
    switch (property) {
        case ClipProperty::PositionX: object.localPosition.x = value; return;
        case ClipProperty::PositionY: object.localPosition.y = value; return;
        case ClipProperty::PositionZ: object.localPosition.z = value; return;
        case ClipProperty::ScaleX: object.localScale.x = value; return;
        case ClipProperty::ScaleY: object.localScale.y = value; return;
        case ClipProperty::ScaleZ: object.localScale.z = value; return;
        case ClipProperty::Active: {
            // Blending can give values between 0 and 1, so 0.5 counts as active and 0.49 does not.
            const bool active = value >= 0.5f;
            if (object.ActiveSelf() != active) object.SetActive(active);
            return;
        }
        default: break;
    }
    auto* graphic = object.Get<ui::UiGraphic>();
    float* channel = graphic != nullptr ? ChannelOf(graphic->color, property) : nullptr;
    // A rotation property ends here too, with no channel and no effect. An equal value returns
    // early, so a held colour does not mark the mesh dirty each time it is posed.
    if (channel == nullptr || *channel == value) return;
    *channel = value;
    graphic->MarkMeshDirty();
}

float ReadProperty(const core::SceneObject& object, ClipProperty property) {
    switch (property) {
        case ClipProperty::PositionX: return object.localPosition.x;
        case ClipProperty::PositionY: return object.localPosition.y;
        case ClipProperty::PositionZ: return object.localPosition.z;
        case ClipProperty::ScaleX: return object.localScale.x;
        case ClipProperty::ScaleY: return object.localScale.y;
        case ClipProperty::ScaleZ: return object.localScale.z;
        case ClipProperty::Active: return object.ActiveSelf() ? 1.0f : 0.0f;
        default: break;
    }
    auto* graphic = object.Get<ui::UiGraphic>();
    if (graphic == nullptr) return 0;
    // ChannelOf needs a mutable colour, so it gets a copy and the graphic stays untouched.
    math::Color color = graphic->color;
    const float* channel = ChannelOf(color, property);
    return channel != nullptr ? *channel : 0;
}

}  // namespace engine::anim::detail
