/*
 * Checks how decal groups become vertices, sub-meshes and materials, and how the area's radius
 * treats points. The first test calls Generate on a group directly. The two after it put groups
 * into a DecalArea, run DoValidate and read the outcome from the area's mesh and from the display
 * on the same object, whose materials and property block show which texture each group draws with.
 */
#include "client/visuals/geometry/decal_area.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "engine/render/display.h"
#include "engine/render/texture.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;

// The sprite keeps the address of `texture`, so the texture has to outlive it. At 100 pixels a
// unit a 100 × 50 rectangle measures 1 × 0.5 units.
std::shared_ptr<engine::render::Sprite> WholeSprite(const engine::render::Texture& texture, engine::math::Rect rect) {
    auto sprite = std::make_shared<engine::render::Sprite>();
    sprite->texture = &texture;
    sprite->texelRect = rect;
    sprite->pixelsPerUnit = 100;
    return sprite;
}

// Members initialise from top to bottom, so `stage` must stay above `object`, and `object` above
// the two components added to it.
struct DecalFixture {
    testing::VisualsStage stage;
    engine::core::SceneObject& object = stage.gui.Object("Decals");
    engine::render::MeshDisplay& display = object.Add<engine::render::MeshDisplay>();
    DecalArea& area = object.Add<DecalArea>();
    engine::render::Texture sheet{"sheet", 100, 50};
    engine::render::Texture other{"other", 64, 64};
};

TEST(DecalAreaTest, EachKindPlacesTheSpriteCorners) {
    DecalFixture f;
    struct Case {
        DecalGroup::Kind kind;
        Vector3 position;
        Vector3 tl, br;
    };
    const float half = 0.5f;
    // A position holds x, the value that becomes world z, and an angle. The vertical case at (2,
    // 3, 0) spans x 1.5 … 2.5 at z = 3, its top at 0.5 × 1.1547 ≈ 0.577.
    const Case cases[] = {
        // A whole 100 × 50 texture at 100 px a unit spans x −0.5 … 0.5 and z 0 … 1 when mapped.
        {DecalGroup::Kind::HorizontalMapped, {0, 0, 0}, {-half, 0, 1}, {half, 0, 0}},
        {DecalGroup::Kind::Vertical, {2, 3, 0}, {2 - half, 0.5f * 1.1547f, 3}, {2 + half, 0, 3}},
        // A quarter turn maps local x onto z and local y onto −x.
        {DecalGroup::Kind::HorizontalFlat, {0, 0, std::numbers::pi_v<float> / 2}, {-0.5f, 0, -half}, {0, 0, half}},
    };
    for (const Case& c : cases) {
        DecalGroup group;
        group.sprite = WholeSprite(f.sheet, {0, 0, 100, 50});
        group.kind = c.kind;
        group.positions = {c.position};
        std::vector<Vector3> v(4);
        std::vector<Vector2> uv(4);
        const auto indices = group.Generate(v, uv, 0);
        const int k = static_cast<int>(c.kind);
        EXPECT_NEAR(v[0].x, c.tl.x, 1e-5f) << k;
        EXPECT_NEAR(v[0].y, c.tl.y, 1e-5f) << k;
        EXPECT_NEAR(v[0].z, c.tl.z, 1e-5f) << k;
        EXPECT_NEAR(v[3].x, c.br.x, 1e-5f) << k;
        EXPECT_NEAR(v[3].y, c.br.y, 1e-5f) << k;
        EXPECT_NEAR(v[3].z, c.br.z, 1e-5f) << k;
        // v grows upwards: the top-left vertex 0 has v = 1, the bottom-right vertex 3 has v = 0.
        // The two triangles share the edge between vertices 1 and 2.
        EXPECT_EQ(uv[0], (Vector2{0, 1}));
        EXPECT_EQ(uv[3], (Vector2{1, 0}));
        EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    }
}

TEST(DecalAreaTest, GroupsOfOneTextureShareTheMaterialAndGroupsOfTwoGetCopies) {
    DecalFixture f;
    engine::render::Material material{nullptr, "Decal"};
    f.area.material = &material;
    DecalGroup a, b;
    a.sprite = WholeSprite(f.sheet, {0, 0, 50, 50});
    b.sprite = WholeSprite(f.sheet, {50, 0, 50, 50});
    a.positions = {{0, 0, 0}, {1, 1, 0}};
    b.positions = {{2, 2, 0}};
    f.area.decals = {a, b};
    f.area.DoValidate();
    EXPECT_EQ(f.display.materials, (std::vector<const engine::render::Material*>{&material, &material}));
    engine::render::PropertyBlock block;
    f.display.GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), &f.sheet);
    EXPECT_TRUE(f.area.materialCopies().empty());
    EXPECT_EQ(f.area.mesh()->SubMeshCount(), 2);
    EXPECT_EQ(f.area.mesh()->IndexCount(0), 12u);
    // The second group's indices start after the first group's eight vertices.
    EXPECT_EQ(f.area.mesh()->Indices(1).front(), 8u);

    // With a second texture one property block can no longer serve both groups, so each gets its
    // own copy of the material and the block must be gone.
    f.area.decals[1].sprite = WholeSprite(f.other, {0, 0, 64, 64});
    f.area.DoValidate();
    ASSERT_EQ(f.area.materialCopies().size(), 2u);
    EXPECT_EQ(f.display.materials[0], f.area.materialCopies()[0].get());
    EXPECT_EQ(f.display.materials[0]->GetTexture("_MainTex"), &f.sheet);
    EXPECT_EQ(f.display.materials[1]->GetTexture("_MainTex"), &f.other);
    EXPECT_FALSE(f.display.HasPropertyBlock());
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);  // the shared material is never written
}

// The empty group keeps its sub-mesh, so sub-mesh and material numbers still match the group
// numbers. Its two positions add no vertices; the drawn group's one adds 4 vertices and 6 indices.
TEST(DecalAreaTest, AGroupWithoutASpriteHasNoVerticesAndAnEmptySubMesh) {
    DecalFixture f;
    DecalGroup empty, drawn;
    empty.positions = {{0, 0, 0}, {1, 0, 0}};
    drawn.sprite = WholeSprite(f.sheet, {0, 0, 100, 50});
    drawn.positions = {{0, 0, 0}};
    f.area.decals = {empty, drawn};
    f.area.DoValidate();
    EXPECT_EQ(f.area.mesh()->VertexCount(), 4u);
    EXPECT_EQ(f.area.mesh()->IndexCount(0), 0u);
    EXPECT_EQ(f.area.mesh()->IndexCount(1), 6u);
    // A group without a texture leaves the reference to the next one: the sheet is shared.
    EXPECT_TRUE(f.area.materialCopies().empty());
    engine::render::PropertyBlock block;
    f.display.GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), &f.sheet);
    // A texture that differs later makes copies; one without a texture draws white.
    f.area.decals.push_back(empty);
    // Group 0 must take the sheet's sprite before group 1 is given another one. The groups then
    // use the sheet, the other texture and none.
    f.area.decals[0].sprite = f.area.decals[1].sprite;
    f.area.decals[1].sprite = WholeSprite(f.other, {0, 0, 64, 64});
    f.area.DoValidate();
    ASSERT_EQ(f.area.materialCopies().size(), 3u);
    EXPECT_EQ(f.display.materials[2]->GetTexture("_MainTex"), &engine::render::Texture::White());
}

TEST(DecalAreaTest, TheRadiusBoundsASquareWithItsEdges) {
    DecalFixture f;
    struct Case {
        Vector2 point;
        bool inside;
        Vector2 clamped;
    };
    // The default radius is 5 here. A circle would leave out the corner (5, −5), at distance 7.07;
    // the square takes it in.
    const Case cases[] = {
        {{5, -5}, true, {5, -5}},
        {{5.01f, 0}, false, {5, 0}},
        {{0, -7}, false, {0, -5}},
        {{-1, 2}, true, {-1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.area.InRadius(c.point), c.inside) << c.point.x << ", " << c.point.y;
        Vector2 p = c.point;
        f.area.ClampRadius(p);
        EXPECT_EQ(p, c.clamped);
    }
}

}  // namespace
}  // namespace tamrows::client
