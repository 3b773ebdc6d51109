/*
 * Exercises cameras on real object tables: projections, pixel round trips, copied settings,
 * drawing order, scene filtering and the stops on impossible values. Most tests build a Stage,
 * which lends its own display to the shared display pointer; the resize test runs a host world
 * instead. The mapping tests send a pixel out to a ray or world point and back again, and compare
 * within bounds set by float precision. Because the display pointer is shared, only one Stage
 * should be alive at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/host/test_world.h"
#include "engine/platform/headless_platform.h"
#include "engine/view/camera.h"

namespace engine::view {
namespace {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector2;
using math::Vector3;

// A table and a display the cameras draw at.
struct Stage {
    core::ObjectTable table;
    platform::DisplayFacts display = platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    // The address of the member is registered, so a test may assign a new value to `display` and
    // its cameras see the new size without another call. It also means a Stage must stay where it
    // was built.
    Stage() { Cameras::UseDisplay(&display); }
    // Clears the shared pointer before the display it points to is destroyed.
    ~Stage() { Cameras::UseDisplay(nullptr); }

    // The objects made here have no parent, so the local position and rotation are also the world
    // pose.
    Camera& AddCamera(const std::string& name, Vector3 position = {}, Quaternion rotation = Quaternion::Identity()) {
        core::SceneObject& object = table.Create(name);
        object.localPosition = position;
        object.localRotation = rotation;
        return object.Add<Camera>();
    }
};

// The world camera's projection: field of view 5, planes 10 and 200, the screen's aspect.
Matrix4x4 WorldProjection(int width, int height) {
    return Matrix4x4::Perspective(5, static_cast<float>(width) / static_cast<float>(height), 10, 200);
}

TEST(CameraTest, AnOverriddenProjectionMapsScreenRaysBackToTheirPixelAtEveryAspect) {
    struct Size {
        int width, height;
    };
    // A landscape, a portrait and a wider screen, with aspects of about 1.78, 0.56 and 2.22.
    for (const Size size : {Size{1920, 1080}, Size{1080, 1920}, Size{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Stage stage;
        stage.display = platform::HeadlessPlatform::PlainDisplay(size.width, size.height);
        // The camera is off the origin and turned about two axes, so a wrong sign or order in the
        // turn or the move would shift the pixels.
        Camera& camera = stage.AddCamera("World camera", {0.5f, 2, -1}, Quaternion::FromEuler(35, 20, 0));
        camera.fieldOfView = 30;
        const Matrix4x4 derived = camera.Projection();
        // Exact equality holds because both sides pass the same float values to the same function;
        // 0.3 and 1000 are the camera's default planes.
        EXPECT_EQ(derived, Matrix4x4::Perspective(30, static_cast<float>(size.width) / size.height, 0.3f, 1000));
        // The override's 5-degree view differs from the 30 set above, so the checks below would
        // fail if mappings or rays still used the settings.
        camera.SetProjection(WorldProjection(size.width, size.height));
        EXPECT_EQ(camera.Projection(), WorldProjection(size.width, size.height));

        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // A float point 10 units out is good to about 5e-7 units, a thousandth of a pixel when 1080
        // pixels span the 5-degree view; 1920 pixels are finer, so the bound grows with the height.
        const double tolerance = 1e-3 * std::max(1.0f, h / 1080);
        // A corner, the centre, a point near the opposite edge and one between whole pixels.
        for (const Vector2 pixel : {Vector2{0, 0}, Vector2{w / 2, h / 2}, Vector2{w - 1, 3}, Vector2{17.25f, h - 0.5f}}) {
            const math::Ray ray = camera.ScreenToRay(pixel);
            // The ray starts on the near plane, 10 in front of the camera.
            const Vector3 start = camera.WorldToScreen(ray.origin());
            EXPECT_NEAR(start.x, pixel.x, tolerance);
            EXPECT_NEAR(start.y, pixel.y, tolerance);
            // The depth is the override's near plane, not the nearPlane field, which is still 0.3.
            EXPECT_NEAR(start.z, 10, 1e-4);
            // The depths run from the override's near plane to its far plane, both ends included.
            for (const float depth : {10.0f, 40.0f, 150.0f, 200.0f}) {
                // The point of the ray at that depth, as the screen mapping gives it.
                const Vector3 along = camera.ScreenToWorld(pixel, depth);
                // With a unit direction, the length of the cross product is the point's distance
                // from the ray. The bound grows with depth: 3e-4 units at 150.
                EXPECT_LT(math::Length(math::Cross(along - ray.origin(), ray.direction())), 2e-6 * depth) << depth;
                const Vector3 screen = camera.WorldToScreen(along);
                EXPECT_NEAR(screen.x, pixel.x, tolerance) << depth;
                EXPECT_NEAR(screen.y, pixel.y, tolerance) << depth;
                EXPECT_NEAR(screen.z, depth, depth * 1e-6) << depth;
                // A float unit direction is good to about 6e-8 radians, over a thousandth of a pixel
                // at 5 degrees: points reached along it are held to twice the bound.
                const Vector3 reached = camera.WorldToScreen(ray.PointAt(depth - 10));
                EXPECT_NEAR(reached.x, pixel.x, 2 * tolerance) << depth;
                EXPECT_NEAR(reached.y, pixel.y, 2 * tolerance) << depth;
            }
        }
        camera.ResetProjection();
        EXPECT_FALSE(camera.HasProjectionOverride());
        // The settings were never changed by the override, so dropping it gives back exactly the
        // first projection.
        EXPECT_EQ(camera.Projection(), derived);
    }
}

TEST(CameraTest, AScriptedResizeRaisesDisplayChangedOnceAndChangesTheAspectThatFrame) {
    host::testing::World world;
    host::Host& host = world.host();
    Camera& camera = host.Table().Create("Camera").Add<Camera>();
    // In a perspective matrix the y scale is the x scale times the aspect, so their quotient gives
    // the aspect back.
    const auto aspect = [&] { return camera.Projection()(1, 1) / camera.Projection()(0, 0); };
    std::vector<std::string> seen;
    // The listener reads the projection while the signal is being raised, so the test also proves
    // that cameras see the new size by then.
    const core::Subscription listener = host.DisplayChanged().Subscribe([&](const platform::DisplayFacts& facts) {
        seen.push_back(std::to_string(facts.width) + "x" + std::to_string(facts.height) + " frame " +
                       std::to_string(host.Frame()) + " aspect " + std::to_string(aspect()));
    });
    // Two steps use up frames 0 and 1, so the resize below is reported in frame 2.
    host.Step(2);
    EXPECT_NEAR(aspect(), 1920.0f / 1080, 1e-5);
    host.Platform().SetDisplay(platform::HeadlessPlatform::PlainDisplay(1080, 1920));
    host.Step(3);
    // Comparing the whole list checks that three steps raised the signal just once. The aspect is
    // compared as text with six decimals, 0.562500.
    EXPECT_EQ(seen, (std::vector<std::string>{"1080x1920 frame 2 aspect " + std::to_string(1080.0f / 1920)}));
}

TEST(CameraTest, ThePixelOverlayProjectionWorksInScreenPixels) {
    Stage stage;
    Camera& overlay = stage.AddCamera("Overlay camera");
    // One world unit equals one pixel here, and the camera stands unturned at the origin, so world
    // x and y can be compared with the pixel directly.
    overlay.SetProjection(Matrix4x4::Ortho(0, 1920, 0, 1080, -100, 100));
    for (const Vector2 pixel : {Vector2{0, 0}, Vector2{960, 540}, Vector2{1919.5f, 7}}) {
        const math::Ray ray = overlay.ScreenToRay(pixel);
        EXPECT_NEAR(ray.origin().x, pixel.x, 1e-3);
        EXPECT_NEAR(ray.origin().y, pixel.y, 1e-3);
        // The near and far points of an orthographic pixel differ only in z, so the rays are
        // parallel to the forward axis.
        EXPECT_EQ(ray.direction(), (Vector3{0, 0, 1}));
        // The depth comes from the settings, (0.3 + 1000) / 2 = 500.15, well past the override's
        // far plane at 100. ScreenToWorld therefore extrapolates, with t about 3.
        const float depth = (overlay.nearPlane + overlay.farPlane) / 2;
        const Vector3 world = overlay.ScreenToWorld(pixel, depth);
        EXPECT_NEAR(world.x, pixel.x, 1e-3);
        EXPECT_NEAR(world.y, pixel.y, 1e-3);
        EXPECT_NEAR(overlay.WorldToScreen(world).z, depth, 1e-2);
    }

    // On a turned perspective camera the point at a depth lies on the ray through the pixel.
    Camera& turned = stage.AddCamera("Turned", {5, 2, -7}, Quaternion::FromEuler(10, -30, 5));
    const float depth = (turned.nearPlane + turned.farPlane) / 2;
    const Vector2 pixel{300, 900};
    const Vector3 world = turned.ScreenToWorld(pixel, depth);
    const math::Ray ray = turned.ScreenToRay(pixel);
    const Vector3 offset = world - ray.origin();
    // Dividing by the offset's length leaves the sine of the angle between the two directions, so
    // the bound does not depend on the distance.
    EXPECT_NEAR(math::Length(math::Cross(offset, ray.direction())) / math::Length(offset), 0, 1e-5);
    EXPECT_NEAR(turned.WorldToScreen(world).z, depth, depth * 1e-5);
    const Vector3 back = turned.WorldToScreen(world);
    EXPECT_NEAR(back.x, pixel.x, 1e-2);
    EXPECT_NEAR(back.y, pixel.y, 1e-2);
    // The viewport centre's ray runs along the camera's forward axis.
    const Vector3 forward = turned.Owner().Rotation() * Vector3{0, 0, 1};
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(math::Dot(turned.ViewportToRay({0.5f, 0.5f}).direction(), forward), 1, 1e-6);
}

TEST(CameraTest, CopiedCamerasTakeEverySettingButPoseParentAndScenes) {
    Stage stage;
    core::SceneObject& root = stage.table.Create("Screens");
    core::SceneObject& first = stage.table.Create("UI camera", &root);
    Camera& source = first.Add<Camera>();
    // Every value set here differs from the default, so a field that the copy skipped would show
    // up below.
    source.kind = CameraKind::Preview;
    source.depth = 1;
    source.cullingMask = {1u << 5};
    source.clearMode = ClearMode::DepthOnly;
    source.clearColor = {0.1f, 0.2f, 0.3f, 0.4f};
    source.orthographic = true;
    source.orthographicSize = 7;
    source.fieldOfView = 40;
    source.nearPlane = -10;
    source.farPlane = 10;
    source.scenes = {stage.table.CreateScene()};
    source.SetProjection(Matrix4x4::Ortho(0, 1920, 0, 1080, -100, 100));

    // Each new screen camera is a copy of camera 0 beside it, 1000 units further along x.
    std::vector<Camera*> made;
    for (int index = 1; index <= 2; ++index) {
        core::SceneObject& object = stage.table.Create("UI camera " + std::to_string(index), &root);
        // The position is set before the copy, so the check on localPosition below also shows that
        // CopySettings leaves it alone.
        object.localPosition = {index * 1000.0f, 0, 0};
        Camera& copy = object.Add<Camera>();
        copy.CopySettings(source);
        // Set after the copy, which would overwrite it with the source's 1; the copies end up at
        // depths 3 and 4.
        copy.depth = static_cast<float>(index + 2);
        made.push_back(&copy);
    }
    const Camera& copy = *made[0];
    EXPECT_EQ(copy.kind, CameraKind::Preview);
    EXPECT_EQ(copy.cullingMask, source.cullingMask);
    EXPECT_EQ(copy.clearMode, ClearMode::DepthOnly);
    EXPECT_EQ(copy.clearColor, source.clearColor);
    EXPECT_TRUE(copy.orthographic);
    EXPECT_EQ(copy.orthographicSize, 7);
    EXPECT_EQ(copy.fieldOfView, 40);
    EXPECT_EQ(copy.nearPlane, -10);
    EXPECT_EQ(copy.farPlane, 10);
    // These match through the copied override; the orthographic size of 7 alone would give a
    // different matrix.
    EXPECT_EQ(copy.Projection(), source.Projection());
    EXPECT_TRUE(copy.scenes.empty());
    EXPECT_EQ(copy.Owner().Parent(), &root);
    EXPECT_EQ(copy.Owner().localPosition, (Vector3{1000, 0, 0}));

    // The lighting camera takes the world camera's projection settings.
    Camera& world = stage.AddCamera("Main camera", {0, 50, -50});
    world.fieldOfView = 12;
    world.nearPlane = 10;
    world.farPlane = 200;
    Camera& lighting = stage.AddCamera("Lighting camera");
    lighting.CopySettings(world);
    EXPECT_EQ(lighting.Projection(), world.Projection());
    // The copy stays at the origin although its source stands at (0, 50, −50).
    EXPECT_EQ(lighting.Owner().Position(), (Vector3{}));

    const auto order = [] {
        std::string names;
        for (const Camera* camera : Cameras::Enabled()) names += camera->Owner().name + ";";
        return names;
    };
    // The main and lighting cameras share depth 0, so the one made first leads; then come depths
    // 1, 3 and 4.
    EXPECT_EQ(order(), "Main camera;Lighting camera;UI camera;UI camera 1;UI camera 2;");
    lighting.depth = -1;
    made[1]->depth = 1;  // the same depth as camera 0: creation order decides
    made[0]->SetEnabled(false);
    EXPECT_EQ(order(), "Lighting camera;Main camera;UI camera;UI camera 2;");
    made[0]->SetEnabled(true);
    // Deactivating the parent takes all three UI cameras out of the list although their own
    // enabled flags stay set.
    root.SetActive(false);
    EXPECT_EQ(order(), "Lighting camera;Main camera;");
    root.SetActive(true);
    // `lighting` refers to a destroyed camera from here on and must not be used below.
    stage.table.DestroyNow(&lighting.Owner());
    // The second copy now has depth 1 and the first still 3, so their order is reversed.
    EXPECT_EQ(order(), "Main camera;UI camera;UI camera 2;UI camera 1;");
}

TEST(CameraTest, CamerasGivenScenesSeeOnlyThoseScenesObjects) {
    Stage stage;
    const core::SceneHandle first = stage.table.CreateScene();
    const core::SceneHandle second = stage.table.CreateScene();
    // The root scene decides where objects made without a parent go, so it is switched before each
    // of the next two.
    stage.table.SetRootScene(first);
    core::SceneObject& a = stage.table.Create("In first");
    stage.table.SetRootScene(second);
    core::SceneObject& b = stage.table.Create("In second");
    core::SceneObject& kept = stage.table.Create("Kept");
    // Takes the object out of the second scene: below, only the camera without a scene list sees
    // it.
    kept.KeepAcrossSceneLoads();
    // Made while the second scene is the root scene, yet it belongs to the first, because a child
    // follows its parent.
    core::SceneObject& child = stage.table.Create("Child", &a);

    Camera& one = stage.AddCamera("One");
    one.scenes = {first};
    Camera& two = stage.AddCamera("Two");
    two.scenes = {second};
    const Camera& all = stage.AddCamera("All");
    const std::vector<const core::SceneObject*> objects = {&a, &b, &kept, &child};
    const auto seen = [&](const Camera& camera) {
        std::string names;
        // Names are gathered in the order of `objects`, which fixes the order in the expected
        // texts.
        for (const core::SceneObject* object : objects)
            if (camera.SeesScene(object->Scene())) names += object->name + ";";
        return names;
    };
    EXPECT_EQ(seen(one), "In first;Child;");
    EXPECT_EQ(seen(two), "In second;");
    EXPECT_EQ(seen(all), "In first;In second;Kept;Child;");
}

// The DeathTest ending makes GoogleTest run this suite before the ordinary ones. EXPECT_DEATH
// makes each call in a child process, so the camera here survives and can take the next values.
TEST(CameraDeathTest, ImpossibleProjectionsStopNamingTheValue) {
    Stage stage;
    Camera& camera = stage.AddCamera("Camera");
    camera.nearPlane = 10;
    // Equal planes must stop too, not just reversed ones.
    camera.farPlane = 10;
    EXPECT_DEATH(camera.Projection(), "nearPlane 10 must be below farPlane 10");
    camera.farPlane = 5;
    EXPECT_DEATH(camera.Projection(), "nearPlane 10 must be below farPlane 5");
    // The planes have to be valid again, since they are checked before the orthographic size.
    camera.farPlane = 100;
    camera.orthographic = true;
    camera.orthographicSize = 0;
    EXPECT_DEATH(camera.Projection(), "orthographicSize 0");
}

}  // namespace
}  // namespace engine::view
