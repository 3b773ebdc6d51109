/*
 * Checks the conversions between screen, world and local points for nodes seen through a canvas
 * camera, through the world camera or through none. Which camera applies depends on the canvas
 * found above the node, and the world camera is used only when there is no canvas. That camera is
 * shared static state, so the fixture clears it after each test. The view is 1920 by 1080, which
 * puts its centre at (960, 540). The last tests cover rays that miss the plane ahead and a camera
 * whose viewport is empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client/scene/scene_utils.h"
#include "client/scene/tests/support/scene_world.h"

namespace tamrows::client {
namespace {

using engine::core::SceneObject;
using engine::math::Quaternion;
using engine::math::Ray;
using engine::math::Vector2;
using engine::math::Vector3;

class ScreenConversionsTest : public testing::SceneWorldTest {
protected:
    void TearDown() override {
        // The world camera is dropped before the base class tears the scene down; left set, it
        // would be picked up by the next test's nodes that have no canvas.
        SceneUtils::SetWorldCamera(nullptr);
        testing::SceneWorldTest::TearDown();
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(ScreenConversionsTest, ACameraCanvasPointGoesToTheWorldAndBackWithinAThousandthOfAPixel) {
    for (const bool orthographic : {false, true}) {
        engine::view::Camera& camera = AddCamera({3, -2, 5}, Quaternion::FromEuler(10, 20, 0));
        camera.orthographic = orthographic;
        engine::ui::Canvas& canvas = AddCanvas(&camera);
        engine::ui::UiRect& rect = AddRect(canvas.Owner(), "Rect", {200, 100}, {-300, 200});
        canvas.Refresh();
        // One point well inside the view and two at opposite corners, where errors in the
        // projection would show most.
        for (const Vector2 screen : {Vector2{700, 650}, Vector2{0, 0}, Vector2{1919, 1079}}) {
            const auto world = SceneUtils::ScreenToWorldPoint(rect, screen);
            ASSERT_TRUE(world.has_value());
            // The way back starts from a local point: GetScreenPos takes it up through the parents
            // to the world and then through the camera, so both directions are exercised.
            const Vector2 back = SceneUtils::GetScreenPos(rect.Owner(), rect.Owner().ToLocalPoint(*world));
            EXPECT_NEAR(back.x, screen.x, 1e-3) << orthographic;
            EXPECT_NEAR(back.y, screen.y, 1e-3) << orthographic;
            const auto local = SceneUtils::ScreenToLocalPoint(rect, screen);
            ASSERT_TRUE(local.has_value());
            // ScreenToLocalPoint does not go through the world point computed above, so the two
            // results are compared with a looser tolerance of 0.05 units.
            const Vector3 expected = rect.Owner().ToLocalPoint(*world);
            EXPECT_NEAR(local->x, expected.x, 0.05);
            EXPECT_NEAR(local->y, expected.y, 0.05);
        }
        // Set where a screen point is, a rect shows its pivot there.
        SceneUtils::SetScreenPos(rect.Owner(), {500, 400});
        const Vector2 shown = SceneUtils::GetScreenPos(rect.Owner());
        EXPECT_NEAR(shown.x, 500, 1e-3);
        EXPECT_NEAR(shown.y, 400, 1e-3);
    }
}

TEST_F(ScreenConversionsTest, OverlayCanvasesAndNodesWithoutACameraSpeakScreenCoordinates) {
    engine::ui::Canvas& overlay = AddCanvas();
    engine::ui::UiRect& rect = AddRect(overlay.Owner(), "Rect", {100, 100}, {-300, 200});
    overlay.Refresh();
    // An overlay canvas has no camera to show it, and the result stays null instead of falling
    // back to the world camera.
    EXPECT_EQ(SceneUtils::CameraOf(rect.Owner()), nullptr);
    const Vector2 pivot = SceneUtils::GetScreenPos(rect.Owner());
    // The rect is offset from the centre of the screen, so its pivot is at 960 - 300 = 660 and 540
    // + 200 = 740.
    EXPECT_NEAR(pivot.x, 960 - 300, 1e-3);
    EXPECT_NEAR(pivot.y, 540 + 200, 1e-3);

    SceneObject& plain = Create("Plain");
    plain.localPosition = {12, 34, 56};
    EXPECT_EQ(SceneUtils::GetScreenPos(plain), (Vector2{12, 34}));  // the world x, y when there is no camera
    SceneUtils::SetScreenPos(plain, {70, 80});
    // Without a camera the screen point becomes the world point with z = 0, so the node's earlier
    // z of 56 is lost.
    EXPECT_EQ(plain.Position(), (Vector3{70, 80, 0}));
    // This relies on the move just made: (75, 90, 0) less the node's position (70, 80, 0) is (5,
    // 10, 0).
    EXPECT_EQ(SceneUtils::ScreenToLocalPos(plain, {75, 90}), (Vector3{5, 10, 0}));
    engine::ui::PointerData data;
    data.position = {7, 8};
    EXPECT_EQ(SceneUtils::WorldPos(data), (Vector3{7, 8, 0}));
}

TEST_F(ScreenConversionsTest, APlainNodeSeenByTheWorldCameraIsSetAtTheMiddleDepth) {
    engine::view::Camera& camera = AddCamera({1, 2, -10});
    // The planes at 1 and 41 give a middle depth of 21. The centre of the screen lies on the view
    // axis, so x and y must equal the camera's own 1 and 2.
    camera.nearPlane = 1;
    camera.farPlane = 41;
    SceneUtils::SetWorldCamera(&camera);
    SceneObject& plain = Create("Plain");
    SceneUtils::SetScreenPos(plain, {960, 540});
    EXPECT_NEAR(plain.Position().x, 1, 1e-4);
    EXPECT_NEAR(plain.Position().y, 2, 1e-4);
    EXPECT_NEAR(plain.Position().z, -10 + 21, 1e-3);  // depth (near + far) / 2
    const Vector2 shown = SceneUtils::GetScreenPos(plain);
    EXPECT_NEAR(shown.x, 960, 1e-3);
    EXPECT_NEAR(shown.y, 540, 1e-3);

    engine::ui::PointerData data;
    data.position = {960, 540};
    data.pressCamera = &camera;
    const Vector3 pressed = SceneUtils::WorldPos(data);
    EXPECT_NEAR(pressed.z, -10, 1e-4);  // at depth 0: the camera's own plane
}

TEST_F(ScreenConversionsTest, AnInactiveRectTakesTheFirstCanvasAmongItsAncestorsIncludingInactiveOnes) {
    engine::view::Camera& camera = AddCamera({0, 0, -10});
    engine::ui::Canvas& root = AddCanvas(&camera);
    SceneObject& panel = Create("Panel", &root.Owner());
    panel.Add<engine::ui::UiRect>();
    engine::ui::Canvas& nested = panel.Add<engine::ui::Canvas>();
    engine::ui::UiRect& rect = AddRect(panel, "Rect");
    SceneObject& plain = Create("Plain", &panel);
    panel.SetActive(false);
    // The rect is inactive only through its parent. For such a rect the search includes inactive
    // ancestors, so it stops at the canvas on the panel.
    EXPECT_EQ(SceneUtils::GetCanvas(rect.Owner()), &nested);
    EXPECT_EQ(SceneUtils::CameraOf(rect.Owner()), &camera);  // the root canvas's camera
    // The search for a plain node passes over the inactive panel and reaches the root canvas. Once
    // the panel is active again, the nested canvas is the nearest one.
    EXPECT_EQ(SceneUtils::GetCanvas(plain), &root);  // not a rect: active ancestors only
    panel.SetActive(true);
    EXPECT_EQ(SceneUtils::GetCanvas(plain), &nested);
}

TEST_F(ScreenConversionsTest, RaycastLocalMeetsTheNodesPlaneAhead) {
    SceneObject& node = Create("Node");
    node.localPosition = {0, 0, 5};
    // The quarter turn makes the expected point differ from the world offset: (2, 3) from the
    // node's origin becomes (3, -2) in its own axes.
    node.localRotation = Quaternion::FromEuler(0, 0, 90);
    struct Case {
        const char* name;
        Ray ray;
        bool result;
        Vector2 local;
    };
    // In local space the hit starts at z = -5 and meets the plane at t = 5, while the ray behind
    // gets t = -5 and is refused. The last two have no z direction, so t stays 0 and the point is
    // the ray's origin in local axes.
    const Case cases[] = {
        {"hit", Ray({2, 3, 0}, {0, 0, 1}), true, {3, -2}},
        {"behind", Ray({2, 3, 10}, {0, 0, 1}), false, {3, -2}},
        {"parallel", Ray({2, 3, 0}, {1, 0, 0}), false, {3, -2}},
        {"zero direction", Ray({2, 3, 0}, {0, 0, 0}), false, {3, -2}},
    };
    for (const Case& c : cases) {
        // The start value of 99 shows that the point is written even when the result is false.
        Vector2 local{99, 99};
        EXPECT_EQ(SceneUtils::RaycastLocal(node, c.ray, local), c.result) << c.name;
        EXPECT_NEAR(local.x, c.local.x, 1e-4) << c.name;
        EXPECT_NEAR(local.y, c.local.y, 1e-4) << c.name;
    }
}

TEST_F(ScreenConversionsTest, ACameraWithAnEmptyViewportLeavesPosesFinite) {
    struct EmptyTarget final : engine::view::CameraTarget {
        int PixelWidth() const override { return 0; }
        int PixelHeight() const override { return 0; }
        const std::string& TargetName() const override { return name; }
        // A member, because TargetName returns a reference and the string must live as long as the
        // target.
        std::string name = "empty";
    } target;
    engine::view::Camera& camera = AddCamera({0, 0, -10});
    camera.target = &target;
    SceneUtils::SetWorldCamera(&camera);
    SceneObject& plain = Create("Plain");
    plain.localPosition = {1, 2, 3};
    SceneUtils::SetScreenPos(plain, {10, 10});
    // No world point can be mapped, so SetScreenPos leaves the node where it was, while
    // GetScreenPos falls back to the world x and y.
    EXPECT_EQ(plain.Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(SceneUtils::GetScreenPos(plain), (Vector2{1, 2}));
    // The fallback is the camera's own position, (0, 0, -10), taken into the node's local space.
    EXPECT_TRUE(Finite(SceneUtils::ScreenToLocalPos(plain, {10, 10})));
    engine::ui::PointerData data;
    data.pressCamera = &camera;
    EXPECT_TRUE(Finite(SceneUtils::WorldPos(data)));
}

}  // namespace
}  // namespace tamrows::client
