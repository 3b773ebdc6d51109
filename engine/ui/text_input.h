#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"

namespace engine::ui {

// What shows a text input's text (a text label): told the whole text after every change.
class ShownText {
public:
    virtual ~ShownText() = default;
    virtual void ShowText(const std::string& text) = 0;
};

// A field the player types into. Select() makes it the event system's selected object and
// Activate() starts the edit; while it is both, each frame it takes the frame's typed text (code
// point by code point: past `characterLimit` (0: none) or refused by `validator` a character is
// dropped), Backspace (removes the code point before the caret) and Return (ends the edit). A
// click on it selects and activates it; losing the selection (a press elsewhere) ends the edit.
// Every accepted edit raises `changed` with the text; the end of an edit raises `endEdit` once.
// Main thread.
class TextInput : public SelectableControl,
                  public PointerClickReceiver,
                  public DeselectReceiver,
                  public SelectedUpdateReceiver {
public:
    std::size_t characterLimit = 0;
    // (text, code point index, character) → the character to insert, or none to refuse it.
    std::function<std::optional<char32_t>(const std::string& text, std::size_t index, char32_t character)> validator;
    core::Signal<const std::string&> changed;
    core::Signal<const std::string&> endEdit;
    // A component implementing ShownText; nothing when none.
    core::ObjectRef<core::Component> shownText;

    const std::string& text() const { return text_; }
    // Sets the text from code (no `changed`): cut after `characterLimit` code points; invalid
    // UTF-8 in it is dropped.
    void SetText(const std::string& text);
    bool isFocused() const { return focused_; }
    // The caret's place in code points from the start.
    std::size_t caretIndex() const { return caret_; }

    void Select();
    void Activate();
    // Ends the edit (raises endEdit) when one runs.
    void Deactivate();

    void OnPointerClick(PointerData& data) override;
    void OnDeselect(EventData& data) override;
    void OnSelectedUpdate(EventData& data) override;

private:
    void Type(const std::string& typed);
    void Backspace();
    void Show();
    std::string text_;
    std::size_t caret_ = 0;
    bool focused_ = false;
};
BOOST_DESCRIBE_STRUCT(TextInput, (SelectableControl), (characterLimit, shownText))

}  // namespace engine::ui
