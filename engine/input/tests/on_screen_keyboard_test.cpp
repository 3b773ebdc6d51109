/*
 * Sends keyboard events through InputState::Rebuild, the way a frame does, and checks that they
 * reach the open session and stay out of the typed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/input/on_screen_keyboard.h"

namespace engine::input {
namespace {

using Kind = platform::RawInput::Kind;

platform::RawInput Event(Kind kind, std::string text = {}) {
    platform::RawInput event;
    event.kind = kind;
    event.text = std::move(text);
    return event;
}

// Support is process-wide state, so it is switched off again even when the test leaves early; that
// also closes a session left open.
struct Supported {
    Supported() { OnScreenKeyboard::SetSupported(true); }
    ~Supported() { OnScreenKeyboard::SetSupported(false); }
};

TEST(OnScreenKeyboardTest, TheFramesKeyboardEventsReachTheOpenSessionOnly) {
    Supported supported;
    InputState state;
    // Nothing is open: the events are dropped, and they are no typed text of the frame.
    state.Rebuild(std::vector{Event(Kind::KeyboardText, "lost"), Event(Kind::KeyboardDone)});
    EXPECT_EQ(state.TypedText(), "");
    const auto session = OnScreenKeyboard::Open("ab", 4);
    state.Rebuild(std::vector{Event(Kind::KeyboardText, "c\xFF"), Event(Kind::Text, "typed"), Event(Kind::KeyboardText, "дe")});
    // The byte 0xFF is never valid in UTF-8 and is dropped, giving "abc"; "дe" then makes five
    // characters, and the limit of 4 cuts the "e".
    EXPECT_EQ(session->text(), "abcд");
    EXPECT_EQ(state.TypedText(), "typed");
    EXPECT_TRUE(session->active());
    session->SetCharacterLimit(2);
    EXPECT_EQ(session->text(), "ab");
    // The first event closes the session, so the second finds none open and can't change the
    // status to Done.
    state.Rebuild(std::vector{Event(Kind::KeyboardLostFocus), Event(Kind::KeyboardDone)});
    EXPECT_EQ(session->status(), KeyboardStatus::LostFocus);
    EXPECT_EQ(OnScreenKeyboard::Current(), nullptr);
}

}  // namespace
}  // namespace engine::input
