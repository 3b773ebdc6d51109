/*
 * Turns clip files into Clip values and plays them back onto objects. FromJson parses the JSON and
 * walks it with one Reader, which throws at the first fault, so a caller gets a whole clip or
 * none. Playback runs from SampleInto through FindByPath and Sample, and Sample first maps the
 * play time with LocalTime. The reader rejects keys that go back in time because the step lookup
 * in Sample is a binary search over them.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <boost/json.hpp>

#include "engine/anim/anim_error.h"
#include "engine/anim/detail/pose.h"

namespace engine::anim {

namespace {

// Used in both directions: Reader::Curve finds a property by its file name, and PropertyName finds
// the name by property. A property without a row here cannot be read from a file and prints as
// "?".
constexpr std::pair<std::string_view, ClipProperty> kProperties[] = {
    {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY},
    {"position.z", ClipProperty::PositionZ}, {"rotation.x", ClipProperty::RotationX},
    {"rotation.y", ClipProperty::RotationY}, {"rotation.z", ClipProperty::RotationZ},
    {"scale.x", ClipProperty::ScaleX},       {"scale.y", ClipProperty::ScaleY},
    {"scale.z", ClipProperty::ScaleZ},       {"active", ClipProperty::Active},
    {"color.r", ClipProperty::ColorR},       {"color.g", ClipProperty::ColorG},
    {"color.b", ClipProperty::ColorB},       {"color.a", ClipProperty::ColorA},
};

// Reads one clip file, each complaint prefixed with the file and the place in it.
class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    // Never returns, so callers go straight on to use the value they have just checked. A full
    // text reads "a.json: length: must not be negative"; an empty place leaves out the middle
    // part.
    [[noreturn]] void Bad(std::string_view where, std::string_view why) const {
        std::string message = std::string(file_);
        if (!where.empty()) message += ": " + std::string(where);
        throw AnimError(message + ": " + std::string(why));
    }

    const boost::json::object& ObjectOf(const boost::json::value& value, std::string_view where) const {
        if (!value.is_object()) Bad(where, "must be an object");
        return value.as_object();
    }

    // The fallback serves an absent key only; a key that is present with null or a text throws.
    float Number(const boost::json::object& object, std::string_view key, float fallback, std::string_view where) const {
        const boost::json::value* value = object.if_contains(key);
        if (value == nullptr) return fallback;
        if (!value->is_number()) Bad(where, std::string(key) + " must be a number");
        const double d = value->to_number<double>();
        const auto f = static_cast<float>(d);
        // Checked in both widths: 1e300 is finite as a double but lies beyond the range of a
        // float.
        if (!std::isfinite(d) || !std::isfinite(f)) Bad(where, std::string(key) + " must be a finite number");
        return f;
    }

    // An absent key and an empty text give the same result, so a caller that needs a value tests
    // for empty, as Event does for the function.
    std::string Text(const boost::json::object& object, std::string_view key, std::string_view where) const {
        const boost::json::value* value = object.if_contains(key);
        if (value == nullptr) return {};
        if (!value->is_string()) Bad(where, std::string(key) + " must be a text");
        return std::string(value->as_string());
    }

    const boost::json::array* List(const boost::json::object& object, std::string_view key) const {
        const boost::json::value* value = object.if_contains(key);
        if (value == nullptr) return nullptr;
        if (!value->is_array()) Bad(key, "must be a list");
        return &value->as_array();
    }

    ClipCurve Curve(const boost::json::value& value, std::size_t index) const {
        const std::string at = "curve " + std::to_string(index);
        const boost::json::object& object = ObjectOf(value, at);
        ClipCurve curve;
        curve.path = Text(object, "path", at);
        const std::string property = Text(object, "property", at);
        // Names the curve in later complaints, for example "curve 3 (Arm/Hand position.x)", or
        // "curve 3 (position.x)" when the path is empty.
        const std::string where = at + " (" + (curve.path.empty() ? "" : curve.path + " ") + property + ")";
        const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const auto& p) { return p.first == property; });
        if (found == std::end(kProperties)) Bad(where, "unknown property");
        curve.property = found->second;
        const boost::json::value* keys = object.if_contains("keys");
        if (keys == nullptr || !keys->is_array()) Bad(where, "keys must be a list");
        // Tested before the reserve below, so an oversized list costs no memory for keys.
        if (keys->as_array().size() > Clip::kMaxKeys)
            Bad(where, "more than " + std::to_string(Clip::kMaxKeys) + " keys");
        std::vector<math::CurveKey> read;
        read.reserve(keys->as_array().size());
        for (const boost::json::value& k : keys->as_array()) {
            const std::string keyAt = where + " key " + std::to_string(read.size());
            const boost::json::object& key = ObjectOf(k, keyAt);
            math::CurveKey curveKey;
            curveKey.time = Number(key, "time", 0, keyAt);
            curveKey.value = Number(key, "value", 0, keyAt);
            curveKey.inSlope = Number(key, "inSlope", 0, keyAt);
            curveKey.outSlope = Number(key, "outSlope", 0, keyAt);
            // Equal times pass, so times 0, 1, 1 are fine while 0, 2, 1 throws at key 2.
            if (!read.empty() && curveKey.time < read.back().time) Bad(keyAt, "keys out of time order");
            read.push_back(curveKey);
        }
        curve.curve = math::Curve(std::move(read));
        return curve;
    }

    ClipEventRecord Event(const boost::json::value& value, std::size_t index) const {
        const std::string at = "event " + std::to_string(index);
        const boost::json::object& object = ObjectOf(value, at);
        ClipEventRecord event;
        event.time = Number(object, "time", 0, at);
        event.function = Text(object, "function", at);
        if (event.function.empty()) Bad(at, "function must be named");
        event.text = Text(object, "text", at);
        event.number = Number(object, "number", 0, at);
        if (const boost::json::value* integer = object.if_contains("integer")) {
            // Boost.JSON holds 2.0 as a double and a number above the int64 range as another kind,
            // so both are refused; an absent key leaves 0.
            if (!integer->is_int64()) Bad(at, "integer must be a whole number");
            event.integer = integer->as_int64();
        }
        if (const boost::json::value* reference = object.if_contains("object")) {
            const boost::json::object& r = ObjectOf(*reference, at + " object");
            event.object.guid = Text(r, "guid", at + " object");
            event.object.sub = Text(r, "sub", at + " object");
        }
        return event;
    }

private:
    std::string_view file_;
};

}  // namespace

std::string_view PropertyName(ClipProperty property) {
    for (const auto& [name, p] : kProperties) {
        if (p == property) return name;
    }
    return "?";
}

Clip Clip::FromJson(std::string_view bytes, std::string_view file) {
    const Reader reader(file);
    // With an error code the parser reports bad syntax here instead of throwing its own exception,
    // so it leaves as an AnimError that names the file.
    boost::system::error_code error;
    const boost::json::value root = boost::json::parse(bytes, error);
    if (error) reader.Bad("", "not JSON (" + error.message() + ")");
    const boost::json::object& object = reader.ObjectOf(root, "");
    Clip clip;
    clip.name = reader.Text(object, "name", "name");
    clip.length = reader.Number(object, "length", 0, "length");
    if (clip.length < 0) reader.Bad("length", "must not be negative");
    if (const boost::json::value* loop = object.if_contains("loop")) {
        if (!loop->is_bool()) reader.Bad("loop", "must be true or false");
        clip.loop = loop->as_bool();
    }
    if (const boost::json::array* curves = reader.List(object, "curves")) {
        for (const boost::json::value& c : *curves) clip.curves.push_back(reader.Curve(c, clip.curves.size()));
    }
    if (const boost::json::array* events = reader.List(object, "events")) {
        for (const boost::json::value& e : *events) clip.events.push_back(reader.Event(e, clip.events.size()));
        // Events may stand in any order in the file. They are sorted after the last one is read,
        // so the index in a complaint is still the place in the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEventRecord& a, const ClipEventRecord& b) { return a.time < b.time; });
    }
    return clip;
}

float Clip::LocalTime(float time) const {
    // Written as a negated comparison so that NaN also lands on the start.
    if (!(time > 0)) return 0;
    if (!(length > 0)) return 0;
    // An infinite time has no remainder, since fmod would give NaN, so even a loop holds its end.
    if (!loop || std::isinf(time)) return std::min(time, length);
    // With length 2, time 5 gives 1, while time 4 gives remainder 0 and returns 2, so a finished
    // loop shows its last pose and not its first.
    const float wrapped = std::fmod(time, length);
    return wrapped == 0 ? length : wrapped;
}

float Clip::Sample(const ClipCurve& curve, float time) const {
    const float local = LocalTime(time);
    if (curve.property != ClipProperty::Active) return curve.curve.Evaluate(local);
    const std::vector<math::CurveKey>& keys = curve.curve.keys();
    if (keys.empty()) return 0;
    // The last key at or before the time holds; before the first key, the first.
    auto after = std::upper_bound(keys.begin(), keys.end(), local,
                                  [](float t, const math::CurveKey& key) { return t < key.time; });
    // With keys of value 1 at time 0 and value 0 at time 2, time 1.9 gives 1; at exactly 2 the
    // search passes the second key, which then holds.
    return after == keys.begin() ? keys.front().value : std::prev(after)->value;
}

void Clip::SampleInto(core::SceneObject& object, float time) const {
    detail::PoseWriter writer;
    for (const ClipCurve& curve : curves) {
        core::SceneObject* target = FindByPath(object, curve.path);
        if (target == nullptr) continue;
        writer.Set(*target, curve.property, Sample(curve, time));
    }
    writer.Apply();
}

// Goes down one level per name. For "Arm/Hand" it finds the child Arm, cuts the path to "Hand" and
// searches below Arm. Among children of the same name the first wins, and one missing name ends
// the search with null, never a partial match.
core::SceneObject* FindByPath(core::SceneObject& root, std::string_view path) {
    core::SceneObject* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        core::SceneObject* next = nullptr;
        for (core::SceneObject* child : at->Children()) {
            if (child->name == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

}  // namespace engine::anim
