#include "client/features/tutorials/tutorial_highlight.h"

#include <gtest/gtest.h>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using engine::math::Vector2;

class TutorialHighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = &t.w.table().Create("T", t.screen);
        auto& rect = target->Add<engine::ui::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {200, 300};
        rect.sizeDelta = {100, 50};
        (void)t.Start(StepBody(step, {}));
        t.Frames(1);
    }
    TutorialWorld t;
    std::shared_ptr<TutorialSystemStep> step;
    SceneObject* target = nullptr;
};

TEST_F(TutorialHighlightTest, TheFocusIsTheTargetScaledAboutItsCentreThenShifted) {
    struct Case {
        const char* name;
        std::optional<Vector2> offset, sizeMultiplier;
        engine::math::Rect expected;
    };
    const Case cases[] = {
        {"as it is", {}, {}, {200, 300, 100, 50}},
        // "A spotlight with sizeMultiplier (1, 1.2) over a 100 × 50 pixel target at (200, 300)
        // focuses (200, 295) with size 100 × 60."
        {"taller", {}, Vector2{1, 1.2f}, {200, 295, 100, 60}},
        {"shifted and wider", Vector2{10, -5}, Vector2{2, 1}, {160, 295, 200, 50}},
    };
    // One spotlight object reused on the same target (as the layer's own one is, step after step).
    step->SetFocusObject(target);
    for (const Case& c : cases) {
        t.highlight->SetTarget(target, c.offset, c.sizeMultiplier);
        t.Frames(3);
        const engine::math::Rect& focus = t.highlight->focusPosition;
        EXPECT_NEAR(focus.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(focus.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(focus.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(focus.height, c.expected.height, 1e-3) << c.name;
    }
    EXPECT_FLOAT_EQ(t.highlight->alpha, 1);
}

TEST_F(TutorialHighlightTest, AFirstUseFadesInOverATenthOfASecond) {
    step->SetFocusObject(target);
    t.Frames(2, 0.02f);
    EXPECT_GT(t.highlight->alpha, 0);
    EXPECT_LT(t.highlight->alpha, 1);
    t.Frames(5, 0.02f);
    EXPECT_FLOAT_EQ(t.highlight->alpha, 1);
}

// The quad covers the whole layer; the texture's unit square lies over the focus grown by 40 % on
// every side, so the focus spans 0.4 / 1.8 to 1.4 / 1.8 on both axes, v growing downwards.
TEST_F(TutorialHighlightTest, TheMeshIsOneQuadOverTheLayerWithTheHoleOverTheFocus) {
    step->SetFocusObject(target);
    t.Frames(10);
    t.highlight->RebuildMesh();
    const engine::ui::UiMeshBuilder& mesh = t.highlight->Mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    const engine::math::Rect layer = t.highlight->PixelAdjustedRect();
    EXPECT_EQ(mesh.vertices[0].position.x, layer.min().x);
    EXPECT_EQ(mesh.vertices[2].position.y, layer.max().y);
    // u and v are linear over the quad: read them at the focus's edges.
    const auto at = [&](float x, float y) {
        const engine::math::Vector3 local = t.highlight->Owner().ToLocalPoint({x, y, 0});
        const auto& lo = mesh.vertices[0];
        const auto& hi = mesh.vertices[2];
        const float u = lo.uv0.x + (local.x - lo.position.x) * (hi.uv0.x - lo.uv0.x) / (hi.position.x - lo.position.x);
        const float v = lo.uv0.y + (local.y - lo.position.y) * (hi.uv0.y - lo.uv0.y) / (hi.position.y - lo.position.y);
        return Vector2{u, v};
    };
    const Vector2 topLeft = at(200, 350), bottomRight = at(300, 300);
    EXPECT_NEAR(topLeft.x, 0.4f / 1.8f, 1e-4);
    EXPECT_NEAR(topLeft.y, 0.4f / 1.8f, 1e-4);
    EXPECT_NEAR(bottomRight.x, 1.4f / 1.8f, 1e-4);
    EXPECT_NEAR(bottomRight.y, 1.4f / 1.8f, 1e-4);
    EXPECT_EQ(mesh.vertices[0].color.a, 255);
}

}  // namespace
}  // namespace tamrows::client::testing
