/*
 * Checks the meshes, sizes and textures that SpriteImage and TextureImage produce, and how a
 * scene's JSON fields set a SpriteImage's kind and fill method. The mesh tests set an image's
 * fields on a UiStage, call Canvas::Refresh to have the mesh built, then read vertex positions,
 * UVs and covered area. Positions are measured from the rect's middle, so a 300 × 120 image runs
 * from -150 to 150 and from -60 to 60. UVs are texel positions divided by the texture's size.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/json.hpp>

#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "engine/core/object_table.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_content_types.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

using math::Vector2;
using math::Vector3;
using testing::MeshArea;
using testing::UiStage;

// Its sides differ, so a UV divided by the wrong side shows up: texel (128, 64) is (0.5, 0.5)
// here.
const render::Texture kAtlas{"Atlas", 256, 128};

// A scene names an image's kind and fill method ("Filled", "Horizontal") or gives their numbers;
// an unknown name keeps the default.
TEST(SpriteImageTest, AScenesImageTakesItsKindAndFillMethodByNameOrNumber) {
    using Kind = SpriteImage::Kind;
    using Method = SpriteImage::FillMethod;
    struct Case {
        const char* fields;
        Kind kind;
        Method method;
    };
    // The last case mixes a known name with an unknown one: "Sideways" leaves the method at
    // Horizontal, and the kind beside it is still read as Sliced.
    const Case cases[] = {{R"({"kind":"Filled","fillMethod":"Vertical"})", Kind::Filled, Method::Vertical},
                          {R"({"kind":2,"fillMethod":2})", Kind::Filled, Method::Radial360},
                          {R"({"kind":"Sliced","fillMethod":"Sideways"})", Kind::Sliced, Method::Horizontal}};
    content::ContentTypes types;
    RegisterComponentTypes(types);
    const content::ContentTypes::ComponentReader* read = types.FindComponent("SpriteImage");
    // Stops the test here when the type is not registered, since the pointer is called through
    // below.
    ASSERT_NE(read, nullptr);
    core::ObjectTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh object for each case, so a value kept by default cannot be one left over from
        // the case before.
        core::SceneObject& bar = table.Create("Bar");
        const boost::json::value fields = boost::json::parse(c.fields);
        content::ReadContext context("bar.scene", &types);
        // The reader returns its component by a more general type; the cast is unchecked and holds
        // only while the name "SpriteImage" is registered to this class.
        auto& image = static_cast<SpriteImage&>((*read)(bar, &fields, true, context));
        EXPECT_EQ(image.kind, c.kind);
        EXPECT_EQ(image.fillMethod, c.method);
    }
}

TEST(SpriteImageTest, FilledImagesCoverTheirAmountOfTheRect) {
    using Method = SpriteImage::FillMethod;
    struct Case {
        Method method;
        int origin;
        bool clockwise;
    };
    // The origin is a plain number whose meaning depends on the method. The area must come out the
    // same for any of these origins and directions; only the place covered differs.
    const Case cases[] = {{Method::Horizontal, 0, true}, {Method::Horizontal, 1, true}, {Method::Vertical, 0, true},
                          {Method::Radial360, 0, true},  {Method::Radial360, 2, false}, {Method::Radial360, 3, true}};
    for (const Case& c : cases) {
        for (const float amount : {0.0f, 0.25f, 1.0f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) + " at " +
                         std::to_string(amount));
            UiStage stage;
            Canvas& canvas = stage.AddCanvas();
            SpriteImage& image = stage.AddGraphic<SpriteImage>(canvas.Owner(), "Fill", {300, 120});
            image.kind = SpriteImage::Kind::Filled;
            image.fillMethod = c.method;
            image.fillOrigin = c.origin;
            image.fillClockwise = c.clockwise;
            image.fillAmount = amount;
            canvas.Refresh();
            // MeshArea adds the absolute area of each triangle, so winding does not matter but
            // overlapping triangles count twice. For 0.25 the sum has to be 9000 of the rect's
            // 36000.
            EXPECT_NEAR(MeshArea(image.Mesh()) / (300.0 * 120.0), amount, 1e-4);
            // The area alone would not notice triangles of the right size in the wrong place, so
            // each vertex must also lie in the rect, with a little room for rounding.
            for (const UiVertex& v : image.Mesh().vertices) {
                EXPECT_GE(v.position.x, -150 - 1e-3);
                EXPECT_LE(v.position.x, 150 + 1e-3);
                EXPECT_GE(v.position.y, -60 - 1e-3);
                EXPECT_LE(v.position.y, 60 + 1e-3);
            }
        }
    }
}

TEST(SpriteImageTest, ARadialQuarterFromTheBottomClockwiseCoversTheLowerLeftQuarter) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    SpriteImage& image = stage.AddGraphic<SpriteImage>(canvas.Owner(), "Radial", {100, 100});
    image.kind = SpriteImage::Kind::Filled;
    image.fillMethod = SpriteImage::FillMethod::Radial360;
    image.fillAmount = 0.25f;
    canvas.Refresh();
    // Origin and direction are left at their defaults, from the bottom and clockwise. Clockwise
    // from straight down leads to the left, so a quarter turn stays where x and y are both at most
    // 0.
    for (const UiVertex& v : image.Mesh().vertices) {
        EXPECT_LE(v.position.x, 1e-4);
        EXPECT_LE(v.position.y, 1e-4);
    }
}

TEST(SpriteImageTest, SlicedCornersKeepTheirSizeAndTheMiddleStretches) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    // The borders are in the order left, bottom, right, top. At 100 texels per unit one texel is
    // one UI unit, so the borders keep their numbers in the mesh.
    const render::Sprite panel{&kAtlas, {0, 0, 64, 32}, {0.5f, 0.5f}, {10, 6, 12, 8}, 100};
    SpriteImage& image = stage.AddGraphic<SpriteImage>(canvas.Owner(), "Panel", {400, 200});
    image.sprite = &panel;
    image.kind = SpriteImage::Kind::Sliced;
    canvas.Refresh();
    const UiMeshBuilder& mesh = image.Mesh();
    // Nine quads of four vertices. The first is the bottom-left corner and the last, from index
    // 32, the top-right one; in each, vertex 0 is the low corner and vertex 2 the one opposite.
    // The assert guards the indexing below.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    // Bottom-left corner: 10 × 6 at the rect's corner, over the sprite's corner texels.
    EXPECT_EQ(mesh.vertices[0].position, (Vector3{-200, -100, 0}));
    EXPECT_EQ(mesh.vertices[2].position, (Vector3{-190, -94, 0}));
    EXPECT_EQ(mesh.vertices[2].uv0, (Vector2{10.0f / 256, 6.0f / 128}));
    // Top-right corner: 12 × 8.
    EXPECT_EQ(mesh.vertices[32].position, (Vector3{188, 92, 0}));
    // The rect ends at (200, 100), so the corner piece begins 12 to the left and 8 below, at (188,
    // 92).
    EXPECT_EQ(mesh.vertices[34].position, (Vector3{200, 100, 0}));
    EXPECT_EQ(mesh.vertices[34].uv0, (Vector2{64.0f / 256, 32.0f / 128}));
    EXPECT_NEAR(MeshArea(mesh), 400.0 * 200.0, 1e-2);

    // Smaller than its borders: they shrink together and meet.
    image.Rect()->sizeDelta = {11, 7};
    canvas.Refresh();
    EXPECT_NEAR(MeshArea(image.Mesh()), 11.0 * 7.0, 1e-3);
    // Left and right borders need 10 + 12 = 22 but have 11, so both are halved and the left one is
    // 5 wide. The height gives the same factor, 7 of 6 + 8.
    EXPECT_NEAR(image.Mesh().vertices[2].position.x, -5.5f + 5, 1e-4);
}

TEST(SpriteImageTest, TheOverrideSpriteWinsAndNativeSizeTakesTheSpritesSize) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    const render::Texture other{"Other", 64, 64};
    const render::Sprite icon{&kAtlas, {128, 64, 40, 30}, {0.5f, 0.5f}, {}, 100};
    const render::Sprite badge{&other, {0, 0, 64, 48}, {0.5f, 0.5f}, {}, 200};
    SpriteImage& image = stage.AddGraphic<SpriteImage>(canvas.Owner(), "Icon", {10, 10});
    image.sprite = &icon;
    image.SetNativeSize();
    EXPECT_EQ(image.Rect()->rect().width, 40);
    EXPECT_EQ(image.Rect()->rect().height, 30);
    canvas.Refresh();
    EXPECT_EQ(image.Mesh().vertices[0].uv0, (Vector2{0.5f, 0.5f}));
    // Textures are compared by address: the image must draw this very texture, not an equal one.
    EXPECT_EQ(&image.DrawnTexture(), &kAtlas);

    image.overrideSprite = &badge;
    image.SetNativeSize();
    // 200 texels per unit: half a UI unit per texel.
    EXPECT_EQ(image.Rect()->rect().width, 32);
    EXPECT_EQ(image.Rect()->rect().height, 24);
    canvas.Refresh();
    EXPECT_EQ(&image.DrawnTexture(), &other);
    // The UVs now divide by the override's own 64 × 64 texture: 64/64 and 48/64.
    EXPECT_EQ(image.Mesh().vertices[2].uv0, (Vector2{1, 0.75f}));

    // Stretched anchors: the native size is the rect's, whatever the parent adds.
    image.Rect()->anchorMin = {0, 0};
    image.Rect()->anchorMax = {1, 1};
    // With the anchors at the parent's corners the width is no longer sizeDelta alone, so the size
    // has to be set again with the parent's share taken into account.
    image.SetNativeSize();
    EXPECT_EQ(image.Rect()->rect().width, 32);
}

TEST(TextureImageTest, ATextureImageDrawsItsUvAreaAndTakesItsTexelSize) {
    UiStage stage;
    Canvas& canvas = stage.AddCanvas();
    TextureImage& image = stage.AddGraphic<TextureImage>(canvas.Owner(), "Photo");
    // Without a texture the image falls back to the shared white one, so there is still something
    // to draw with.
    EXPECT_EQ(&image.DrawnTexture(), &render::Texture::White());
    image.texture = &kAtlas;
    image.uvArea = {0.5f, 0, 0.5f, 0.5f};
    image.SetNativeSize();
    // The native size counts only the part shown: half of 256 by half of 128.
    EXPECT_EQ(image.Rect()->rect().width, 128);
    EXPECT_EQ(image.Rect()->rect().height, 64);
    canvas.Refresh();
    EXPECT_EQ(&image.DrawnTexture(), &kAtlas);
    EXPECT_EQ(image.Mesh().vertices[0].uv0, (Vector2{0.5f, 0}));
    // uvArea is a corner and a size, so the far corner is (0.5 + 0.5, 0 + 0.5).
    EXPECT_EQ(image.Mesh().vertices[2].uv0, (Vector2{1, 0.5f}));
}

}  // namespace
}  // namespace engine::ui
