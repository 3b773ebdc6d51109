/*
 * Types into a TextInput through scripted host input and checks its text, the text it shows, its
 * change and end notices and its focus. InputStage puts the input on object A of the pointer
 * stage, already selected and activated, so a test can send text at once. Limits and deletions
 * count code points, which the cases show with characters of two and three bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/host/input_script.h"
#include "engine/ui/tests/support/pointer_stage.h"
#include "engine/ui/text_input.h"

namespace engine::ui {
namespace {

using host::testing::InputScript;
using testing::Stage;

// Keeps what it was told to show.
struct ShownLabel : core::Component, ShownText {
    std::string shown;
    void ShowText(const std::string& text) override { shown = text; }
};

// A text input on "A", selected and activated, counting its changes and ends.
struct InputStage : Stage {
    // The first child of the screen is "A", as Stage adds it before the others.
    core::SceneObject& field = *screen.Children()[0];
    TextInput& input = field.Add<TextInput>();
    ShownLabel& label = field.Add<ShownLabel>();
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    core::Subscription a = input.changed.Subscribe([this](const std::string& t) { changes.push_back(t); });
    core::Subscription b = input.endEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
    std::vector<std::string> logLines;
    // Listens before the constructor's body runs, so lines logged while selecting and activating
    // are caught as well.
    core::Subscription c = core::Log::Listen(
        [this](core::LogType, const std::string& text, const std::string&) { logLines.push_back(text); });
    bool Logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    InputStage() {
        input.shownText = &label;
        input.Select();
        input.Activate();
    }
    // `steps` only fills the script; the input happens in script.Run, after `steps` has returned.
    void Run(const std::function<void(InputScript&)>& steps) {
        InputScript script(host);
        steps(script);
        script.Then();
        script.Run();
    }
    void Key(platform::Key key) {
        // Press and release are put in separate steps, so the key is seen held before it is let
        // go.
        Run([key](InputScript& s) { s.Key(key, true).Then().Key(key, false); });
    }
};

TEST(TextInputTest, TypingKeepsToTheLimitAndTheValidator) {
    struct Case {
        const char* name;
        std::size_t limit;
        bool noDigits;
        std::string typed;
        std::string expected;
        std::size_t changes;
    };
    // A limit of 0 means no limit. Each accepted character gives one change notice, and a refused
    // one gives none. In the third case \xff can never occur in UTF-8 and \xc3 lacks its second
    // byte; the literal is split because "\xffb" would read the b as a further hex digit. In the
    // fourth, two characters of 2 and 3 bytes fill a limit of 2, so "!" is dropped.
    const std::vector<Case> cases{
        {"the 21st character is dropped", 20, false, "abcdefghijklmnopqrstU", "abcdefghijklmnopqrst", 20},
        {"digits refused", 0, true, "a1b2", "ab", 2},
        {"invalid UTF-8 dropped", 0, false, "a\xff" "b\xc3", "ab", 2},
        {"code points counted", 2, false, "\xc3\xa9\xe2\x82\xac!", "\xc3\xa9\xe2\x82\xac", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputStage stage;
        stage.input.characterLimit = c.limit;
        if (c.noDigits) {
            // Returns the character to insert, or nothing to refuse it.
            stage.input.validator = [](const std::string&, std::size_t, char32_t ch) -> std::optional<char32_t> {
                if (ch >= '0' && ch <= '9') return std::nullopt;
                return ch;
            };
        }
        stage.Run([&](InputScript& s) { s.Text(c.typed); });
        EXPECT_EQ(stage.input.text(), c.expected);
        EXPECT_EQ(stage.label.shown, c.expected);
        EXPECT_EQ(stage.changes.size(), c.changes);
        EXPECT_EQ(stage.input.isFocused(), true);
        // Checks both ways: the warning appears in the invalid UTF-8 case and in no other. It goes
        // by the case's name, so rename both together.
        EXPECT_EQ(std::string(c.name) == "invalid UTF-8 dropped", stage.Logged("[TextInput] Screen/A: dropped invalid UTF-8"));
    }
}

TEST(TextInputTest, BackspaceRemovesOneCodePointAndReturnOrAClickElsewhereEndsTheEditOnce) {
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "click elsewhere");
        InputStage stage;
        stage.Run([](InputScript& s) { s.Text("a\xc3\xa9"); });
        stage.Key(platform::Key::Backspace);
        EXPECT_EQ(stage.input.text(), "a");
        EXPECT_EQ(stage.input.caretIndex(), 1u);
        // The é is two bytes but goes in one backspace, and the removal is a change with its own
        // notice.
        EXPECT_EQ(stage.changes, (std::vector<std::string>{"a", "a\xc3\xa9", "a"}));
        if (byReturn) {
            stage.Key(platform::Key::Return);
        } else {
            stage.Run([](InputScript& s) { s.TapOn("Screen/B"); });
        }
        EXPECT_FALSE(stage.input.isFocused());
        // Typing after the end, or a later click elsewhere, changes and ends nothing more.
        stage.Run([](InputScript& s) { s.Text("z").Then().TapOn("Screen/B"); });
        // The one entry comes from the first end and carries the final text; the second tap on B
        // finds no edit to end.
        EXPECT_EQ(stage.ends, (std::vector<std::string>{"a"}));
        EXPECT_EQ(stage.input.text(), "a");
    }
}

TEST(TextInputTest, TextSetByCodeIsCutAtACodePointWithoutAChange) {
    InputStage stage;
    stage.input.characterLimit = 3;
    // Four characters against a limit of 3: the cut falls after the first €, at byte 5. A cut by
    // bytes would have split that character.
    stage.input.SetText("ab\xe2\x82\xac\xe2\x82\xac");
    EXPECT_EQ(stage.input.text(), "ab\xe2\x82\xac");
    EXPECT_EQ(stage.label.shown, "ab\xe2\x82\xac");
    // The shown text follows a set by code, but `changed` does not fire.
    EXPECT_TRUE(stage.changes.empty());
}

}  // namespace
}  // namespace engine::ui
