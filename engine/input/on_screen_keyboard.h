#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/raw_input.h"

namespace engine::input {

// Where an on-screen keyboard session stands.
enum class KeyboardStatus { Visible, Done, Cancelled, LostFocus };

// One opening of the on-screen keyboard: the text as typed so far (UTF-8), whether the keyboard is
// still up, and how it closed. Past `characterLimit` code points (0: none) typed characters are
// dropped. Main thread.
class KeyboardSession {
public:
    const std::string& text() const { return text_; }
    bool active() const { return status_ == KeyboardStatus::Visible; }
    KeyboardStatus status() const { return status_; }
    std::size_t characterLimit() const { return limit_; }
    // Sets the limit; a text longer than it is cut.
    void SetCharacterLimit(std::size_t limit);

private:
    friend class OnScreenKeyboard;
    void Type(const std::string& typed);
    void Cut();
    std::string text_;
    std::size_t limit_ = 0;
    KeyboardStatus status_ = KeyboardStatus::Visible;
};

// The system's on-screen keyboard. The platform reports what is typed on it and how it closes as
// input events (KeyboardText, KeyboardDone, KeyboardCancel, KeyboardLostFocus), which the frame's
// input rebuild hands to the open session in phase 2. There is none on the desktop or headless:
// Supported() is false there unless a test switches it on. Main thread.
class OnScreenKeyboard {
public:
    // Whether the device has an on-screen keyboard.
    static bool Supported();
    // Switches Supported() (tests).
    static void SetSupported(bool supported);
    // Opens the keyboard with `text` (invalid UTF-8 dropped) and `characterLimit` (0: none); an open
    // session closes as lost focus. Without a keyboard the session comes back closed, lost focus.
    static std::shared_ptr<KeyboardSession> Open(std::string text, std::size_t characterLimit);
    // The open session, or null.
    static std::shared_ptr<KeyboardSession> Current();
    // Hands a keyboard event to the open session (none: it is dropped). The input rebuild calls it.
    static void Apply(const platform::RawInput& event);
    // Whether `kind` is one of the keyboard's events.
    static bool IsKeyboardEvent(platform::RawInput::Kind kind);
};

}  // namespace engine::input
