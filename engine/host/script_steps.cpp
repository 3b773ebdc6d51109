/*
 * Reads an input script from JSON and plays it into a running host. LoadScriptSteps and
 * ReadScriptSteps check the whole text up front and return steps sorted by frame, an order
 * ScriptPlayer relies on. On each frame hook the player takes the steps that are due and passes
 * their events to its feed, finding a tapped object's place only at that moment. ScriptedPlatform
 * wraps another platform and adds its own scripted events to that platform's input. Bad scripts
 * and missing tap targets are reported as HostError.
 */
#include "engine/host/script_steps.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include <boost/json.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine::host {

namespace {

using Kind = platform::RawInput::Kind;

// Names match exactly, including case. The refusal text in ReadStep spells out the same names by
// hand, so a new key has to be added in both places.
constexpr std::pair<std::string_view, platform::Key> kKeys[] = {
    {"Escape", platform::Key::Escape},           {"P", platform::Key::P},
    {"LeftShift", platform::Key::LeftShift},     {"LeftControl", platform::Key::LeftControl},
    {"Return", platform::Key::Return},           {"Backspace", platform::Key::Backspace},
};

// Being noreturn, it lets callers use a pointer right after the check that refused null. The index
// counts from 0 in the order of the file.
[[noreturn]] void Refuse(std::size_t index, const std::string& why) {
    throw HostError("[InputScript] Step " + std::to_string(index) + ": " + why);
}

// A finite number that fits a float, or nothing.
std::optional<float> Coordinate(const boost::json::value& value) {
    // JSON numbers arrive as one of three types, so 12 and 12.5 take different branches. Strings
    // and other values give nothing.
    double number = 0;
    if (value.is_double()) number = value.get_double();
    else if (value.is_int64()) number = static_cast<double>(value.get_int64());
    else if (value.is_uint64()) number = static_cast<double>(value.get_uint64());
    else return std::nullopt;
    // The limit of 1e9 keeps the value far inside float range; 1e9 itself passes and 1e10 does
    // not. Large whole numbers may still be rounded by the cast.
    if (!std::isfinite(number) || std::abs(number) > 1e9) return std::nullopt;
    return static_cast<float>(number);
}

// Turns one array element into a step or throws. Fields may come in any order, so rules that
// involve several fields are checked after the loop.
ScriptStep ReadStep(const boost::json::value& value, std::size_t index) {
    const boost::json::object* object = value.if_object();
    if (object == nullptr) Refuse(index, "a step is an object");
    ScriptStep step;
    const boost::json::value* frame = object->if_contains("frame");
    if (frame == nullptr) Refuse(index, "\"frame\" is missing");
    // The parser stores a whole number as signed when it fits, so a usual frame such as 5 takes
    // the second branch and only values past the signed range take this one. 5.0 is a double and
    // is refused.
    if (frame->is_uint64()) step.frame = frame->get_uint64();
    else if (frame->is_int64() && frame->get_int64() >= 0) step.frame = static_cast<std::uint64_t>(frame->get_int64());
    else Refuse(index, "\"frame\" needs a whole number, 0 or more");
    int actions = 0;
    for (const auto& [name, field] : *object) {
        if (name == "frame") continue;
        if (name == "ifShown") {
            if (!field.is_bool()) Refuse(index, "\"ifShown\" needs true or false");
            step.ifShown = field.get_bool();
            continue;
        }
        // Every field other than "frame" and "ifShown" counts as an action, so a step with none or
        // with two fails the check after the loop.
        ++actions;
        if (name == "tap") {
            const boost::json::string* path = field.if_string();
            if (path == nullptr || path->empty()) Refuse(index, "\"tap\" needs an object path");
            step.kind = ScriptStep::Kind::Tap;
            step.path = std::string(path->data(), path->size());
        } else if (name == "tapAt") {
            const boost::json::array* point = field.if_array();
            // The size is tested before indexing, so a short array or a value that is no array
            // ends in the same refusal as a bad number.
            const std::optional<float> x = point != nullptr && point->size() == 2 ? Coordinate((*point)[0]) : std::nullopt;
            const std::optional<float> y = point != nullptr && point->size() == 2 ? Coordinate((*point)[1]) : std::nullopt;
            if (!x || !y) Refuse(index, "\"tapAt\" needs a point [x, y] of two numbers");
            step.kind = ScriptStep::Kind::TapAt;
            step.point = {*x, *y};
        } else if (name == "key") {
            const boost::json::string* key = field.if_string();
            // A value that is not a string is treated as a key not found, which leaves one refusal
            // for both cases.
            const auto known = key == nullptr ? std::end(kKeys) : std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) {
                return k.first == std::string_view(key->data(), key->size());
            });
            if (known == std::end(kKeys)) Refuse(index, "\"key\" needs one of Escape, P, LeftShift, LeftControl, Return, Backspace");
            step.kind = ScriptStep::Kind::Key;
            step.key = known->second;
        } else {
            Refuse(index, "unknown field \"" + std::string(name) + "\"");
        }
    }
    if (actions != 1) Refuse(index, "a step has exactly one of \"tap\", \"tapAt\" and \"key\"");
    // Only a true "ifShown" is refused here; false is the same as leaving the field out.
    if (step.ifShown && step.kind != ScriptStep::Kind::Tap) Refuse(index, "\"ifShown\" goes only with \"tap\"");
    return step;
}

// The active object at `path` among the roots of every scene, or nullptr.
core::SceneObject* FindActive(core::ObjectTable& table, std::string_view path) {
    const std::vector<core::SceneObject*>* level = nullptr;
    core::SceneObject* found = nullptr;
    std::vector<core::SceneObject*> roots;
    // The roots of all scenes are joined into one list, so the first part of a path is matched
    // across scenes in table order.
    for (const core::SceneHandle scene : table.Scenes()) {
        const auto& list = table.Roots(scene);
        roots.insert(roots.end(), list.begin(), list.end());
    }
    level = &roots;
    while (!path.empty()) {
        // "Root/Child" gives the name "Root" and leaves "Child"; the next turn finds no slash,
        // takes the rest as the name and empties the path, which ends the loop. An empty path
        // never enters it and yields nullptr.
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // The first active match is taken for good: if a later sibling has the same name, its
        // children are not tried when the first one lacks the next part.
        const auto it = std::find_if(level->begin(), level->end(), [&](const core::SceneObject* o) {
            return o->name == name && o->ActiveInHierarchy();
        });
        if (it == level->end()) return nullptr;
        found = *it;
        level = &found->Children();
    }
    return found;
}

}  // namespace

std::vector<ScriptStep> ReadScriptSteps(std::string_view json) {
    boost::json::error_code error;
    boost::json::stream_parser parser;
    const std::size_t read = parser.write(json.data(), json.size(), error);
    // finish catches text that is correct so far but ends too soon, such as an unclosed brace.
    if (!error) parser.finish(error);
    if (error) {
        // Where the parser stopped, as an editor counts: lines and columns from 1.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < std::min(read, json.size()); ++i) {
            if (json[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw HostError("[InputScript] Not JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                        error.message());
    }
    const boost::json::value document = parser.release();
    const boost::json::object* root = document.if_object();
    const boost::json::value* list = root != nullptr ? root->if_contains("steps") : nullptr;
    if (list == nullptr || !list->is_array()) throw HostError("[InputScript] The script is an object with a \"steps\" array");
    std::vector<ScriptStep> steps;
    const boost::json::array& array = list->get_array();
    steps.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) steps.push_back(ReadStep(array[i], i));
    // Stable, so steps of the same frame keep their order in the file. Sorting comes after
    // reading, so that the indexes in error messages match the file.
    std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    return steps;
}

std::vector<ScriptStep> LoadScriptSteps(const std::filesystem::path& file) {
    std::error_code status;
    // Tested separately because opening a folder as a stream can succeed on some systems. A failed
    // status query does not throw; the open below then decides.
    if (std::filesystem::is_directory(file, status)) throw HostError("[InputScript] The input script " + file.string() + " is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw HostError("[InputScript] Cannot read the input script " + file.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return ReadScriptSteps(text);
    } catch (const HostError& error) {
        // Puts the file in front of the message, since ReadScriptSteps knows only the text.
        throw HostError(file.string() + ": " + error.what());
    }
}

// Scripted events follow those of the inner platform in the same frame. `frame_` counts the calls
// of this method, so it must be called once per frame for the script's numbers to hold; a frame's
// events are erased once delivered.
platform::HostFrame ScriptedPlatform::BeginFrame(std::vector<loop::PlatformEvent>& events, std::vector<platform::RawInput>& input) {
    const platform::HostFrame frame = inner_.BeginFrame(events, input);
    if (const auto due = script_.find(frame_); due != script_.end()) {
        for (platform::RawInput& event : due->second) input.push_back(std::move(event));
        script_.erase(due);
    }
    ++frame_;
    return frame;
}

ScriptPlayer::ScriptPlayer(Host& host, std::vector<ScriptStep> steps, Feed feed)
    : host_(host), steps_(std::move(steps)), feed_(std::move(feed)) {
    // The hook captures `this`, so the player must stay at its address for as long as the hook can
    // run.
    host_.Attach(loop::Phase::FrameHooks, [this] {
        // Takes all due steps in one go. The `<=` also picks up steps whose frame has already
        // passed, and the scan stops at the first later one, which is why the steps must be
        // sorted.
        while (failure_.empty() && next_ < steps_.size() && steps_[next_].frame <= host_.Frame()) {
            try {
                Take(steps_[next_]);
                ++next_;
            } catch (const HostError& error) {
                // The failure is kept and the app asked to quit instead of letting the exception
                // leave the hook. A non-empty `failure_` also stops further steps, and `next_`
                // stays on the one that failed.
                failure_ = error.what();
                host_.Loop().app.Quit();
            }
        }
    });
}

// Feeds a down event with 0 and the matching up event with 1, so a press and its release are kept
// apart. The same event object is reused with only its kind changed.
void ScriptPlayer::Take(const ScriptStep& step) {
    platform::RawInput event;
    if (step.kind == ScriptStep::Kind::Key) {
        event.key = step.key;
        event.kind = Kind::KeyDown;
        feed_(0, event);
        event.kind = Kind::KeyUp;
        feed_(1, event);
        return;
    }
    math::Vector2 at = step.point;
    if (step.kind == ScriptStep::Kind::Tap) {
        const std::optional<math::Vector2> shown = ShownCentreOf(host_, step.path);
        if (!shown && step.ifShown) return;
        // When nothing is shown, ScreenCentreOf repeats the lookup in order to throw the error
        // that names the path and frame. With "ifShown" the step has already been dropped quietly
        // above.
        at = shown ? *shown : ScreenCentreOf(host_, step.path);
    }
    event.id = 0;
    event.x = at.x;
    event.y = at.y;
    event.kind = Kind::TouchBegin;
    feed_(0, event);
    event.kind = Kind::TouchEnd;
    feed_(1, event);
}

std::optional<math::Vector2> ShownCentreOf(Host& host, std::string_view path) {
    core::SceneObject* object = FindActive(host.Table(), path);
    ui::UiRect* rect = object != nullptr ? object->Get<ui::UiRect>() : nullptr;
    // A rect exists only if the object was found, so `object` can be dereferenced below this line.
    if (rect == nullptr || !rect->ActiveAndEnabled()) return std::nullopt;
    const auto corners = rect->CornersInWorld();
    // The midpoint of two opposite corners, which holds for a rotated rect too: (0, 0) and (100,
    // 40) give (50, 20).
    const math::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const ui::Canvas* canvas = ui::Canvas::Find(*object);
    const view::Camera* camera = canvas != nullptr ? canvas->ShownBy() : nullptr;
    // Without a camera showing the canvas, world x and y are taken as screen pixels unchanged.
    if (camera == nullptr) return math::Vector2{centre.x, centre.y};
    const math::Vector3 screen = camera->WorldToScreen(centre);
    return math::Vector2{screen.x, screen.y};
}

// The throwing form of ShownCentreOf, used where a missing object is an error and not a case to
// skip.
math::Vector2 ScreenCentreOf(Host& host, std::string_view path) {
    if (const std::optional<math::Vector2> shown = ShownCentreOf(host, path)) return *shown;
    throw HostError("[InputScript] TapOn: no active object with a rect at \"" + std::string(path) + "\" (frame " +
                    std::to_string(host.Frame()) + ")");
}

}  // namespace engine::host
