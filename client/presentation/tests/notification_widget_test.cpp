/*
 * Checks a timed ribbon: Show sets its text and colour and activates the object, and the timeout,
 * Hide or disabling the widget deactivates it. The tests mainly watch whether the object is active
 * while Seconds moves time forward in frames.
 */
#include "client/presentation/notification_widget.h"

#include <gtest/gtest.h>

#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

// A ribbon under an active parent, hidden by its creation, with three colours.
class NotificationWidgetTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::core::SceneObject& parent = world.Object("Screen");
    engine::core::SceneObject& object = world.Object("Ribbon", &parent);
    NotificationWidget* widget = nullptr;

    void SetUp() override {
        object.Add<engine::ui::UiRect>();
        // Kept inactive until the fields are set, because activation starts the widget, which then
        // hides the object again.
        object.SetActive(false);
        widget = &object.Add<NotificationWidget>();
        widget->ribbon = &object.Add<engine::ui::UiGraphic>();
        widget->text = &world.Object("Text", &object).Add<LText>();
        widget->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        object.SetActive(true);
    }
    // Rounds to whole frames: 1.5 s is 90 and 0.6 s is 36.
    void Seconds(float s) { world.Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(NotificationWidgetTest, ShowsColouredAndHidesAfterItsTimeout) {
    EXPECT_FALSE(object.ActiveSelf());
    widget->Show("New hat", 2, NotificationColor::Updated);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(widget->text->RawText(), "New hat");
    EXPECT_FLOAT_EQ(widget->ribbon->color.g, 1);
    // The same text again keeps the running timer; another text restarts it.
    Seconds(1.5f);
    widget->Show("New hat", 2, NotificationColor::Completed);
    // The repeated call is ignored as a whole, colour included: the green of Updated stays
    // although Completed was passed.
    EXPECT_FLOAT_EQ(widget->ribbon->color.g, 1);
    // At 2.1 s the first timeout has passed; a restarted timer would have kept the ribbon until
    // 3.5 s.
    Seconds(0.6f);
    EXPECT_FALSE(object.ActiveSelf());
    widget->Show("A", 2, NotificationColor::New);
    Seconds(1.5f);
    widget->Show("B", 2, NotificationColor::New);
    Seconds(1.5f);
    // This is 3 s after A but 1.5 s after B, so only B's timer counts.
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(widget->text->RawText(), "B");
    Seconds(0.6f);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(NotificationWidgetTest, NothingUnderAnInactiveParentAndHideOrDisablingHides) {
    parent.SetActive(false);
    widget->Show("Hidden", 2, NotificationColor::New);
    EXPECT_FALSE(object.ActiveSelf());
    parent.SetActive(true);
    widget->Show("Shown", 2, NotificationColor::New);
    widget->Hide();
    EXPECT_FALSE(object.ActiveSelf());
    Seconds(3);
    widget->Show("Again", 5, NotificationColor::New);
    widget->SetEnabled(false);
    EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client::testing
