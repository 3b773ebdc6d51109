/*
 * Checks how a canvas places, sorts, clips and fades what lies below it. Each test builds a small
 * object tree on a fresh UiStage, whose screen measures 1920 × 1080 pixels, so an overlay canvas
 * has its middle at (960, 540). Tests that read a draw list call Refresh once the tree is built
 * and then look at the items DrawList returns. Clip rects are given in the canvas's space, with
 * the origin in its middle, while vertices are in world space.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/math/matrix4x4.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_content_types.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using math::Quaternion;
using math::Vector2;
using math::Vector3;
using testing::UiStage;

// How a canvas is shown in the scale-factor case.
enum class Showing { Overlay, Orthographic, Perspective, PixelProjection };

// Runs the same layout through four ways of showing a canvas and expects the same pixels from
// each. The scale factor is 0.5, so 100 units span 50 pixels whether the canvas lies over the
// screen or in front of a camera.
TEST(CanvasTest, AScaleFactorOfOneOverSMakesAHundredUnitRectSpanFiftyPixels) {
    const float s = 2;
    for (const Showing showing : {Showing::Overlay, Showing::Orthographic, Showing::Perspective, Showing::PixelProjection}) {
        SCOPED_TRACE(static_cast<int>(showing));
        UiStage stage;
        Canvas& canvas = stage.AddCanvas();
        canvas.scaleFactor = 1 / s;
        view::Camera* camera = nullptr;
        if (showing != Showing::Overlay) {
            core::SceneObject& object = stage.table.Create("Camera");
            // The camera is moved and turned away from the origin, so the checks hold only if the
            // canvas follows the camera's pose.
            object.localPosition = {3, -2, 5};
            object.localRotation = Quaternion::FromEuler(10, 20, 0);
            camera = &object.Add<view::Camera>();
            camera->orthographic = showing == Showing::Orthographic;
            // The overlay camera's projection in screen pixels.
            if (showing == Showing::PixelProjection) camera->SetProjection(math::Matrix4x4::Ortho(0, 1920, 0, 1080, -100, 100));
            canvas.mode = CanvasMode::Camera;
            canvas.camera = camera;
            // The pixel projection reaches from −100 to 100 in depth, and 50 lies inside that
            // range.
            canvas.distance = showing == Showing::PixelProjection ? 50 : 10;
        }
        // The canvas spans the screen divided by the scale factor.
        EXPECT_EQ(canvas.Size(), (Vector2{3840, 2160}));
        UiRect& rect = stage.AddRect(canvas.Owner(), "Rect", {100, 100}, {-300, 200});
        const std::array<Vector3, 4> corners = rect.CornersInWorld();
        // On an overlay canvas world positions are already screen pixels, so they pass through
        // unchanged.
        const auto screen = [&](Vector3 world) { return camera == nullptr ? world : camera->WorldToScreen(world); };
        // Corner 0 is the bottom left and corner 2 the top right.
        const Vector3 bottomLeft = screen(corners[0]), topRight = screen(corners[2]);
        EXPECT_NEAR(topRight.x - bottomLeft.x, 50, 1e-2);
        EXPECT_NEAR(topRight.y - bottomLeft.y, 50, 1e-2);
        // (−300, 200) units from the middle of the screen is (−150, 100) pixels.
        EXPECT_NEAR((bottomLeft.x + topRight.x) / 2, 960 - 150, 1e-2);
        EXPECT_NEAR((bottomLeft.y + topRight.y) / 2, 540 + 100, 1e-2);
        // The screen points map back into the rect.
        const auto local = ScreenToLocal(rect, {960 - 150 + 20, 540 + 100 - 20}, camera);
        ASSERT_TRUE(local.has_value());
        // The point is 20 pixels right of the rect's middle and 20 below it; divided by 0.5 that
        // is (40, −40) units.
        EXPECT_NEAR(local->x, 40, 1e-2);
        EXPECT_NEAR(local->y, -40, 1e-2);
        EXPECT_TRUE(RectContainsScreenPoint(rect, {960 - 150 + 20, 540 + 100 - 20}, camera));
        // 30 pixels to the right are 60 units, past the rect's half width of 50.
        EXPECT_FALSE(RectContainsScreenPoint(rect, {960 - 150 + 30, 540 + 100}, camera));
    }
}

// Camera mode with no camera set falls back to the overlay's layout: the default rect is 100 wide,
// so its left edge is at 960 − 50 = 910 pixels.
TEST(CanvasTest, ACameraCanvasWithoutALiveCameraIsShownOverTheScreen) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    canvas.mode = CanvasMode::Camera;
    UiRect& rect = stage.AddRect(canvas.Owner(), "Rect");
    EXPECT_EQ(canvas.ShownBy(), nullptr);
    EXPECT_NEAR(rect.CornersInWorld()[0].x, 910, 1e-3);
}

TEST(CanvasTest, FindTakesTheNearestCanvasAndRootCanvasTheTopmost) {
    UiStage stage;
    Canvas& root = stage.AddCanvas("Root");
    core::SceneObject& nestedObject = stage.AddRect(root.Owner(), "Nested").Owner();
    Canvas& nested = nestedObject.Add<Canvas>();
    UiRect& leaf = stage.AddRect(nestedObject, "Leaf");
    UiRect& other = stage.AddRect(root.Owner(), "Other");
    EXPECT_EQ(Canvas::Find(leaf.Owner()), &nested);
    EXPECT_EQ(Canvas::Find(other.Owner()), &root);
    EXPECT_EQ(nested.RootCanvas(), &root);
    EXPECT_FALSE(nested.IsRoot());
    // An inactive object still finds the canvas above it.
    leaf.Owner().SetActive(false);
    EXPECT_EQ(Canvas::Find(leaf.Owner()), &nested);
    // An object with no canvas on it or above it gives null.
    EXPECT_EQ(Canvas::Find(stage.table.Create("Loose")), nullptr);
    // Sorting: a nested canvas takes its parent's order unless it sorts on its own.
    root.sortingOrder = 3;
    // The nested canvas's own 100 has no effect until ownSorting is set; before that it reports
    // the root's 3.
    nested.sortingOrder = 100;
    EXPECT_EQ(nested.EffectiveSortingOrder(), 3);
    nested.ownSorting = true;
    EXPECT_EQ(nested.EffectiveSortingOrder(), 100);
}

// Content files author the clip ("RectClip", no fields): read onto a scroll view's object it clips
// the rows below it.
TEST(CanvasTest, AClipReadFromContentClipsWhatLiesBelowIt) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    core::SceneObject& view = stage.AddRect(canvas.Owner(), "View", {400, 200}).Owner();
    UiGraphic& row = stage.AddGraphic(view, "Row", {400, 1000});
    content::ContentTypes types;
    RegisterComponentTypes(types);
    const content::ContentTypes::ComponentReader* read = types.FindComponent("RectClip");
    // Stops the test here if the name isn't registered, since the reader is called through this
    // pointer below.
    ASSERT_NE(read, nullptr);
    content::ReadContext context("view.scene", &types);
    (*read)(view, nullptr, true, context);
    canvas.Refresh();
    const std::vector<UiDrawItem> list = canvas.DrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].graphic, &row);
    EXPECT_TRUE(list[0].clipped);
    // The clip is the view's 400 × 200 rect about the canvas's middle, though the row itself is
    // 1000 high.
    EXPECT_EQ(list[0].clipRect, (math::Rect{-200, -100, 400, 200}));
}

// Builds a panel with half alpha and a clip, a textured graphic with a larger one below it, and a
// nested canvas that sorts on its own. The main canvas's list should hold the first two graphics,
// parent before child, and leave the third to the nested canvas.
TEST(CanvasTest, TheDrawListHoldsWorldMeshesGroupAlphaTexturesAndClips) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    core::SceneObject& panel = stage.AddRect(canvas.Owner(), "Panel", {400, 400}).Owner();
    UiGroup& group = panel.Add<UiGroup>();
    group.alpha = 0.5f;
    panel.Add<RectClip>();
    UiGraphic& inside = stage.AddGraphic(panel, "Inside", {100, 100});
    const render::Texture icons{"Icons", 64, 64};
    inside.mainTexture = &icons;
    UiGraphic& nested = stage.AddGraphic(inside.Owner(), "Nested", {1000, 1000});
    nested.color = {1, 0, 0, 0.8f};
    core::SceneObject& sortedObject = stage.AddRect(canvas.Owner(), "Sorted").Owner();
    Canvas& sorted = sortedObject.Add<Canvas>();
    sorted.ownSorting = true;
    UiGraphic& onTop = stage.AddGraphic(sortedObject, "OnTop");
    canvas.Refresh();

    const std::vector<UiDrawItem> list = canvas.DrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].graphic, &inside);
    EXPECT_EQ(list[1].graphic, &nested);
    EXPECT_EQ(list[0].texture, &icons);
    // A graphic with no texture set is drawn with the white one.
    EXPECT_EQ(list[1].texture, &render::Texture::White());
    // World positions: the panel's middle is the screen's.
    ASSERT_EQ(list[0].vertices.size(), 4u);
    // The first vertex is the bottom-left corner: (960 − 50, 540 − 50).
    EXPECT_EQ(list[0].vertices[0].position, (Vector3{910, 490, 0}));
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(list[0].vertices[0].color.a, 128);
    EXPECT_EQ(list[1].vertices[0].color.a, 102);  // 204 × 0.5, rounded
    EXPECT_EQ(list[1].triangles, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    // The clip is the panel's rect in the canvas's space; it clips below the panel only.
    EXPECT_TRUE(list[0].clipped);
    EXPECT_EQ(list[0].clipRect, (math::Rect{-200, -200, 400, 400}));
    EXPECT_TRUE(list[1].clipped);

    // The nested canvas that sorts on its own draws its graphic itself.
    const std::vector<UiDrawItem> own = sorted.DrawList();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].graphic, &onTop);

    // Switching the clip off and a graphic off; a non-maskable graphic is never clipped.
    panel.Get<RectClip>()->SetEnabled(false);
    inside.SetEnabled(false);
    EXPECT_FALSE(canvas.DrawList().at(0).clipped);
    // Disabling a graphic takes away its own item but not its child's, so `nested` is now first.
    EXPECT_EQ(canvas.DrawList().at(0).graphic, &nested);
    panel.Get<RectClip>()->SetEnabled(true);
    nested.maskable = false;
    EXPECT_FALSE(canvas.DrawList().at(0).clipped);

    // A disabled canvas draws nothing.
    canvas.SetEnabled(false);
    EXPECT_TRUE(canvas.DrawList().empty());
}

// Alphas multiply (0.5 × 0.5 = 0.25, exact in floating point), while one false flag anywhere above
// is enough to make the combined flag false. With the outer group disabled the inner one's alpha
// and blocksHits remain, and `interactable` is true again.
TEST(CanvasTest, GroupsCombineDownwardsAndADisabledOneCountsForNothing) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    core::SceneObject& outer = stage.AddRect(canvas.Owner(), "Outer").Owner();
    UiGroup& a = outer.Add<UiGroup>();
    a.alpha = 0.5f;
    a.interactable = false;
    core::SceneObject& inner = stage.AddRect(outer, "Inner").Owner();
    UiGroup& b = inner.Add<UiGroup>();
    b.alpha = 0.5f;
    b.blocksHits = false;
    core::SceneObject& leaf = stage.AddRect(inner, "Leaf").Owner();
    const UiGroup::Combined both = UiGroup::Of(leaf);
    EXPECT_EQ(both.alpha, 0.25f);
    EXPECT_FALSE(both.interactable);
    EXPECT_FALSE(both.blocksHits);
    a.SetEnabled(false);
    const UiGroup::Combined inside = UiGroup::Of(leaf);
    EXPECT_EQ(inside.alpha, 0.5f);
    EXPECT_TRUE(inside.interactable);
    EXPECT_FALSE(inside.blocksHits);
    // The outer object's one group is disabled, so the result is full alpha.
    EXPECT_EQ(UiGroup::Of(outer).alpha, 1);
}

TEST(CanvasTest, NestedClipsIntersect) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    core::SceneObject& outer = stage.AddRect(canvas.Owner(), "Outer", {400, 400}).Owner();
    outer.Add<RectClip>();
    core::SceneObject& inner = stage.AddRect(outer, "Inner", {400, 400}, {300, 100}).Owner();
    inner.Add<RectClip>();
    stage.AddGraphic(inner, "Graphic");
    canvas.Refresh();
    const std::vector<UiDrawItem> list = canvas.DrawList();
    ASSERT_EQ(list.size(), 1u);
    // The outer clip spans −200 to 200 on both axes; the inner one, centred at (300, 100), spans
    // 100 to 500 by −100 to 300. They share x from 100 to 200 and y from −100 to 200, hence a size
    // of 100 × 300.
    EXPECT_EQ(list[0].clipRect, (math::Rect{100, -100, 100, 300}));
}

}  // namespace
}  // namespace engine::ui
