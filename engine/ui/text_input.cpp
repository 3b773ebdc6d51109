/*
 * Edits UTF-8 text by decoding it to code points, changing that list at the caret and encoding it
 * again, which is why caret_ counts code points and not bytes. Text set from code, typing and
 * Backspace all end in Show, which hands the whole text to the component that displays it.
 * Activate and Deactivate switch focused_, and input is taken only while it is set.
 */
#include "engine/ui/text_input.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {
namespace {

// The code points of UTF-8 `text`; false when some bytes were not valid UTF-8 (they are left out).
bool Decode(const std::string& text, std::vector<char32_t>& out) {
    bool valid = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = core::Utf8SequenceLength(text, i);
        if (n == 0) {
            valid = false;
            // Skips a single byte, so decoding picks up again at the next valid sequence: "a", a
            // stray 0xFF and "b" give a and b, and false.
            ++i;
            continue;
        }
        out.push_back(core::Utf8CodePoint(text, i, n));
        i += n;
    }
    return valid;
}

std::string Encode(const std::vector<char32_t>& points) {
    std::string out;
    for (const char32_t c : points) core::AppendUtf8(out, c);
    return out;
}

}  // namespace

void TextInput::SetText(const std::string& text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) core::Log::Write(core::LogType::Warning, "[TextInput] " + Owner().Path() + ": dropped invalid UTF-8 in the text set");
    // Cutting the decoded list rather than the bytes cannot split a character.
    if (characterLimit > 0 && points.size() > characterLimit) points.resize(characterLimit);
    text_ = Encode(points);
    // A shorter text pulls the caret back to its end: from 5 to 3 for three code points. A longer
    // one leaves it in place.
    caret_ = std::min(caret_, points.size());
    Show();
}

void TextInput::Select() {
    if (PointerEvents* events = PointerEvents::Current()) events->SetSelected(&Owner());
}

void TextInput::Activate() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    std::vector<char32_t> points;
    Decode(text_, points);
    caret_ = points.size();
}

void TextInput::Deactivate() {
    if (!focused_) return;
    // Cleared before the signal, so a handler that deselects or deactivates the input returns
    // early and endEdit is not raised twice.
    focused_ = false;
    endEdit.Emit(text_);
}

void TextInput::OnPointerClick(PointerData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    Select();
    Activate();
}

void TextInput::OnDeselect(EventData&) { Deactivate(); }

void TextInput::OnSelectedUpdate(EventData&) {
    const PointerEvents* events = PointerEvents::Current();
    if (!focused_ || events == nullptr) return;
    const input::InputState& input = events->Input();
    // Typed text goes in before Return is looked at, so characters from the same frame are still
    // part of what endEdit reports.
    if (!input.TypedText().empty()) Type(input.TypedText());
    if (input.KeyDown(platform::Key::Backspace)) Backspace();
    if (input.KeyDown(platform::Key::Return)) Deactivate();
}

void TextInput::Type(const std::string& typed) {
    std::vector<char32_t> incoming;
    if (!Decode(typed, incoming)) core::Log::Write(core::LogType::Warning, "[TextInput] " + Owner().Path() + ": dropped invalid UTF-8 in typed text");
    std::vector<char32_t> points;
    Decode(text_, points);
    for (char32_t c : incoming) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters come as keys
        if (characterLimit > 0 && points.size() >= characterLimit) break;
        if (validator) {
            std::optional<char32_t> accepted;
            const bool ran = core::RunLogged([&] { accepted = validator(text_, caret_, c); },
                                             [&] { return "[TextInput] " + Owner().Path() + ": validator"; });
            // A refused character, or one whose validator threw, is skipped and the next is tried,
            // whereas a full text ends the loop.
            if (!ran || !accepted) continue;
            c = *accepted;
        }
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
        // Updated for each character, so the validator sees those accepted before it in the same
        // batch.
        text_ = Encode(points);
        Show();
        changed.Emit(text_);
    }
}

void TextInput::Backspace() {
    // Also keeps caret_ - 1 from wrapping around, since the caret is unsigned.
    if (caret_ == 0) return;
    std::vector<char32_t> points;
    Decode(text_, points);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(caret_ - 1));
    --caret_;
    text_ = Encode(points);
    Show();
    changed.Emit(text_);
}

void TextInput::Show() {
    core::Component* target = shownText.Get();
    // The cast gives null for an empty reference as well as for a component that is no ShownText,
    // and then nothing is shown.
    if (auto* shown = dynamic_cast<ShownText*>(target)) shown->ShowText(text_);
}

}  // namespace engine::ui
