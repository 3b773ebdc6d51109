/*
 * Drives the text request from both ends: Show starts it, then the tests play the player by
 * calling the component's click handlers or feeding raw keyboard events, and check the returned
 * task. The fixture builds the overlay's objects by hand, so requests take the registered-instance
 * route and no scene is loaded. Keyboard support is switched on only in the last test, which
 * therefore needs frames to pass before the answer arrives.
 */
#include "client/screens/home/common/in_place_text_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/screens/home/production/tests/support/production_world.h"
#include "engine/input/on_screen_keyboard.h"

namespace tamrows::client::testing {
namespace {

// The in-place field (a text input under the component's object) in the production world.
class InPlaceTextInputTest : public ::testing::Test {
protected:
    InPlaceTextInputTest() {
        engine::core::SceneObject& object = w.world.table().Create("InPlaceTextInput");
        object.Add<engine::ui::UiRect>();
        // The field is a child of the component's object, so a press on either one can be told
        // apart by walking up the parents.
        engine::core::SceneObject& field = w.world.table().Create("Field", &object);
        field.Add<engine::ui::UiRect>();
        auto& input = field.Add<engine::ui::TextInput>();
        component = &AddRead<InPlaceTextInput>(object);
        component->input = &input;
    }
    ~InPlaceTextInputTest() override {
        // The pending request and the keyboard support flag are static and outlive the fixture;
        // both are put back so that the next test starts with neither.
        InPlaceTextInput::Complete(std::nullopt);
        engine::input::OnScreenKeyboard::SetSupported(false);
    }
    static bool AnsweredNone(const korv::Task<std::optional<std::string>>& task) {
        // The result is read only after the completion check, so a pending task gives false.
        return task.IsCompleted() && !task.GetResult().has_value();
    }

    ProductionWorld w;
    InPlaceTextInput* component = nullptr;
    engine::ui::PointerData pointer;
};

TEST_F(InPlaceTextInputTest, ASecondRequestAnswersTheFirstWithNoneAndOkAnswersTheFieldsText) {
    const auto first = InPlaceTextInput::Show("Hills", 20);
    EXPECT_TRUE(component->Owner().ActiveSelf());
    EXPECT_EQ(component->input->text(), "Hills");
    EXPECT_EQ(component->input->characterLimit, 20u);
    const auto second = InPlaceTextInput::Show("Dale", 20);
    // The second Show settles the first request before opening its own.
    EXPECT_TRUE(AnsweredNone(first));
    EXPECT_FALSE(second.IsCompleted());
    // Empty and none differ: OK on an emptied field gives a present, empty string, while a cancel
    // gives no string.
    component->input->SetText("");
    component->OkClick();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), std::optional<std::string>("")) << "an empty text is answered as empty";
    EXPECT_FALSE(component->Owner().ActiveSelf());
}

TEST_F(InPlaceTextInputTest, AClickBesideTheFieldAnswersNone) {
    const auto task = InPlaceTextInput::Show("Hills", 20);
    pointer.rawPressedObject = &component->input->Owner();
    component->OnPointerClick(pointer);
    EXPECT_FALSE(task.IsCompleted()) << "a click on the field is the field's";
    // The component's object is the field's parent, so the walk up from it never meets the field
    // and the click cancels.
    pointer.rawPressedObject = &component->Owner();
    component->OnPointerClick(pointer);
    EXPECT_TRUE(AnsweredNone(task));
    EXPECT_FALSE(component->Owner().ActiveSelf());
}

TEST_F(InPlaceTextInputTest, TheKeyboardAnswersItsTextOnDoneAndNoneOnCancel) {
    engine::input::OnScreenKeyboard::SetSupported(true);
    struct Case {
        engine::platform::RawInput::Kind close;
        std::optional<std::string> answer;
    };
    for (const Case& c : {Case{engine::platform::RawInput::Kind::KeyboardDone, "Hills"},
                          Case{engine::platform::RawInput::Kind::KeyboardCancel, std::nullopt}}) {
        const auto task = InPlaceTextInput::Show("Hills", 20);
        // Lets the keyboard routine run while the session is still active, so the request stays
        // pending.
        w.Frames(2);
        EXPECT_FALSE(component->Owner().ActiveSelf()) << "the system keyboard, not the field";
        ASSERT_NE(engine::input::OnScreenKeyboard::Current(), nullptr);
        engine::platform::RawInput event{};
        event.kind = c.close;
        engine::input::OnScreenKeyboard::Apply(event);
        // The routine notices the closed session only when it is stepped again, so the answer
        // needs further frames.
        w.Frames(3);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.GetResult(), c.answer);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
