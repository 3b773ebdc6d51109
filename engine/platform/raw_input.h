#pragma once

#include <string>

namespace engine::platform {

// The keys the engine reads.
enum class Key { None, Escape, P, LeftShift, LeftControl, Return, Backspace };
inline constexpr int kKeyCount = 7;

// One input event the platform reported since the last frame. Positions are screen pixels from
// the bottom-left corner.
struct RawInput {
    enum class Kind {
        TouchBegin, TouchMove, TouchEnd, TouchCancel,  // `id` is the finger
        MouseMove,                                     // the pointer's position
        MouseDown, MouseUp,                            // `id` is the button, 0 to 2
        Wheel,                                         // `wheel` notches, up positive
        KeyDown, KeyUp,                                // `key`
        Text,                                          // `text` typed
        KeyboardText,                                  // `text` typed on the on-screen keyboard
        KeyboardDone, KeyboardCancel,                  // the on-screen keyboard closed
        KeyboardLostFocus,                             // it closed because another window took it
    };
    Kind kind = Kind::MouseMove;
    int id = 0;
    float x = 0, y = 0;
    // A touch that does not touch the screen (a remote's pad, a pen hovering).
    bool indirect = false;
    float wheel = 0;
    Key key = Key::None;
    std::string text = {};
};

}  // namespace engine::platform
