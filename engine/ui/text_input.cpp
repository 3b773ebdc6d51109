#include "engine/ui/text_input.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {
namespace {

// The code points of UTF-8 `text`; false when some bytes were not valid UTF-8 (they are left out).
bool Decode(const std::string& text, std::vector<char32_t>& out) {
    bool valid = true;
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char b = byte(i);
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not valid either.
        static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!ok) {
            valid = false;
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return valid;
}

std::string Encode(const std::vector<char32_t>& points) {
    std::string out;
    for (const char32_t c : points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

void TextInput::SetText(const std::string& text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) core::Log::Write(core::LogType::Warning, "[TextInput] " + Owner().Path() + ": dropped invalid UTF-8 in the text set");
    if (characterLimit > 0 && points.size() > characterLimit) points.resize(characterLimit);
    text_ = Encode(points);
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
            if (!ran || !accepted) continue;
            c = *accepted;
        }
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(caret_), c);
        ++caret_;
        text_ = Encode(points);
        Show();
        changed.Emit(text_);
    }
}

void TextInput::Backspace() {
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
    if (auto* shown = dynamic_cast<ShownText*>(target)) shown->ShowText(text_);
}

}  // namespace engine::ui
