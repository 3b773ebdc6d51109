/*
 * Checks that selection changes send matching select and deselect events, that a press elsewhere
 * clears the selection, and that a pointer over the UI is reported by its id.
 */
#include "engine/ui/pointer_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/input_script.h"
#include "engine/ui/tests/support/pointer_stage.h"

namespace engine::ui::testing {
namespace {

using host::testing::InputScript;

TEST(PointerEventsTest, SelectionAndPointerOverUi) {
    Stage stage;
    PointerEvents& events = *stage.events->Get<PointerEvents>();
    EXPECT_EQ(PointerEvents::Current(), &events);
    core::SceneObject& a = *stage.screen.Children()[0];
    core::SceneObject& b = *stage.screen.Children()[1];
    events.SetSelected(&a);
    // Selecting the same object again sends nothing, hence the single select entry for A in the
    // log.
    events.SetSelected(&a);
    events.SetSelected(&b);
    EXPECT_EQ(events.Selected(), &b);
    // A press off the selected object clears the selection.
    InputScript script(stage.host);
    script.mouse = true;
    script.Move(Stage::At("A")).Then();
    script.Run();
    EXPECT_TRUE(events.IsPointerOverUi(InputModule::kMouseLeft));
    // No pointer with this id has been used, and the answer is false.
    EXPECT_FALSE(events.IsPointerOverUi(5));
    script.TapOn("Screen/A").Run();
    // The deselect of B is logged before the press reaches A, and tapping A does not select it.
    EXPECT_EQ(events.Selected(), nullptr);
    EXPECT_EQ(stage.Events(), (Log_{"A select", "A deselect", "B select", "B deselect", "A down",
                                    "A potential drag", "A up", "A click 1"}));
}

}  // namespace
}  // namespace engine::ui::testing
