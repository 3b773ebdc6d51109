#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host/host.h"
#include "engine/math/vector.h"
#include "engine/platform/raw_input.h"

namespace engine::host::testing {

// Scripts the input of the frames a host runs next into its headless platform. The script stands
// at a frame (at first the next one to run): Press, Move, Release, Wheel, Key and Text add an
// event to that frame; Then moves on; Drag, Pinch and TapOn script frames from the one it stands
// at and leave it at the frame after their last. KeyboardType, KeyboardDone and KeyboardCancel add
// an on-screen keyboard event to the frame. Pointer events come from finger `finger`, or,
// with `mouse`, from the mouse's left button. Positions are screen pixels from the bottom left.
// Main thread.
class InputScript {
public:
    explicit InputScript(Host& host);

    bool mouse = false;
    int finger = 0;

    InputScript& Press(math::Vector2 at);
    InputScript& Move(math::Vector2 to);
    InputScript& Release(math::Vector2 at);
    // Pressed at `from` on this frame, moved evenly over `frames` frames (at least 1), released
    // at `to` on the last.
    InputScript& Drag(math::Vector2 from, math::Vector2 to, int frames);
    // Fingers 0 and 1 either side of `centre` along x, `fromDistance` apart, pressed this frame,
    // moved over `frames` frames (at least 1) to `toDistance` apart and lifted on the last.
    InputScript& Pinch(math::Vector2 centre, float fromDistance, float toDistance, int frames);
    // The wheel turned `notches` (up positive).
    InputScript& Wheel(float notches);
    InputScript& Key(platform::Key key, bool down);
    InputScript& Text(std::string text);
    // On the on-screen keyboard (see input::OnScreenKeyboard): `text` typed, or the keyboard closed
    // with Done or Cancel.
    InputScript& KeyboardType(std::string text);
    InputScript& KeyboardDone();
    InputScript& KeyboardCancel();
    // A press on this frame and a release on the next at the centre of the rect of the object at
    // `path` ("Root/Child/..."), seen through its canvas's camera. Throws HostError naming the
    // path and the frame when no active object with a rect is there.
    InputScript& TapOn(std::string_view path);
    // Moves `frames` frames on.
    InputScript& Then(int frames = 1);

    // The frame the script stands at (as the platform counts frames taken).
    std::uint64_t Frame() const { return frame_; }
    // Runs the host until every scripted frame ran (and the one the script stands at is next).
    void Run();

    // The screen point of the centre of the rect of the active object at `path`; throws as TapOn.
    math::Vector2 CentreOf(std::string_view path) const;

private:
    void Add(platform::RawInput event);
    platform::RawInput Pointer(platform::RawInput::Kind touch, platform::RawInput::Kind mouse, math::Vector2 at) const;

    Host& host_;
    std::uint64_t frame_;
};

}  // namespace engine::host::testing
