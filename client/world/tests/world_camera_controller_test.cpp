#include "client/world/world_camera_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "client/world/entity/world_ui.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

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

// A world UI target standing at a fixed pivot.
class FixedTarget final : public IWorldUiTarget {
public:
    Vector3 pivot{};
    Vector3 uiPivot() const override { return pivot; }
    ObjectSpawnState spawnType() const override { return ObjectSpawnState::Spawned; }
};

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
    const float duration = camera.MoveCameraTo({focus.x + 4, 0, focus.y}, -1, {0, 0}, [&](bool reached) { landed = reached; });
    EXPECT_FALSE(camera.UpdateGestureControl(nullptr, 0)) << "the user's gesture is refused";
    camera.ZoomCamera(8, {0, 0});
    world.Frames(static_cast<int>(duration * 60) + 5);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(camera.hasControlRoutine());
    EXPECT_NEAR(camera.localFocus().x, 104, 1e-3f) << "the dropped zoom did not replace the move";
    EXPECT_NEAR(camera.size(), 5, 1e-4f);
    EXPECT_TRUE(camera.UpdateGestureControl(nullptr, 0));
}

// Every way a scripted move can end tells its waiter once: reached at its end, cancelled when
// another move replaces it, a high-priority move refuses it, a gesture takes the camera or it is
// stopped; a waiter never hears twice and never waits for ever.
TEST(WorldCameraController, EveryEndOfAScriptedMoveTellsItsWaiterOnce) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    struct Case {
        const char* what;
        bool highPriority;  // the move waited on: MoveCameraTo (high) or a low-priority elastic routine
        std::function<void(WorldCameraController&)> end;
        std::vector<bool> heard;
    };
    const Vector3 far{camera.worldFocus().x + 20, 0, camera.worldFocus().y};
    const Case cases[] = {
        {"left to land", true, [](WorldCameraController&) {}, {true}},
        {"replaced by another move", true, [far](WorldCameraController& c) { c.MoveCameraTo(far, -1, {0, 0}); }, {false}},
        {"replaced by a move to the edge", true, [](WorldCameraController& c) { c.MoveCameraToEdge({3, 0}); }, {false}},
        {"stopped", true, [](WorldCameraController& c) { c.StopControlRoutine(); }, {false}},
        {"taken by a gesture", false, [](WorldCameraController& c) { c.StartGestureControl(nullptr); }, {false}},
        {"replaced by a zoom", false, [](WorldCameraController& c) { c.ZoomCamera(7, {0, 0}); }, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> heard;
        const CameraMoveDone waiter = [&heard](bool reached) { heard.push_back(reached); };
        if (c.highPriority) {
            camera.MoveCameraTo({camera.worldFocus().x + 4, 0, camera.worldFocus().y}, -1, {0, 0}, waiter);
        } else {
            camera.RunControlRoutine(camera.ElasticClampRoutine({2, 0}, nullptr, waiter), false);
        }
        world.Frames(2);
        ASSERT_TRUE(heard.empty()) << "still moving";
        c.end(camera);
        world.Frames(600);
        EXPECT_EQ(heard, c.heard);
        camera.StopControlRoutine();
    }

    // A low-priority move asked for during a high-priority one is refused at once.
    std::vector<bool> refused;
    camera.MoveCameraTo(far, -1, {0, 0});
    camera.RunControlRoutine(camera.ElasticClampRoutine({2, 0}, nullptr, [&](bool reached) { refused.push_back(reached); }), false);
    EXPECT_EQ(refused, std::vector<bool>{false});

    // A waiter that moves the camera again when told keeps its new move.
    bool chained = false;
    camera.MoveCameraTo(far, -1, {0, 0}, [&](bool) {
        chained = true;
        camera.MoveCameraToEdge({1, 0});
    });
    camera.StopControlRoutine();
    EXPECT_TRUE(chained);
    EXPECT_TRUE(camera.hasControlRoutineHighPriority()) << "the waiter's own move runs";
}

// A move to the edge replaces the running move (its waiter hears it was cancelled), refuses the
// user's gestures, glides at its velocity, undamped, and comes to rest on the drag rectangle's edge.
TEST(WorldCameraController, AMoveToTheEdgeGlidesToTheDragRectanglesEdgeAndRestsThere) {
    World world;
    WorldCameraController& camera = CenteredCamera(world);
    struct Case {
        const char* what;
        Vector2 velocity;
        float Vector2::*axis;
        bool towardsMax;
    };
    const Case cases[] = {{"to the right", {40, 0}, &Vector2::x, true}, {"downwards", {0, -40}, &Vector2::y, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.StopControlRoutine();
        camera.SetLocalFocus({100, 100});
        std::vector<bool> replaced;
        camera.MoveCameraTo({camera.worldFocus().x + 1, 0, camera.worldFocus().y}, -1, {0, 0},
                            [&](bool reached) { replaced.push_back(reached); });
        camera.MoveCameraToEdge(c.velocity);
        EXPECT_EQ(replaced, std::vector<bool>{false});
        EXPECT_TRUE(camera.hasControlRoutineHighPriority());
        EXPECT_FALSE(camera.UpdateGestureControl(nullptr, 0)) << "the user's gesture is refused";
        world.Frames(30);
        EXPECT_NEAR(std::fabs(camera.localFocus().*c.axis - 100), 40 * 0.5f, 1.0f) << "half a second at full speed";
        world.Frames(900);
        const float rested = camera.localFocus().*c.axis;
        world.Frames(60);
        const engine::math::Rect rect = camera.dragRect();
        const float edge = c.towardsMax ? rect.max().*c.axis : rect.min().*c.axis;
        EXPECT_NEAR(camera.localFocus().*c.axis, edge, 0.05f) << "on the edge";
        EXPECT_NEAR(camera.localFocus().*c.axis, rested, 0.01f) << "at rest";
    }
}

// Showing a UI rectangle that floats over the world moves just far enough to show it: its corners
// are taken relative to their container's anchor, each canvas unit times the root canvas's scale
// a pixel, each pixel 2 × size / min(width, 2 × height) of ground; a rectangle outside any world
// UI container is moved to at the current size.
TEST(WorldCameraController, ShowingAUiRectangleConvertsItsCanvasOffsetToGround) {
    World world;
    UseDisplay(world, 1000, 800);
    WorldCameraController& camera = CenteredCamera(world);
    engine::core::SceneObject& canvasObject = world.table().Create("World UI canvas");
    engine::ui::Canvas& canvas = canvasObject.Add<engine::ui::Canvas>();
    struct Case {
        const char* what;
        float scaleFactor;
        float right;  // the rectangle's right edge, canvas units right of its anchor
    };
    const Case cases[] = {{"at scale 1", 1, 900}, {"at scale 2", 2, 450}, {"at scale 2, further", 2, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.StopControlRoutine();
        camera.SetLocalFocus({100, 100});
        canvas.scaleFactor = c.scaleFactor;
        FixedTarget target;
        target.pivot = {camera.worldFocus().x, 0, camera.worldFocus().y};
        engine::core::SceneObject& container = world.table().Create("Container", &canvasObject);
        container.Add<engine::ui::UiRect>();
        WorldUIRoot& root = container.Add<WorldUIRoot>();
        root.setTarget(&target);
        engine::core::SceneObject& panel = world.table().Create("Panel", &container);
        engine::ui::UiRect& rect = panel.Add<engine::ui::UiRect>();
        rect.sizeDelta = {100, 50};
        rect.anchoredPosition = {c.right - 50, 0};
        world.Frames(1);
        const Vector2 pivot = camera.WorldToLocal(target.pivot);
        const float perPixel = 2 * camera.size() / std::min(1000.0f, 2 * 800.0f);
        const float hw = camera.size() * 1000.0f / 800.0f * 0.6f;
        const float rightEdge = canvasObject.ToLocalPoint(rect.CornersInWorld()[2]).x - canvasObject.ToLocalPoint(container.Position()).x;
        ASSERT_NEAR(rightEdge, c.right, 1e-3f) << "canvas units";
        camera.MoveCameraToShowRect(rect);
        world.Frames(300);
        EXPECT_NEAR(camera.localFocus().x, pivot.x + c.right * c.scaleFactor * perPixel - hw, 1e-2f);
        root.setTarget(nullptr);
        world.table().DestroyNow(&container);
    }

    // Outside a world UI container: a move to the rectangle's own position.
    camera.StopControlRoutine();
    camera.SetLocalFocus({100, 100});
    engine::core::SceneObject& loose = world.table().Create("Loose");
    engine::ui::UiRect& looseRect = loose.Add<engine::ui::UiRect>();
    loose.localPosition = {camera.worldFocus().x + 6, 0, camera.worldFocus().y};
    const Vector2 expected = camera.ClampPosition(true, camera.ConvertWorldPositionToLocalPosition(loose.Position(), camera.size(), {0, 0}), camera.size());
    camera.MoveCameraToShowRect(looseRect);
    world.Frames(300);
    EXPECT_NEAR(camera.localFocus().x, expected.x, 1e-2f);
    EXPECT_NEAR(camera.localFocus().y, expected.y, 1e-2f);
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
