#include "client/characters/cutscenes/cutscene_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/gui/core/tests/support/gui_world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;

// A sprite of w × h texels over no texture (its UV rectangle is the whole square).
std::shared_ptr<engine::render::Sprite> SpriteOf(float w, float h) {
    auto sprite = std::make_shared<engine::render::Sprite>();
    sprite->texelRect = {0, 0, w, h};
    return sprite;
}

// The head mark of a portrait, q being the rectangle's aspect over the sprite's: below 1 x stays
// and y is scaled by q; otherwise the mark is centred horizontally and y stays.
TEST(CutsceneViewsTest, HeadMarkFollowsTheSpriteDrawnAtItsOwnAspect) {
    struct Case {
        const char* name;
        Vector2 rect, sprite, point, expected;
    };
    for (const Case& c : {Case{"q 0.5", {100, 100}, {100, 50}, {0.5f, 0.8f}, {0.5f, 0.4f}},
                          Case{"q 2", {200, 100}, {100, 100}, {0.25f, 0.8f}, {0.375f, 0.8f}},
                          Case{"q 1", {100, 200}, {50, 100}, {0.3f, 0.7f}, {0.3f, 0.7f}}}) {
        SCOPED_TRACE(c.name);
        GuiWorld world;
        engine::core::SceneObject& portrait = world.Object("Portrait");
        portrait.Add<engine::ui::UiRect>();
        CutsceneCharacterView& view = portrait.Add<CutsceneCharacterView>();
        engine::core::SceneObject& picture = world.Object("Picture", &portrait);
        picture.Add<engine::ui::UiRect>().sizeDelta = c.rect;
        view.characterView = &picture.Add<engine::ui::SpriteImage>();
        const auto sprite = SpriteOf(c.sprite.x, c.sprite.y);
        view.characterView->sprite = sprite.get();
        const Vector2 at = view.GetImageSpritePosition(c.point);
        EXPECT_NEAR(at.x, c.expected.x, 1e-5);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5);
    }
}

// The alpha of a portrait: listening is 90 % size and 70 % bright without pointer or name.
TEST(CutsceneViewsTest, TalkingWeightScalesAndBrightensThePortrait) {
    GuiWorld world;
    engine::core::SceneObject& portrait = world.Object("Portrait");
    portrait.Add<engine::ui::UiRect>();
    CutsceneCharacterView& view = portrait.Add<CutsceneCharacterView>();
    view.characterView = &world.Object("Picture", &portrait).Add<engine::ui::SpriteImage>();
    view.bubblePointer = &world.Object("Pointer", &portrait).Add<engine::ui::SpriteImage>();
    for (const float a : {0.0f, 1.0f}) {
        view.UpdateAlpha(a);
        EXPECT_FLOAT_EQ(portrait.localScale.x, 0.9f + 0.1f * a);
        EXPECT_FLOAT_EQ(view.characterView->color.g, 0.7f + 0.3f * a);
        EXPECT_FLOAT_EQ(view.characterView->color.a, 1);
        EXPECT_FLOAT_EQ(view.bubblePointer->color.a, a);
    }
}

// The slanted picture: the left panel slants its right edge and the right panel its left edge,
// and the sprite covers the rectangle at its own aspect, centred, the excess cropped.
TEST(CutsceneViewsTest, ObliqueImageSlantsTheInnerEdgeAndCropsTheSprite) {
    struct Case {
        bool left;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{true, {-100, 100, 70, -100}}, Case{false, {-70, 100, 100, -100}}}) {
        SCOPED_TRACE(c.left ? "left" : "right");
        GuiWorld world;
        engine::core::SceneObject& object = world.Object("Panel");
        object.Add<engine::ui::UiRect>().sizeDelta = {200, 100};
        CutsceneObliqueImage& image = object.Add<CutsceneObliqueImage>();
        image.left = c.left;
        image.slideWidth = 30;
        image.SetSprite(SpriteOf(100, 100));
        image.RebuildMesh();
        const auto& mesh = image.Mesh();
        ASSERT_EQ(mesh.vertices.size(), 4u);
        EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(mesh.vertices[i].position.x, c.xs[i]) << i;
        // The square sprite over a 2:1 rectangle: the whole width, the middle half of its height.
        EXPECT_FLOAT_EQ(mesh.vertices[1].uv0.x, 1);
        EXPECT_FLOAT_EQ(mesh.vertices[1].uv0.y, 0.75f);
        EXPECT_FLOAT_EQ(mesh.vertices[3].uv0.x, 0);
        EXPECT_FLOAT_EQ(mesh.vertices[3].uv0.y, 0.25f);
    }
}

// The slanted band runs `width` wide from the top-right corner to the bottom-left one.
TEST(CutsceneViewsTest, ObliqueLineIsABandBetweenOppositeCorners) {
    GuiWorld world;
    engine::core::SceneObject& object = world.Object("Line");
    object.Add<engine::ui::UiRect>().sizeDelta = {200, 100};
    CutsceneObliqueLine& line = object.Add<CutsceneObliqueLine>();
    line.width = 20;
    line.RebuildMesh();
    const auto& v = line.Mesh().vertices;
    ASSERT_EQ(v.size(), 4u);
    const std::vector<Vector2> expected{{80, 50}, {100, 50}, {-80, -50}, {-100, -50}};
    const std::vector<Vector2> uvs{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].position.y, expected[i].y) << i;
        EXPECT_EQ(v[i].uv0, uvs[i]) << i;
    }
}

// A split panel moves its inner edge for a ratio of 0 or more and keeps it below 0; without a
// sprite a hidden panel completes at once and stays hidden.
TEST(CutsceneViewsTest, SplitPanelMovesItsInnerEdgeAndSkipsAnEmptyHiddenShow) {
    struct Case {
        bool left;
        float ratio;
        Vector2 min, max;
    };
    for (const Case& c : {Case{true, 0.3f, {0, 0}, {0.3f, 1}}, Case{false, 0.3f, {0.3f, 0}, {1, 1}},
                          Case{true, -1, {0, 0}, {1, 1}}}) {
        SCOPED_TRACE(c.ratio);
        GuiWorld world;
        engine::core::SceneObject& object = world.Object("Panel");
        auto& rect = object.Add<engine::ui::UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        CutsceneSplit& panel = object.Add<CutsceneSplit>();
        panel.left = c.left;
        panel.Reset();
        const korv::Task<void> shown = panel.Show({}, c.ratio);
        EXPECT_TRUE(shown.IsCompleted());
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_EQ(rect.anchorMin, c.min);
        EXPECT_EQ(rect.anchorMax, c.max);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
