/*
 * Drives a replacement input module with scripted mouse steps and checks the pointer state left at
 * the end of a frame. SnapshotModule lets its base process the frame and then copies the left
 * pointer into a list, so the states can be compared after the whole script has run. The test
 * swaps the modules, steps the host once, then replays hover, press, drag and release on a button
 * seen through a camera. It checks the stored fields first and the order of the logged events
 * after them.
 */
#include "engine/ui/input_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/input_script.h"
#include "engine/ui/tests/support/pointer_stage.h"

namespace engine::ui::testing {
namespace {

using host::testing::InputScript;

// A module on the base, replacing the default: the default's steps, with the left mouse pointer
// kept as each frame left it.
class SnapshotModule : public DefaultPointerModule {
public:
    std::vector<PointerData> frames;
    int activations = 0;
    void Activate() override {
        ++activations;
        DefaultPointerModule::Activate();
    }
    void Process() override {
        DefaultPointerModule::Process();
        // The copy is taken after the base has finished the frame, so later frames cannot alter
        // it. A null pointer adds no entry, so indexes match script steps only while the left
        // pointer exists.
        if (const PointerData* left = PointerFor(kMouseLeft, false)) frames.push_back(*left);
    }
};

TEST(InputModuleTest, AModuleOnTheEventSystemObjectReplacesTheDefaultAndFillsEveryPointerField) {
    Stage stage;
    // A camera canvas shown by a camera 1000 units along x, its button "Button" 200 × 100 at the middle.
    core::SceneObject& cameraObject = stage.host.Table().Create("Camera");
    cameraObject.localPosition = {1000, 0, 0};
    view::Camera& camera = cameraObject.Add<view::Camera>();
    camera.depth = 10;
    core::SceneObject& world = stage.host.Table().Create("World");
    world.Add<UiRect>();
    Canvas& canvas = world.Add<Canvas>();
    canvas.mode = CanvasMode::Camera;
    canvas.camera = &camera;
    world.Add<GraphicHitTester>();
    core::SceneObject& button = stage.Add("Button", {}, &world);
    button.Get<UiRect>()->sizeDelta = {200, 100};
    stage.screen.SetActive(false);  // its overlay would cover the camera canvas
    SnapshotModule& module = stage.events->Add<SnapshotModule>();
    stage.events->Get<DefaultPointerModule>()->SetEnabled(false);
    stage.host.Step();
    ASSERT_EQ(module.activations, 1);

    InputScript script(stage.host);
    script.mouse = true;
    const Vector2 centre = script.CentreOf("World/Button");
    EXPECT_NEAR(centre.x, 960, 0.01);
    EXPECT_NEAR(centre.y, 540, 0.01);
    // Drops whatever the earlier steps stored, so that index 0 is the hover, 1 the press, 2 the
    // move and 3 the release.
    module.frames.clear();
    script.Move(centre).Then().Press(centre).Then().Move(centre + Vector2{15, 4}).Then().Release(centre + Vector2{15, 4}).Then();
    script.Run();
    ASSERT_EQ(module.frames.size(), 4u);

    const PointerData& moved = module.frames[2];
    EXPECT_EQ(moved.pointerId, InputModule::kMouseLeft);
    EXPECT_EQ(moved.position, centre + Vector2(15, 4));
    EXPECT_EQ(moved.delta, Vector2(15, 4));
    EXPECT_EQ(moved.pressPosition, centre);
    EXPECT_EQ(moved.button, PointerButton::Left);
    EXPECT_EQ(moved.pressedObject.Get(), &button);
    EXPECT_EQ(moved.rawPressedObject.Get(), &button);
    EXPECT_EQ(moved.dragObject.Get(), &button);
    EXPECT_EQ(moved.enteredObject.Get(), &button);
    ASSERT_EQ(moved.hovered.size(), 2u);
    EXPECT_EQ(moved.hovered[0].Get(), &world);
    EXPECT_EQ(moved.hovered[1].Get(), &button);
    EXPECT_TRUE(moved.dragging);
    // Once the drag has begun, the press can no longer end as a click, but the count and time set
    // by the press stay.
    EXPECT_FALSE(moved.eligibleForClick);
    EXPECT_TRUE(moved.useDragThreshold);
    EXPECT_EQ(moved.clickCount, 1);
    EXPECT_DOUBLE_EQ(moved.clickTime, module.frames[1].clickTime);
    EXPECT_GT(moved.clickTime, 0);
    EXPECT_EQ(moved.currentHit.object, &button);
    EXPECT_EQ(moved.currentHit.camera, &camera);
    EXPECT_EQ(moved.pressHit.object, &button);
    EXPECT_EQ(moved.pressCamera.Get(), &camera);
    EXPECT_EQ(moved.scrollDelta, Vector2{});
    EXPECT_FALSE(moved.used);

    const PointerData& released = module.frames[3];
    // The release comes at the point the last move reached, hence no delta. The press and drag
    // objects are cleared, while the entered object and the press camera survive the release.
    EXPECT_EQ(released.delta, Vector2{});
    EXPECT_EQ(released.pressedObject.Get(), nullptr);
    EXPECT_EQ(released.rawPressedObject.Get(), nullptr);
    EXPECT_EQ(released.dragObject.Get(), nullptr);
    EXPECT_FALSE(released.dragging);
    EXPECT_FALSE(released.eligibleForClick);
    EXPECT_EQ(released.enteredObject.Get(), &button);
    EXPECT_EQ(released.pressCamera.Get(), &camera);
    EXPECT_EQ(stage.Events(), (Log_{"Button down", "Button potential drag", "Button begin drag", "Button drag",
                                    "Button up", "Button drop", "Button end drag"}));

    // TapOn goes through the canvas's camera.
    stage.log.clear();
    InputScript tap(stage.host);
    tap.TapOn("World/Button").Run();
    // Without movement between press and release the drag stays potential, so the release gives a
    // click instead of a drop and an end of drag.
    EXPECT_EQ(stage.Events(), (Log_{"Button down", "Button potential drag", "Button up", "Button click 1"}));
}

}  // namespace
}  // namespace engine::ui::testing
