#include "client/world/world_camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/world/tests/support/world.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using testing::World;

engine::ui::PointerData Finger(float x, float y) {
    engine::ui::PointerData pointer;
    pointer.position = {x, y};
    return pointer;
}

void UseDisplay(World& world, int width, int height) {
    engine::platform::DisplayFacts facts = world.host().Display();
    facts.width = width;
    facts.height = height;
    facts.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    world.host().Platform().SetDisplay(facts);
    world.Frames(1);
}

// The camera over a 200 × 200 area, at size 5 in its middle.
WorldCameraController& CenteredCamera(World& world) {
    WorldCameraController& camera = world.controller->cameraController;
    camera.SetScene({-100, -100, 200, 200}, 1, 10);
    camera.SetSize(5);
    camera.SetLocalFocus({100, 100});
    return camera;
}

TEST(WorldCameraController, PinchesZoomByTheLogOfTheDistanceRatioWithFingersNeverCloserThanAFifthOfTheWidth) {
    World world;
    UseDisplay(world, 1000, 800);
    WorldCameraController& camera = world.controller->cameraController;
    camera.SetScene({-100, -100, 200, 200}, 1, 10);
    struct Case {
        const char* what;
        float startSize, fromPixels, toPixels, expected;
    };
    const Case cases[] = {
        {"400 to 200 pixels at size 5", 5, 400, 200, 5 + 5 * std::log(2.0f)},
        {"fingers 5 % apart count as 20 %", 5, 200, 50, 5},
        {"in the top margin only a share of the way", 9.5f, 400, 200, 9.5f + 0.5f * 1.0f},
    };
    for (const Case& c : cases) {
        camera.SetSize(c.startSize);
        camera.StartGestureControl(nullptr);
        engine::ui::PointerData a = Finger(500 - c.fromPixels / 2, 400), b = Finger(500 + c.fromPixels / 2, 400);
        camera.ProcessTouches(&a, &b);
        a.position.x = 500 - c.toPixels / 2;
        b.position.x = 500 + c.toPixels / 2;
        camera.ProcessTouches(&a, &b);
        EXPECT_NEAR(camera.size(), c.expected, 1e-3f) << c.what;
    }
}

TEST(WorldCameraController, ScriptedMoveDurationsFollowDistanceAndSizeChange) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    const Vector2 focus = camera.worldFocus();
    struct Case {
        const char* what;
        Vector3 point;
        float size;
        float expected;
    };
    const Case cases[] = {
        {"16 units at equal size", {focus.x + 16, 0, focus.y}, -1, 1.6f},
        {"a zoom from 5 to 7 in place", {focus.x, 0, focus.y}, 7, 0.4f * std::sqrt(12.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(camera.MoveCameraTo(c.point, c.size, {0, 0}), c.expected, 1e-4f) << c.what;
        EXPECT_TRUE(camera.hasControlRoutineHighPriority()) << c.what;
        camera.StopControlRoutine();
    }
}

TEST(WorldCameraController, AHighPriorityMoveRefusesGesturesAndDropsLowPriorityMovesUntilItLands) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    const Vector2 focus = camera.worldFocus();
    bool landed = false;
    const float duration = camera.MoveCameraTo({focus.x + 4, 0, focus.y}, -1, {0, 0}, [&] { landed = true; });
    EXPECT_FALSE(camera.UpdateGestureControl(nullptr, 0)) << "the user's gesture is refused";
    camera.ZoomCamera(8, {0, 0});
    world.Frames(static_cast<int>(duration * 60) + 5);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(camera.hasControlRoutine());
    EXPECT_NEAR(camera.localFocus().x, 104, 1e-3f) << "the dropped zoom did not replace the move";
    EXPECT_NEAR(camera.size(), 5, 1e-4f);
    EXPECT_TRUE(camera.UpdateGestureControl(nullptr, 0));
}

TEST(WorldCameraController, ShowingABoxMovesOnlyWhenItIsOutOfView) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    const Vector2 focus = camera.localFocus();
    camera.ZoomCamera(6, {0, 0});
    ASSERT_TRUE(camera.hasControlRoutine());
    // In view: nothing happens and the running zoom goes on.
    EXPECT_EQ(camera.MoveCameraToShow(focus - Vector2{1, 1}, focus + Vector2{1, 1}, -1), 0);
    EXPECT_FALSE(camera.hasControlRoutineHighPriority());
    EXPECT_TRUE(camera.hasControlRoutine());
    // Out of view to the right: the focus moves just far enough (half width 5 × 16/9 × 0.6).
    const float hw = 5 * 1920.0f / 1080.0f * 0.6f;
    const float duration = camera.MoveCameraToShow(focus + Vector2{20, 0}, focus + Vector2{22, 0}, -1);
    EXPECT_NEAR(duration, 0.4f * std::sqrt(22 - hw), 1e-3f);
    EXPECT_TRUE(camera.hasControlRoutineHighPriority());
}

TEST(WorldCameraController, ADragMovesTheFocusWithTheFingerAndItsReleaseGlidesAndSettles) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    camera.StartGestureControl(nullptr);
    engine::ui::PointerData finger = Finger(960, 540);
    camera.ProcessTouches(&finger, nullptr);
    const Vector2 before = camera.localFocus();
    finger.position.x -= 100;
    camera.ProcessTouches(&finger, nullptr);
    const Vector2 moved = camera.localFocus();
    EXPECT_GT(moved.x, before.x) << "the world follows the finger: dragging left moves the focus right";
    EXPECT_GT(camera.dragVelocity().x, 0);
    camera.StopGestureControl(&finger, 0.2f);
    EXPECT_TRUE(camera.hasControlRoutine());
    EXPECT_FALSE(camera.hasControlRoutineHighPriority());
    world.Frames(600);
    EXPECT_FALSE(camera.hasControlRoutine()) << "the flick settles and ends";
    EXPECT_GT(camera.localFocus().x, moved.x);

    // A frame of no length measures no speed: the drag still moves, the velocity stays finite.
    world.Frames(1, 0.0f);
    camera.StartGestureControl(nullptr);
    camera.ProcessTouches(&finger, nullptr);
    finger.position.x -= 50;
    camera.ProcessTouches(&finger, nullptr);
    EXPECT_TRUE(std::isfinite(camera.dragVelocity().x));
    EXPECT_EQ(camera.dragVelocity().x, 0) << "released drags start without a velocity";
}

TEST(WorldCameraController, NarrowZoomRangesAndTheZoomMemoryClampSafely) {
    World world;
    WorldCameraController& camera = world.controller->cameraController;
    // Narrower than twice the elastic margin: the middle of the range.
    camera.SetScene({-100, -100, 200, 200}, 3, 4);
    EXPECT_NEAR(camera.size(), 3.5f, 1e-5f);
    camera.SetScene({-100, -100, 200, 200}, 1, 10);
    camera.RecordZoomLevel();
    const float recorded = camera.recordedZoomLevel();
    camera.SetSize(7);
    camera.RecordZoomLevel();
    EXPECT_EQ(camera.recordedZoomLevel(), recorded) << "one record at a time";
    const Vector2 focus = camera.localFocus();
    camera.RestoreZoomLevel();
    world.Frames(240);
    EXPECT_NEAR(camera.size(), recorded, 1e-3f);
    EXPECT_NEAR(camera.localFocus().y, focus.y + 2, 1e-3f);
    EXPECT_EQ(camera.recordedZoomLevel(), 0);
}

}  // namespace
}  // namespace tamrows::client
