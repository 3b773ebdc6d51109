/*
 * Checks which graphics lie under a screen point and in what order they are reported, front to
 * back. The tests put a GraphicHitTester on a canvas, build graphics below it, call Refresh, and
 * then ask either one tester through Hit or all of them through HitAll. Most points are near (960,
 * 540), the middle of the screen, where an overlay canvas has its origin. Three small types at the
 * top stand in for a custom shape, an empty mesh and a hit filter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using math::Vector2;
using math::Vector3;
using testing::UiStage;

// Gives the names of the hit objects in the order HitAll reports them, so that a test can compare
// the whole order at once.
std::vector<std::string> HitNames(Vector2 screen) {
    std::vector<UiHit> hits;
    GraphicHitTester::HitAll(screen, hits);
    std::vector<std::string> names;
    for (const UiHit& hit : hits) names.push_back(hit.object->name);
    return names;
}

// The tester sits on the canvas's own object; a canvas added without this helper has none of its
// own.
Canvas& AddTestedCanvas(UiStage& stage, const std::string& name) {
    Canvas& canvas = stage.AddCanvas(name);
    canvas.Owner().Add<GraphicHitTester>();
    return canvas;
}

// The tooltip canvas has no tester itself, so its graphic is found through the one on the canvas
// above it. At order 100 it comes first although it is drawn before its siblings; once it no
// longer sorts on its own, draw order decides and it comes last.
TEST(GraphicHitTesterTest, HitsComeByCameraDepthThenSortingOrderThenDrawOrder) {
    UiStage stage;
    Canvas& canvas = AddTestedCanvas(stage, "Canvas");
    // Drawn first but on a canvas of its own sorting at order 100, as the tooltips are.
    core::SceneObject& tooltips = stage.AddRect(canvas.Owner(), "Tooltips", {400, 400}).Owner();
    Canvas& tooltipCanvas = tooltips.Add<Canvas>();
    tooltipCanvas.ownSorting = true;
    tooltipCanvas.sortingOrder = 100;
    stage.AddGraphic(tooltips, "Tooltip");
    stage.AddGraphic(canvas.Owner(), "Earlier");
    stage.AddGraphic(canvas.Owner(), "Later");
    canvas.Refresh();
    EXPECT_EQ(HitNames({960, 540}), (std::vector<std::string>{"Tooltip", "Later", "Earlier"}));
    tooltipCanvas.ownSorting = false;
    EXPECT_EQ(HitNames({960, 540}), (std::vector<std::string>{"Later", "Earlier", "Tooltip"}));

    // Two camera canvases: the deeper camera's wins; the overlay canvas beats both.
    for (const float depth : {1.0f, 5.0f}) {
        core::SceneObject& cameraObject = stage.table.Create("Camera " + std::to_string(depth));
        view::Camera& camera = cameraObject.Add<view::Camera>();
        camera.depth = depth;
        Canvas& shown = AddTestedCanvas(stage, "Shown by " + std::to_string(depth));
        shown.mode = CanvasMode::Camera;
        shown.camera = &camera;
        // The camera of depth 5 shows its canvas at distance 50 and the other at 10, so the
        // expected order proves that camera depth counts before distance.
        shown.distance = 10 * depth;
        stage.AddGraphic(shown.Owner(), "On camera " + std::to_string(static_cast<int>(depth)));
        shown.Refresh();
    }
    std::vector<UiHit> hits;
    GraphicHitTester::HitAll({960, 540}, hits);
    // Three hits on the overlay canvas, then one for each camera canvas.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[3].object->name, "On camera 5");
    EXPECT_EQ(hits[4].object->name, "On camera 1");
    // A hit on an overlay canvas carries no camera.
    EXPECT_EQ(hits[0].camera, nullptr);
    EXPECT_EQ(hits[4].camera->depth, 1);
    // The cameras stand at the origin looking along z, so the hit's z is the canvas's distance.
    EXPECT_NEAR(hits[4].worldPoint.z, 10, 1e-3);
    EXPECT_NEAR(hits[3].worldPoint.z, 50, 1e-3);
    // On an overlay canvas the world point is the screen point with z at 0.
    EXPECT_EQ(hits[0].worldPoint, (Vector3{960, 540, 0}));
}

// A hexagonal piece answering by its shape: inside the circle its corners lie on.
struct HexPiece : UiGraphic {
    // Compares squared lengths with a radius of 50 about the rect's origin. Local (45, 45) gives
    // 4050, over 2500, and misses although it lies inside the 100 × 100 rect; (30, 20) gives 1300
    // and hits. A screen point with no local position is a miss.
    bool HitTest(Vector2 screen, const view::Camera* camera) const override {
        const auto local = ScreenToLocal(*Rect(), screen, camera);
        return local && local->x * local->x + local->y * local->y <= 50 * 50;
    }
};

// Draws nothing, but is hit like any graphic.
struct EmptyArea : UiGraphic {
    // Leaves the mesh empty, which shows that hits go by the rect and not by the triangles drawn.
    void BuildMesh(UiMeshBuilder&) override {}
};

// Lets hits through on the left half of the screen.
struct RightHalfOnly : core::Component, HitFilter {
    bool AcceptsHit(Vector2 screen, const view::Camera*) const override { return screen.x >= 960; }
};

// Each case changes one thing about the same layout and asks for one point. The panel spans x from
// 960 to 1260, and the target, 150 units left of the panel's middle, spans 910 to 1010, so the
// clip leaves 960 to 1010 of it.
TEST(GraphicHitTesterTest, WhatIsMissedAndWhatIsHit) {
    // A 100 × 100 target in the middle of the screen, inside a 300 × 300 panel with a group and a
    // clip; the panel is moved so its clip covers the target's right half.
    struct Parts {
        // References to the pieces of one stage, so a case can change them before or after it adds
        // the target.
        UiStage& stage;
        Canvas& canvas;
        UiGroup& group;
        RectClip& clip;
        UiRect& panel;
    };
    struct Case {
        std::string name;
        std::function<UiGraphic&(Parts&)> make;
        Vector2 point;
        bool hit;
    };
    const auto target = [](Parts& p) -> UiGraphic& { return p.stage.AddGraphic(p.panel.Owner(), "Target", {100, 100}, {-150, 0}); };
    // Both points lie on the target: 990 is inside the clip and 930 is outside it.
    const Vector2 right{990, 540}, left{930, 540};
    const std::vector<Case> cases = {
        {"inside the clip", target, right, true},
        {"outside an enabled clip", target, left, false},
        {"outside a switched-off clip",
         [&](Parts& p) -> UiGraphic& {
             p.clip.SetEnabled(false);
             return target(p);
         },
         left, true},
        {"not maskable, outside the clip",
         [&](Parts& p) -> UiGraphic& {
             UiGraphic& g = target(p);
             g.maskable = false;
             return g;
         },
         left, true},
        {"hit target off",
         [&](Parts& p) -> UiGraphic& {
             UiGraphic& g = target(p);
             g.hitTarget = false;
             return g;
         },
         right, false},
        {"a group letting hits through",
         [&](Parts& p) -> UiGraphic& {
             p.group.blocksHits = false;
             return target(p);
         },
         right, false},
        {"a switched-off group letting hits through",
         [&](Parts& p) -> UiGraphic& {
             p.group.blocksHits = false;
             p.group.SetEnabled(false);
             return target(p);
         },
         right, true},
        {"a disabled tester (a fading-out backdrop)",
         [&](Parts& p) -> UiGraphic& {
             p.canvas.Get<GraphicHitTester>()->SetEnabled(false);
             return target(p);
         },
         right, false},
        {"a disabled canvas",
         [&](Parts& p) -> UiGraphic& {
             p.canvas.SetEnabled(false);
             return target(p);
         },
         right, false},
        {"a disabled graphic",
         [&](Parts& p) -> UiGraphic& {
             UiGraphic& g = target(p);
             g.SetEnabled(false);
             return g;
         },
         right, false},
        {"outside the rect", target, {1011, 540}, false},
        {"a shape answering no at its corner",
         [&](Parts& p) -> UiGraphic& { return p.stage.AddGraphic<HexPiece>(p.panel.Owner(), "Target", {100, 100}, {-150, 0}); },
         {1005, 585}, false},
        {"a shape answering yes near its middle",
         [&](Parts& p) -> UiGraphic& { return p.stage.AddGraphic<HexPiece>(p.panel.Owner(), "Target", {100, 100}, {-150, 0}); },
         {990, 560}, true},
        {"an empty mesh",
         [&](Parts& p) -> UiGraphic& { return p.stage.AddGraphic<EmptyArea>(p.panel.Owner(), "Target", {100, 100}, {-150, 0}); },
         right, true},
        {"a filter on the panel accepting",
         [&](Parts& p) -> UiGraphic& {
             p.panel.Owner().Add<RightHalfOnly>();
             return target(p);
         },
         {961, 540}, true},
        {"a filter on the panel refusing",
         [&](Parts& p) -> UiGraphic& {
             p.panel.Owner().Add<RightHalfOnly>();
             // The clip alone would already refuse the left point, so it is switched off to leave
             // the decision to the filter.
             p.clip.SetEnabled(false);
             return target(p);
         },
         left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiStage stage;
        Canvas& canvas = AddTestedCanvas(stage, "Canvas");
        UiRect& panel = stage.AddRect(canvas.Owner(), "Panel", {300, 300}, {150, 0});
        Parts parts{stage, canvas, panel.Owner().Add<UiGroup>(), panel.Owner().Add<RectClip>(), panel};
        // Runs before Refresh, so the canvas takes in the tree with the case's changes made.
        UiGraphic& graphic = c.make(parts);
        canvas.Refresh();
        std::vector<UiHit> hits;
        // Asks this canvas's tester directly, so a disabled tester or canvas has to refuse the hit
        // by itself.
        canvas.Get<GraphicHitTester>()->Hit(c.point, hits);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            // The reference returned by the case identifies the graphic itself, which a name could
            // not do.
            EXPECT_EQ(hits[0].graphic, &graphic);
            EXPECT_EQ(hits[0].object, &graphic.Owner());
            EXPECT_EQ(hits[0].worldPoint, (Vector3{c.point.x, c.point.y, 0}));
        }
    }
}

TEST(GraphicHitTesterTest, AGraphicTurnedOutOfTheCanvasPlaneIsHitWhereItIsSeen) {
    UiStage stage;
    Canvas& canvas = AddTestedCanvas(stage, "Canvas");
    UiGraphic& card = stage.AddGraphic(canvas.Owner(), "Card", {100, 100});
    // Turned 60 degrees about y: seen along z it is 50 wide.
    card.Owner().localRotation = math::Quaternion::FromEuler(0, 60, 0);
    canvas.Refresh();
    // Makes sure the test covers a graphic that has left the canvas's plane.
    ASSERT_FALSE(canvas.Entries().at(0).planar);
    // The card is seen 100 × cos 60° = 50 wide, 25 to each side of the middle: 20 pixels off is a
    // hit and 30 is a miss, though an unturned card would take both.
    EXPECT_EQ(HitNames({960 + 20, 540}), (std::vector<std::string>{"Card"}));
    EXPECT_TRUE(HitNames({960 + 30, 540}).empty());
    std::vector<UiHit> hits;
    GraphicHitTester::HitAll({960 - 20, 500}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].worldPoint.x, 940, 1e-3);
    // Left of the middle, the card turns away from the viewer (towards +z).
    EXPECT_NEAR(hits[0].worldPoint.z, 20 * std::sqrt(3.0f), 1e-3);
}

TEST(GraphicHitTesterTest, ADestroyedGraphicIsNeverReported) {
    UiStage stage;
    Canvas& canvas = AddTestedCanvas(stage, "Canvas");
    UiGraphic& graphic = stage.AddGraphic(canvas.Owner(), "Doomed");
    stage.AddGraphic(canvas.Owner(), "Kept");
    canvas.Refresh();
    // The graphic goes after Refresh and no new Refresh follows, so the tester has to skip what
    // the canvas had already taken in.
    stage.table.DestroyNow(&graphic.Owner());
    EXPECT_EQ(HitNames({960, 540}), (std::vector<std::string>{"Kept"}));
}

}  // namespace
}  // namespace engine::ui
