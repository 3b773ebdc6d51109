/*
 * Checks how UiRect turns anchors, pivot, size and anchored position into a rect and its world
 * corners, with expected values worked out for a 1920 × 1080 canvas whose centre is (960, 540).
 * Most tests set fields on a UiStage and read CornersInWorld straight away, with no refresh in
 * between. Corners come as bottom left, top left, top right, bottom right. The last test steps a
 * whole host instead, because resize notices go out in the layout phase.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/host/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using math::Vector2;
using math::Vector3;
using testing::UiStage;

// The default tolerance leaves room for float rounding: near 1000 neighbouring floats are already
// about 0.00006 apart, so exact comparison after anchor arithmetic would be brittle.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(UiRectTest, NineAnchorPointsPutABoxAtTheMatchingSpotOfTheScreen) {
    // Position 0 is the upper left, 4 the middle, 8 the lower right: x = (position mod 3) × 0.5 and
    // y = 1 − (position div 3) × 0.5 become the pivot and both anchors.
    struct Case {
        int position;
        Vector2 lowerLeft;  // of the 200 × 100 box on the 1920 × 1080 canvas
    };
    const Case cases[] = {{0, {0, 980}},   {1, {860, 980}}, {2, {1720, 980}}, {3, {0, 490}},   {4, {860, 490}},
                          {5, {1720, 490}}, {6, {0, 0}},     {7, {860, 0}},    {8, {1720, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        UiStage stage;
        Canvas& canvas = stage.AddCanvas();
        UiRect& box = stage.AddRect(canvas.Owner(), "Box", {200, 100});
        // position / 3 has to stay an integer division to give the row. Position 5 gives column 2
        // and row 1, so the point (1, 0.5): the anchor is at (1920, 540) and the lower left corner
        // at (1920 - 200, 540 - 50) = (1720, 490).
        const Vector2 point{(c.position % 3) * 0.5f, 1 - (c.position / 3) * 0.5f};
        // Equal anchors make sizeDelta the size itself, and a pivot at the same point keeps the
        // box inside the screen edge instead of straddling it.
        box.pivot = box.anchorMin = box.anchorMax = point;
        const std::array<Vector3, 4> corners = box.CornersInWorld();
        const Vector2 ll = c.lowerLeft;
        ExpectNear(corners[0], {ll.x, ll.y, 0});
        ExpectNear(corners[1], {ll.x, ll.y + 100, 0});
        ExpectNear(corners[2], {ll.x + 200, ll.y + 100, 0});
        ExpectNear(corners[3], {ll.x + 200, ll.y, 0});
    }
}

TEST(UiRectTest, AListElementPlacedFromTheContainerTopLiesItsOffsetBelowIt) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        UiStage stage;
        Canvas& canvas = stage.AddCanvas();
        UiRect& list = stage.AddRect(canvas.Owner(), "List", {400, 600});
        UiRect& container = stage.AddRect(list.Owner(), "Container", {0, 0});
        // The stretch runs across the list's direction. In a vertical list the container is 400
        // wide and 0 tall, in a horizontal one 0 wide and 600 tall.
        const Vector2 stretch = vertical ? Vector2{1, 0} : Vector2{0, 1};
        container.anchorMin = {0, 0};
        container.anchorMax = stretch;
        container.pivot = {0, 0};
        // The container's origin at the list's top-left corner.
        container.anchoredPosition = vertical ? Vector2{0, 600} : Vector2{0, 0};
        UiRect& element = stage.AddRect(container.Owner(), "Element", {0, 50});
        element.anchorMin = {0, 0};
        element.pivot = {0, 0};
        element.anchorMax = stretch;
        // y is the offset along the list in both directions, so in the horizontal case 120 is a
        // distance to the right, and x is the offset across it.
        const float x = 0, y = 120, w = vertical ? 400 : 80, h = 50;
        element.sizeDelta = vertical ? Vector2{0, h} : Vector2{w, 0};
        const Vector2 p = element.pivot;
        if (vertical) {
            // Places the pivot so that the top edge lies y below the origin: with the pivot at 0
            // this is 50 × 0 - (120 + 50) = -170 for the bottom edge, hence -120 for the top. The
            // p terms keep the formula right for other pivots.
            element.anchoredPosition = {x + p.x * w, p.y * h - (y + h)};
            const std::array<Vector3, 4> corners = element.CornersInWorld();
            const std::array<Vector3, 4> origin = container.CornersInWorld();
            // Top edge y below the container's origin, stretched across the container.
            EXPECT_NEAR(corners[1].y, origin[0].y - y, 1e-3);
            EXPECT_NEAR(corners[2].x - corners[1].x, 400, 1e-3);
            EXPECT_NEAR(element.rect().height, h, 1e-4);
        } else {
            // Here the offset along the list goes into x, counted to the right and so with no sign
            // change: 120 + 0 × 80 = 120.
            element.anchoredPosition = {y + p.x * w, x + p.y * h};
            const std::array<Vector3, 4> corners = element.CornersInWorld();
            const std::array<Vector3, 4> origin = container.CornersInWorld();
            EXPECT_NEAR(corners[0].x, origin[0].x + y, 1e-3);
            // Stretched along the container's height, the list's.
            EXPECT_NEAR(corners[1].y - corners[0].y, 600, 1e-3);
        }
    }
}

TEST(UiRectTest, OffsetsAndSizesKeepTheOtherCornerAndTheAnchors) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiRect& parent = stage.AddRect(canvas.Owner(), "Parent", {300, 200});
    UiRect& rect = stage.AddRect(parent.Owner(), "Rect");
    // Anchored at the parent's bottom-left corner, from (0, 0) to the size: rect (0, 0, w, h).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.SetLowerLeftOffset({0, 0});
    // Both anchors sit on one point, so the corner offsets are measured from the parent's lower
    // left corner and this one equals the size.
    rect.SetUpperRightOffset({120, 45});
    EXPECT_EQ(rect.rect(), (math::Rect{0, 0, 120, 45}));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{0, 0}));
    // The 300 × 200 parent is centred on the canvas, so its lower left corner is at (810, 440).
    ExpectNear(rect.CornersInWorld()[0], {960 - 150, 540 - 100, 0});

    // Stretched over the parent, inset by 10 at the lower left and 20 at the upper right.
    rect.anchorMax = {1, 1};
    // Anchors and pivot are changed before the offsets are set, since the offsets are measured
    // from the anchors and would mean other places afterwards.
    rect.pivot = {0.5f, 0.5f};
    rect.SetLowerLeftOffset({10, 10});
    // An inset at the upper right is negative. The width becomes 300 - 10 - 20 = 270 and the
    // height 200 - 10 - 20 = 170.
    rect.SetUpperRightOffset({-20, -20});
    EXPECT_NEAR(rect.rect().width, 270, 1e-4);
    EXPECT_NEAR(rect.rect().height, 170, 1e-4);
    EXPECT_NEAR(rect.lowerLeftOffset().x, 10, 1e-4);
    EXPECT_NEAR(rect.upperRightOffset().y, -20, 1e-4);
    const std::array<Vector3, 4> corners = rect.CornersInWorld();
    ExpectNear(corners[0], {960 - 150 + 10, 540 - 100 + 10, 0});
    ExpectNear(corners[2], {960 + 150 - 20, 540 + 100 - 20, 0});

    // The anchors still span the parent's 300, so a width of 100 has to come from a sizeDelta of
    // 100 - 300 = -200; moving the anchors instead would fail the last check.
    rect.SetSizeKeepingAnchors(Axis::Horizontal, 100);
    rect.SetSizeKeepingAnchors(Axis::Vertical, 40);
    EXPECT_NEAR(rect.rect().width, 100, 1e-4);
    EXPECT_NEAR(rect.rect().height, 40, 1e-4);
    EXPECT_EQ(rect.anchorMax, (Vector2{1, 1}));
}

TEST(UiRectTest, AProgressBarsFillFollowsItsUpperAnchor) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiRect& bar = stage.AddRect(canvas.Owner(), "Bar", {300, 20});
    UiRect& fill = stage.AddRect(bar.Owner(), "Fill", {0, 0});
    fill.anchorMin = {0, 0};
    fill.pivot = {0, 0.5f};
    for (const float progress : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(progress);
        // With a sizeDelta of 0 the width is just the span between the anchors: 0.25 gives 300 ×
        // 0.25 = 75, so the right edge is at 810 + 75 = 885. At 0 the left and right edges
        // coincide.
        fill.anchorMax = {progress, 1};
        const std::array<Vector3, 4> corners = fill.CornersInWorld();
        EXPECT_NEAR(corners[0].x, 960 - 150, 1e-3);
        EXPECT_NEAR(corners[3].x, 960 - 150 + 300 * progress, 1e-3);
        EXPECT_NEAR(corners[1].y - corners[0].y, 20, 1e-4);
    }
}

TEST(UiRectTest, ARectWritesOnlyItsObjectsLocalXAndY) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    UiRect& rect = stage.AddRect(canvas.Owner(), "Rect", {10, 10}, {30, -40});
    rect.Owner().localPosition.z = 7;
    rect.Owner().localScale = {2, 3, 1};
    // z and the scale are set beforehand so that a Place that wrote the whole transform would
    // show. x and y equal the anchored position here because the anchors are at the parent's
    // centre.
    rect.Place();
    EXPECT_EQ(rect.Owner().localPosition, (Vector3{30, -40, 7}));
    EXPECT_EQ(rect.Owner().localScale, (Vector3{2, 3, 1}));
}

TEST(UiRectDeathTest, ANonFiniteValueStopsTheProgramNamingThePath) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const int which : {0, 1, 2, 3}) {
        SCOPED_TRACE(which);
        // The statement runs in a child process that is expected to die, so the whole stage is
        // built inside it. One field is broken per run, which covers NaN and both infinities.
        EXPECT_DEATH(
            {
                UiStage stage;
                Canvas& canvas = stage.AddCanvas();
                UiRect& rect = stage.AddRect(canvas.Owner(), "Broken");
                if (which == 0) rect.anchorMin.x = nan;
                if (which == 1) rect.pivot.y = inf;
                if (which == 2) rect.sizeDelta.x = nan;
                if (which == 3) rect.anchorMax.y = -inf;
                rect.CornersInWorld();
            },
            "UiRect of Canvas/Broken: .*not finite");
    }
}

// Counts the resize notices its object's rect sends.
struct ResizeCounter : core::Component, RectResizeReceiver {
    int count = 0;
    void OnRectResized() override { ++count; }
};

TEST(UiRectTest, AParentResizeReachesStretchedChildrenOnceInTheLayoutPhase) {
    host::testing::World world;
    host::Host& host = world.host();
    core::SceneObject& root = host.Table().Create("Canvas");
    root.Add<UiRect>();
    root.Add<Canvas>();
    core::SceneObject& panel = host.Table().Create("Panel", &root);
    UiRect& panelRect = panel.Add<UiRect>();
    panelRect.sizeDelta = {400, 300};
    auto& panelCounter = panel.Add<ResizeCounter>();
    core::SceneObject& fill = host.Table().Create("Fill", &panel);
    UiRect& fillRect = fill.Add<UiRect>();
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {1, 1};
    // Measured against the stretched anchors: the fill is 20 smaller than the panel in each
    // direction, at first 380 × 280.
    fillRect.sizeDelta = {-20, -20};
    auto& fillCounter = fill.Add<ResizeCounter>();
    core::SceneObject& fixed = host.Table().Create("Fixed", &panel);
    // Keeps its default anchors and size, so a resize of the panel does not change its own size
    // and its count has to stay at 1.
    fixed.Add<UiRect>();
    auto& fixedCounter = fixed.Add<ResizeCounter>();

    host.Step(1);
    // The first layout tells every rect its size.
    EXPECT_EQ(panelCounter.count, 1);
    EXPECT_EQ(fillCounter.count, 1);
    EXPECT_EQ(fixedCounter.count, 1);
    // Stepping on with nothing changed must send no further notice.
    host.Step(2);
    EXPECT_EQ(fillCounter.count, 1);

    panelRect.sizeDelta = {500, 300};
    // Two writes before one step bring a single notice, because sizes are compared in the layout
    // phase and not on each write.
    panelRect.sizeDelta = {600, 300};
    host.Step(1);
    EXPECT_EQ(panelCounter.count, 2);
    EXPECT_EQ(fillCounter.count, 2);
    EXPECT_EQ(fixedCounter.count, 1);
    // The panel's final 600 less 20.
    EXPECT_NEAR(fillRect.rect().width, 580, 1e-4);

    // A display change reaches the canvas's children too.
    fillRect.Owner().SetParent(&root, false);
    host.Step(1);
    // Taken after a step, so that a notice caused by the new parent is not counted as one from the
    // display change.
    const int before = fillCounter.count;
    host.Platform().SetDisplay(platform::HeadlessPlatform::PlainDisplay(1280, 720));
    host.Step(1);
    EXPECT_EQ(fillCounter.count, before + 1);
    // The canvas takes the display's width, so the fill is now 1280 - 20.
    EXPECT_NEAR(fillRect.rect().width, 1260, 1e-4);
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace engine::ui
