/*
 * Checks the order of pointer events that scripted input produces. An InputScript queues presses,
 * moves and releases frame by frame, Run plays them through the stage's host, and recorders on the
 * stage's objects write what they receive into one log, which is compared line by line. The cases
 * cover drags, click counts, hover, loss of focus, and receivers that throw or destroy their own
 * object. When a test reuses a stage for a second script, it clears the log first.
 */
#include "engine/ui/default_pointer_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/input_script.h"
#include "engine/ui/tests/support/pointer_stage.h"

namespace engine::ui::testing {
namespace {

using host::testing::InputScript;

// The table fixes the drag threshold between 9 and 30 pixels and the gap allowed for a double
// click between 10 and 19 waiting frames. At the end of a drag the pressed object gets its up
// first, then the object under the pointer gets the drop, and the end of the drag comes last.
TEST(DefaultPointerModuleTest, ScriptsGiveTheirEvents) {
    struct Case {
        const char* name;
        std::function<void(InputScript&)> script;
        Log_ expected;
    };
    const Case cases[] = {
        {"a drag past the threshold",
         [](InputScript& s) { s.Drag(Stage::At("A"), Stage::At("B"), 4); },
         {"A down", "A potential drag", "A begin drag", "A drag", "A drag", "A drag", "A up", "B drop", "A end drag"}},
        {"a move under the threshold",
         [](InputScript& s) { s.Drag(Stage::At("A"), Stage::At("A") + Vector2{9, 0}, 3); },
         {"A down", "A potential drag", "A up", "A click 1"}},
        {"a drag that ends where it began is no click",
         [](InputScript& s) {
             // Once a drag has begun, a release over the pressed object gives a drop on that
             // object itself and no click, even back at the starting point.
             s.Press(Stage::At("A")).Then().Move(Stage::At("A") + Vector2{30, 0}).Then().Release(Stage::At("A")).Then();
         },
         {"A down", "A potential drag", "A begin drag", "A drag", "A up", "A drop", "A end drag"}},
        {"a second tap after 0.2 s",
         [](InputScript& s) { s.TapOn("Screen/A").Then(10).TapOn("Screen/A"); },
         {"A down", "A potential drag", "A up", "A click 1", "A down", "A potential drag", "A up", "A click 2"}},
        {"a second tap after 0.35 s",
         [](InputScript& s) { s.TapOn("Screen/A").Then(19).TapOn("Screen/A"); },
         {"A down", "A potential drag", "A up", "A click 1", "A down", "A potential drag", "A up", "A click 1"}},
        {"a tap on another object restarts the count",
         [](InputScript& s) { s.TapOn("Screen/A").TapOn("Screen/B"); },
         {"A down", "A potential drag", "A up", "A click 1", "B down", "B potential drag", "B up", "B click 1"}},
        {"a press on a child without receivers reaches its parent",
         [](InputScript& s) { s.TapOn("Screen/Parent/Child"); },
         {"Parent down", "Parent potential drag", "Parent up", "Parent click 1"}},
        {"a release off the pressed object is no click",
         [](InputScript& s) { s.Press(Stage::At("A")).Then().Release({100, 100}).Then(); },
         {"A down", "A potential drag", "A up"}},
    };
    // Mouse and touch must give the same events, and a fresh stage for each run keeps click counts
    // from carrying over.
    for (const bool mouse : {false, true}) {
        for (const Case& c : cases) {
            Stage stage;
            InputScript script(stage.host);
            script.mouse = mouse;
            c.script(script);
            script.Run();
            // Runs one frame more, so that an event raised late would also show in the log.
            stage.host.Step();
            EXPECT_EQ(stage.Events(), c.expected) << c.name << (mouse ? " (mouse)" : " (touch)");
        }
    }
}

// Hover is switched on for this test, as the recorders' enter and exit lines are part of what it
// checks. Leaving A is reported before entering Parent, and a wheel movement of 3 is recorded as
// 0.30.
TEST(DefaultPointerModuleTest, HoverWheelAndIndirectTouches) {
    Stage stage;
    stage.hover = true;
    InputScript script(stage.host);
    script.mouse = true;
    script.Move(Stage::At("A")).Then().Move(Stage::At("Parent") + Vector2{0, 20}).Wheel(3).Then().Move({5, 5}).Then();
    // An indirect touch is no press.
    platform::RawInput indirect;
    indirect.kind = platform::RawInput::Kind::TouchBegin;
    indirect.indirect = true;
    indirect.x = Stage::At("B").x;
    indirect.y = Stage::At("B").y;
    // The raw touch goes in at the frame the script has reached, after the last move; the Then
    // below leaves a frame for it to be played. B must not appear in the log.
    stage.host.Platform().ScriptInput(script.Frame(), indirect);
    script.Then();
    script.Run();
    EXPECT_EQ(stage.Events(), (Log_{"A enter", "A exit", "Parent enter", "Parent wheel 0.30", "Parent exit"}));
}

// Losing focus in mid-drag ends the drag as a release at the last position would: A gets its up, B
// the drop, then A the end. The later moves, the release and a whole new press give nothing while
// the focus is away.
TEST(DefaultPointerModuleTest, FocusLostEndsARunningDragOnceAndDeliversNothingMore) {
    Stage stage;
    bool focused = true;
    core::Subscription focus = stage.host.Loop().app.focusChanged.Subscribe([&](bool f) { focused = f; });
    InputScript script(stage.host);
    script.Press(Stage::At("A")).Then().Move(Stage::At("B")).Then();
    // Placed between two script steps, so the loss comes after the pointer has reached B and
    // before it moves back to A.
    stage.host.Platform().Script(script.Frame(), {loop::PlatformEvent::Kind::FocusLost});
    script.Move(Stage::At("A")).Then().Move(Stage::At("B") + Vector2{5, 0}).Then().Release(Stage::At("B")).Then();
    script.Press(Stage::At("A")).Then().Release(Stage::At("A")).Then();
    script.Run();
    EXPECT_FALSE(focused);
    EXPECT_FALSE(stage.host.Loop().app.focused());
    EXPECT_EQ(stage.Events(), (Log_{"A down", "A potential drag", "A begin drag", "A drag", "A up", "B drop",
                                    "A end drag"}));
    // With the focus back, input reaches the receivers again.
    stage.log.clear();
    // The focus returns at the platform's current frame, ahead of the tap that the second script
    // plays.
    stage.host.Platform().Script(stage.host.Platform().Frame(), {loop::PlatformEvent::Kind::FocusGained});
    InputScript again(stage.host);
    again.TapOn("Screen/B").Run();
    EXPECT_EQ(stage.Events(), (Log_{"B down", "B potential drag", "B up", "B click 1"}));
}

TEST(DefaultPointerModuleTest, ReceiversThatThrowOrDestroyTheirObject) {
    Stage stage;
    core::SceneObject& a = *stage.host.Table().Roots(core::ObjectTable::DefaultScene())[0]->Children()[0];
    ASSERT_EQ(a.name, "A");
    // A second recorder on A throws at the press; a third destroys A at the press.
    a.Add<Recorder>(stage.log, "/thrower").onEvent = [](const std::string& e) {
        // The exception must not keep the event from the receivers after this one; it is logged
        // with the object's path.
        if (e == "down") throw std::runtime_error("down failed");
    };
    a.Add<Recorder>(stage.log, "/destroyer").onEvent = [&](const std::string& e) {
        // After this call the recorder added last gets no down, and A gets no potential drag, up
        // or click either.
        if (e == "down") stage.host.Table().Destroy(&a);
    };
    a.Add<Recorder>(stage.log, "/after");
    // Announced before the script runs, so the logged failure doesn't count among the unexpected
    // errors checked at the end.
    stage.world.ExpectError("down failed");
    InputScript script(stage.host);
    script.TapOn("Screen/A").Run();
    EXPECT_EQ(stage.Events(), (Log_{"A down", "A/thrower down", "A/destroyer down"}));
    EXPECT_TRUE(stage.world.Logged("[PointerEvents] receiver on Screen/A: down failed"));
    EXPECT_TRUE(stage.world.UnexpectedErrors().empty());

    // A receiver that destroys its object at once: the others on it and every later event skip it.
    core::SceneObject& b = *stage.screen.Children()[0];  // A is gone
    ASSERT_EQ(b.name, "B");
    b.Add<Recorder>(stage.log, "/destroyer").onEvent = [&](const std::string& e) {
        if (e == "down") stage.host.Table().DestroyNow(&b);
    };
    b.Add<Recorder>(stage.log, "/after");
    stage.log.clear();
    InputScript again(stage.host);
    // A drag of 40 pixels is past the threshold, so the press would be followed by drag events if
    // B were still a target.
    again.Drag(Stage::At("B"), Stage::At("B") + Vector2{40, 0}, 3).Run();
    EXPECT_EQ(stage.Events(), (Log_{"B down", "B/destroyer down"}));
}

// TapOn looks its target up while the script is being written, so the error comes before Run. The
// same script takes all three paths and still names frame 1, which shows that a failed tap doesn't
// move it forward.
TEST(DefaultPointerModuleTest, ATapOnAMissingOrInactiveObjectFailsNamingThePathAndFrame) {
    Stage stage;
    stage.host.Table().Roots(core::ObjectTable::DefaultScene())[0]->Children()[1]->SetActive(false);  // B
    InputScript script(stage.host);
    for (const char* path : {"Screen/Missing", "Screen/B", "Nowhere"}) {
        try {
            script.TapOn(path);
            ADD_FAILURE() << path;
        } catch (const host::HostError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + path + "\" (frame 1)"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine::ui::testing
