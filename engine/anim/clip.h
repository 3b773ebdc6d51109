#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset_reference.h"
#include "engine/core/scene_object.h"
#include "engine/math/curve.h"

namespace engine::anim {

// The property of an object a clip curve drives.
enum class ClipProperty : std::uint8_t {
    PositionX, PositionY, PositionZ,
    // Local Euler angles in degrees (Quaternion::FromEuler's order).
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
    // The own active flag, a step: on from a key of value 0.5 or more up to the next key.
    Active,
    // The colour of the object's first UiGraphic.
    ColorR, ColorG, ColorB, ColorA,
};

// The file name of `property` ("position.x", "active", "color.a", ...).
std::string_view PropertyName(ClipProperty property);

// One animated property: the object at `path` below the animated one ("" for itself, names
// joined by '/'), which of its properties, and its values over the clip's time.
struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::PositionX;
    math::Curve curve;
};

// A call a clip makes when its time passes `time`: the handler `function` of the animated
// object's components, with its parameters.
struct ClipEventRecord {
    float time = 0;
    std::string function;
    std::string text;
    float number = 0;
    std::int64_t integer = 0;
    content::AssetReference object;
};

// A named set of curves over [0, length] seconds, one-shot or looping, and its events sorted by
// time. Immutable once read; any thread may read it.
class Clip {
public:
    // Keys a curve may hold at most.
    static constexpr std::size_t kMaxKeys = 100000;

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipCurve> curves;
    // Sorted by time (equal times keep their file order).
    std::vector<ClipEventRecord> events;

    // Reads a clip file: {"name", "length", "loop", "curves": [{"path", "property", "keys":
    // [{"time", "value", "inSlope", "outSlope"}]}], "events": [{"time", "function", "text",
    // "number", "integer", "object": {"guid", "sub"}}]}. Throws AnimError naming `file` (and the
    // curve) for malformed JSON, an unknown property, a number that is not finite, keys out of
    // time order or more than kMaxKeys keys on a curve, or a negative length.
    static Clip FromJson(std::string_view bytes, std::string_view file);

    // The clip's own time for a play time: a negative time is the start; a one-shot holds its
    // length past it; a loop wraps (a whole number of loops past the start is the end).
    float LocalTime(float time) const;

    // The value of `curve` at play time `time` (steps for `active`).
    float Sample(const ClipCurve& curve, float time) const;

    // Poses the tree below `object` as this clip shows it at play time `time`; properties the
    // clip does not animate keep their values, paths that match no object are skipped.
    void SampleInto(core::SceneObject& object, float time) const;
};

// The object at `path` below `root` ("" is root itself), by child names; null when none.
core::SceneObject* FindByPath(core::SceneObject& root, std::string_view path);

}  // namespace engine::anim
