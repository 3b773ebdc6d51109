/*
 * Turns taps, drags, pinches and key events into raw input queued in the host's platform under a
 * frame number. Events are added at `frame_`, which only Then moves on, so the order of the calls
 * is the order in time. Scripting runs no frame by itself: Run steps the host until its platform's
 * frame count has caught up with `frame_`.
 */
#include "engine/host/input_script.h"

#include <algorithm>
#include <utility>

#include "engine/host/script_steps.h"

namespace engine::host::testing {
namespace {

using Kind = platform::RawInput::Kind;

math::Vector2 Lerp(math::Vector2 a, math::Vector2 b, float t) { return a + (b - a) * t; }

platform::RawInput KeyboardEvent(Kind kind, std::string text = {}) {
    platform::RawInput event;
    event.kind = kind;
    event.text = std::move(text);
    return event;
}

}  // namespace

InputScript::InputScript(Host& host) : host_(host), frame_(host.Platform().Frame()) {}

void InputScript::Add(platform::RawInput event) { host_.Platform().ScriptInput(frame_, std::move(event)); }

// `mouse` and `finger` are read as each event is built, so changing them affects only later calls.
// The mouse always reports id 0, whatever `finger` holds.
platform::RawInput InputScript::Pointer(Kind touch, Kind mouseKind, math::Vector2 at) const {
    platform::RawInput event;
    event.kind = mouse ? mouseKind : touch;
    event.id = mouse ? 0 : finger;
    event.x = at.x;
    event.y = at.y;
    return event;
}

InputScript& InputScript::Press(math::Vector2 at) {
    Add(Pointer(Kind::TouchBegin, Kind::MouseDown, at));
    return *this;
}

InputScript& InputScript::Move(math::Vector2 to) {
    Add(Pointer(Kind::TouchMove, Kind::MouseMove, to));
    return *this;
}

InputScript& InputScript::Release(math::Vector2 at) {
    // A mouse event is put at the release point first, so the cursor has arrived there before the
    // button goes up.
    if (mouse) Move(at);
    Add(Pointer(Kind::TouchEnd, Kind::MouseUp, at));
    return *this;
}

// With `frames` 3, from x 0 to x 30, the press falls on frame f, moves to 10 and 20 on f+1 and
// f+2, and the release at 30 on f+3; the script then stands at f+4. A count below 1 acts as 1,
// which also keeps the division from being by zero.
InputScript& InputScript::Drag(math::Vector2 from, math::Vector2 to, int frames) {
    frames = std::max(frames, 1);
    if (mouse) Move(from);
    Press(from);
    for (int i = 1; i <= frames; ++i) {
        Then();
        const math::Vector2 at = Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames));
        if (i < frames) {
            Move(at);
        } else {
            Release(at);
        }
    }
    return Then();
}

InputScript& InputScript::Pinch(math::Vector2 centre, float fromDistance, float toDistance, int frames) {
    frames = std::max(frames, 1);
    // Half the distance goes to each side: centre x 100 and distance 40 put finger 0 at 80 and
    // finger 1 at 120. The ids are fixed, so `finger` and `mouse` have no effect on a pinch.
    const auto finger = [&](int id, Kind kind, float distance) {
        platform::RawInput event;
        event.kind = kind;
        event.id = id;
        event.x = centre.x + (id == 0 ? -distance : distance) / 2;
        event.y = centre.y;
        Add(event);
    };
    finger(0, Kind::TouchBegin, fromDistance);
    finger(1, Kind::TouchBegin, fromDistance);
    for (int i = 1; i <= frames; ++i) {
        Then();
        const float d = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / static_cast<float>(frames);
        for (int id = 0; id < 2; ++id) finger(id, Kind::TouchMove, d);
    }
    // The lift gets a frame of its own after the last move.
    Then();
    for (int id = 0; id < 2; ++id) finger(id, Kind::TouchEnd, toDistance);
    return Then();
}

InputScript& InputScript::Wheel(float notches) {
    platform::RawInput event;
    event.kind = Kind::Wheel;
    event.wheel = notches;
    Add(event);
    return *this;
}

InputScript& InputScript::Key(platform::Key key, bool down) {
    platform::RawInput event;
    event.kind = down ? Kind::KeyDown : Kind::KeyUp;
    event.key = key;
    Add(event);
    return *this;
}

InputScript& InputScript::Text(std::string text) {
    platform::RawInput event;
    event.kind = Kind::Text;
    event.text = std::move(text);
    Add(std::move(event));
    return *this;
}

InputScript& InputScript::KeyboardType(std::string text) {
    Add(KeyboardEvent(Kind::KeyboardText, std::move(text)));
    return *this;
}

InputScript& InputScript::KeyboardDone() {
    Add(KeyboardEvent(Kind::KeyboardDone));
    return *this;
}

InputScript& InputScript::KeyboardCancel() {
    Add(KeyboardEvent(Kind::KeyboardCancel));
    return *this;
}

math::Vector2 InputScript::CentreOf(std::string_view path) const { return ScreenCentreOf(host_, path); }

InputScript& InputScript::TapOn(std::string_view path) {
    // The point is looked up while scripting, not when the frame runs, and serves both press and
    // release even if the object moves meanwhile.
    const math::Vector2 at = CentreOf(path);
    if (mouse) Move(at);
    Press(at);
    Then();
    Release(at);
    return Then();
}

InputScript& InputScript::Then(int frames) {
    // A negative count adds nothing; cast unchecked to unsigned, it would wrap to a huge step.
    frame_ += static_cast<std::uint64_t>(std::max(frames, 0));
    return *this;
}

void InputScript::Run() {
    // The frame the script stands at is not run, so events added after the last Then wait for a
    // later run. A false Step ends the loop early.
    while (host_.Platform().Frame() < frame_) {
        if (!host_.Step()) break;
    }
}

}  // namespace engine::host::testing
