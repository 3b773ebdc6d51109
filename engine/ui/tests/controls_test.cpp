/*
 * Checks that a tap on a button calls its onClick once when both the button and the group above it
 * are interactable, and not at all otherwise. Each case taps twice, the second time with a
 * recorder on the same object, to show that a refused click still reaches other receivers there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/host/input_script.h"
#include "engine/ui/controls.h"
#include "engine/ui/tests/support/pointer_stage.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {
namespace {

using host::testing::InputScript;
using testing::Stage;

TEST(ButtonTest, AClickRunsOnClickOnceOnlyWhileTheButtonTakesInput) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    for (const Case c : {Case{"plain", true, true, 1}, Case{"not interactable", false, true, 0},
                         Case{"under a group that is not", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        Stage stage;
        core::SceneObject& parent = *stage.screen.Children()[2];
        core::SceneObject& child = *parent.Children()[0];
        Button& button = child.Add<Button>();
        button.interactable = c.interactable;
        UiGroup& group = parent.Add<UiGroup>();
        group.interactable = c.groupInteractable;
        // Half alpha alone must not stop the clicks, as the plain case shows.
        group.alpha = 0.5f;
        int clicks = 0;
        const core::Subscription listening = button.onClick.AddListener([&] { ++clicks; });
        InputScript script(stage.host);
        script.TapOn("Screen/Parent/Child").Then();
        script.Run();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button.IsInteractable(), c.clicks == 1);
        // The events still go to the object's other receivers.
        child.Add<testing::Recorder>(stage.log);
        stage.log.clear();
        InputScript again(stage.host);
        again.TapOn("Screen/Parent/Child").Then();
        again.Run();
        // Matches by prefix because the recorded line ends in a click count, which the earlier tap
        // may have raised.
        EXPECT_TRUE(std::any_of(stage.log.begin(), stage.log.end(), [](const std::string& line) { return line.starts_with("Child click"); }));
        // The total over both taps: 2 when input is taken, 0 when it is not.
        EXPECT_EQ(clicks, 2 * c.clicks);
    }
}

}  // namespace
}  // namespace engine::ui
