/*
 * Keeps the single on-screen keyboard session that can be open at a time, in state shared by the
 * whole process. Open replaces the session, Apply feeds it events until one closes it, and closing
 * writes the final status before letting go of the shared pointer. Whoever opened the session can
 * therefore still read its text and status afterwards.
 */
#include "engine/input/on_screen_keyboard.h"

#include <utility>

#include "engine/core/utf8.h"

namespace engine::input {
namespace {

using Kind = platform::RawInput::Kind;

// While supported is false, open is null: SetSupported and Open both clear it.
struct KeyboardState {
    bool supported = false;
    std::shared_ptr<KeyboardSession> open;
};

KeyboardState& State() {
    static KeyboardState state;
    return state;
}

}  // namespace

void KeyboardSession::SetCharacterLimit(std::size_t limit) {
    limit_ = limit;
    Cut();
}

// Counts code points, not bytes, and cuts at the start of the first one too many. With a limit of
// 4, "abcдe" keeps 5 bytes, since "д" takes two.
void KeyboardSession::Cut() {
    if (limit_ == 0) return;
    std::size_t points = 0;
    for (std::size_t i = 0; i < text_.size();) {
        if (points == limit_) {
            text_.resize(i);
            return;
        }
        const std::size_t n = core::Utf8SequenceLength(text_, i);
        // Steps over at least one byte, so the loop ends whatever the text holds.
        i += n == 0 ? 1 : n;
        ++points;
    }
}

// Bytes that start no valid sequence are skipped one by one; the rest is appended in whole
// sequences, so the text stays valid UTF-8.
void KeyboardSession::Type(const std::string& typed) {
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t n = core::Utf8SequenceLength(typed, i);
        if (n == 0) {
            ++i;
            continue;
        }
        text_.append(typed, i, n);
        i += n;
    }
    Cut();
}

bool OnScreenKeyboard::Supported() { return State().supported; }

void OnScreenKeyboard::SetSupported(bool supported) {
    State().supported = supported;
    if (!supported && State().open) {
        State().open->status_ = KeyboardStatus::LostFocus;
        State().open.reset();
    }
}

std::shared_ptr<KeyboardSession> OnScreenKeyboard::Open(std::string text, std::size_t characterLimit) {
    KeyboardState& state = State();
    if (state.open) state.open->status_ = KeyboardStatus::LostFocus;
    auto session = std::make_shared<KeyboardSession>();
    // Typed while the limit is still 0, then cut once when the limit is set.
    session->Type(text);
    session->SetCharacterLimit(characterLimit);
    if (!state.supported) {
        session->status_ = KeyboardStatus::LostFocus;
        state.open.reset();
        return session;
    }
    state.open = session;
    return session;
}

std::shared_ptr<KeyboardSession> OnScreenKeyboard::Current() { return State().open; }

bool OnScreenKeyboard::IsKeyboardEvent(Kind kind) {
    return kind == Kind::KeyboardText || kind == Kind::KeyboardDone || kind == Kind::KeyboardCancel ||
           kind == Kind::KeyboardLostFocus;
}

void OnScreenKeyboard::Apply(const platform::RawInput& event) {
    KeyboardState& state = State();
    if (!state.open) return;
    KeyboardSession& session = *state.open;
    switch (event.kind) {
        case Kind::KeyboardText:
            session.Type(event.text);
            return;
        case Kind::KeyboardDone:
            session.status_ = KeyboardStatus::Done;
            break;
        case Kind::KeyboardCancel:
            session.status_ = KeyboardStatus::Cancelled;
            break;
        case Kind::KeyboardLostFocus:
            session.status_ = KeyboardStatus::LostFocus;
            break;
        default:
            return;
    }
    // Reached by the closing events alone; text and other kinds have returned. The status is set
    // first because this may free the session.
    state.open.reset();
}

}  // namespace engine::input
