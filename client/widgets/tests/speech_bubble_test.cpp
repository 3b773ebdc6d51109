/*
 * Checks when a speech bubble is visible: hidden on its first activation unless it was shown
 * before, hidden after a timed show runs out, and kept by a later show. Bubbles are built
 * inactive, and time moves only through the frames a test runs.
 */
#include "client/widgets/speech_bubble.h"

#include <gtest/gtest.h>

#include "client/widgets/tests/support/widget_world.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

class SpeechBubbleTest : public WidgetTest {
protected:
    SpeechBubble& Bubble() {
        engine::core::SceneObject& object = world.gui.Object("Bubble", &canvas);
        // Inactive before the component is added, so the first activation comes from the test,
        // after the text label is wired.
        object.SetActive(false);
        auto& bubble = object.Add<SpeechBubble>();
        bubble.text = &world.gui.Object("Text", &object).Add<LText>();
        return bubble;
    }
};

TEST_F(SpeechBubbleTest, StartsHiddenUnlessShownFirst) {
    SpeechBubble& hidden = Bubble();
    hidden.Owner().SetActive(true);
    world.Frames();
    EXPECT_FALSE(hidden.Owner().ActiveSelf()) << "hides itself when first active";

    SpeechBubble& shown = Bubble();
    // Show activates the bubble itself; the frames that follow would hide it if the first
    // activation still did so.
    shown.Show(LString::FromText("hi"));
    world.Frames();
    EXPECT_TRUE(shown.Owner().ActiveSelf());
    shown.Dispose();
    EXPECT_FALSE(shown.Owner().ActiveSelf()) << "disposing hides it";
}

TEST_F(SpeechBubbleTest, TimedShowHidesAfterItsSecondsUnlessShownAgain) {
    struct Case {
        const char* name;
        float showAgainAt;  // seconds after the timed show; negative: never
        float checkAt;
        bool visible;
    };
    // The checks lie half a second either side of the 3 seconds. In the last row the untimed show
    // at 1 second cancels the pending hide, so the bubble is still there at 4.
    const Case cases[] = {
        {"visible before the time", -1, 2.5f, true},
        {"hidden after 3 seconds", -1, 3.5f, false},
        {"shown again meanwhile stays", 1, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechBubble& bubble = Bubble();
        bubble.Show(LString::FromText("wait"), 3);
        float elapsed = 0;
        bool again = false;
        while (elapsed < c.checkAt) {
            // Quarter seconds add up exactly in floating point, so elapsed meets 1 and 2.5 without
            // rounding; 2.5 takes ten steps.
            world.Frames(1, 0.25f);
            elapsed += 0.25f;
            if (!again && c.showAgainAt >= 0 && elapsed >= c.showAgainAt) {
                bubble.Show(LString::FromText("again"));
                again = true;
            }
        }
        EXPECT_EQ(bubble.Owner().ActiveSelf(), c.visible);
        // Removes the bubble, so that none is left in the shared world for the next row.
        bubble.Owner().Table().Destroy(&bubble.Owner());
        world.Frames();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
