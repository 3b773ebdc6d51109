/*
 * Builds a body from a female body type and checks what GenerateBody leaves in the mesh and
 * texture it is given, and which texture and colour pairs it returns. The fixture owns a BodyWorld
 * set up for drawing and skips its tests where there is no GL. Geometry is compared as sorted
 * positions, because vertex order is not kept, and drawing is judged by the body texture's first
 * texel. The cases go from no modifiers, through a weighted body modifier, to a clothing item
 * whose deltas are suppressed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters_base/body/body_builder_config.h"
#include "client/characters_base/body/tests/support/body_world.h"

namespace tamrows::client {
namespace {

using engine::math::Color32;
using engine::math::Vector3;

// The positions of submesh `subMesh` (optimising reorders the vertices), sorted.
std::vector<Vector3> SubmeshPositions(const engine::render::Mesh& mesh, int subMesh) {
    // A vertex shared by several triangles is indexed several times, so duplicates are dropped;
    // std::unique removes only neighbours and needs the sort first. Vertices split at one position
    // collapse into one entry too.
    std::vector<Vector3> out;
    for (std::uint32_t index : mesh.Indices(subMesh)) out.push_back(mesh.Positions()[index]);
    std::sort(out.begin(), out.end(), [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Keeps duplicates, unlike SubmeshPositions, so an expected list must hold distinct positions to
// match.
std::vector<Vector3> Sorted(std::vector<Vector3> v) {
    std::sort(v.begin(), v.end(), [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    return v;
}

class GenerateBody : public ::testing::Test {
protected:
    void SetUp() override {
        if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    }
    // The body texture's first texel.
    Color32 TexelOf(const engine::render::Texture& texture) { return texture.Colors()[0]; }

    // Must stay declared before female, which is initialised from this world's config and refers
    // to a body type held there.
    testing::BodyWorld world{true};
    const BodyType& female = *world.config->bodyTypesFemale[0];
    MeshPtr mesh;
    TexturePtr texture;
};

TEST_F(GenerateBody, WithNoModifiersTheBodyIsOneSubmeshWithoutBlendShapesDrawnWithTheBodyTexture) {
    // mesh and texture are still null here; the call creates both.
    const std::vector<BodyBuilderTexture> pairs = world.config->GenerateBody(female, {}, mesh, texture, false);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, texture);
    EXPECT_EQ(pairs[0].second, nullptr);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    EXPECT_EQ(mesh->BlendShapeCount(), 0);
    EXPECT_EQ(SubmeshPositions(*mesh, 0), Sorted(female.source->Positions()));
    EXPECT_EQ(texture->name, "body builder texture");
    EXPECT_EQ(texture->Format(), engine::render::TextureFormat::RGB24);
    EXPECT_EQ(TexelOf(*texture), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(female.source->BlendShapeCount(), 1) << "the asset keeps its blend shape";
}

TEST_F(GenerateBody, ABodyModifierAddsItsDeltasAndDrawsItsTextureAtItsWeight) {
    auto shape = std::make_shared<BodyModifier>();
    shape->modifier->offset = 1;
    shape->modifier->vertices = {{0, 0, 2}};
    shape->modifier->texture = testing::SolidTexture("white", 4, 4, {255, 255, 255, 255});
    struct Case {
        float weight;
        float z;
        int grey;
    };
    // One mesh and one texture serve all three rounds, so weight 0 coming after 0.5 also shows
    // that nothing is left from the build before. At 0.5 the delta of 2 moves z by 1, and white
    // over black gives 127.5, hence the tolerance of 2 on the grey.
    for (const Case c : {Case{0.5f, 1, 128}, Case{0, 0, 0}, Case{1, 2, 255}}) {
        BodyParameters parameters;
        parameters.mainBody = world.config->bodyTypesFemale[0];
        parameters.bodyModifiers = {{shape, c.weight}};
        world.config->GenerateBody(female, parameters.GetModifiers(), mesh, texture, false);
        std::vector<Vector3> expected = female.source->Positions();
        // The modifier's offset 1 counts in the source's vertex order, so the move is applied
        // before the sort.
        expected[1].z += c.z;
        EXPECT_EQ(SubmeshPositions(*mesh, 0), Sorted(expected)) << "weight " << c.weight;
        const Color32 texel = TexelOf(*texture);
        EXPECT_NEAR(texel.r, c.grey, 2) << "weight " << c.weight;
    }
}

TEST_F(GenerateBody, ASuppressedClothingDrawsItsTextureAndAddsItsAccessoryButNoDeltas) {
    BodyBuilderClothing coat;
    coat.modifier->offset = 0;
    coat.modifier->vertices = {{0, 0, 3}};
    coat.modifier->texture = testing::SolidTexture("white", 4, 4, {255, 255, 255, 255});
    coat.suppressVertices = ClothingTagSet::FullSuit;
    coat.accessory = std::make_shared<engine::render::Mesh>("coat");
    coat.accessory->SetPositions({{5, 2, 0}, {6, 2, 0}, {5, 2, 1}});
    coat.accessory->SetIndices(0, {0, 1, 2});
    coat.accessoryTexture = testing::SolidTexture("coat", 2, 2, {9, 9, 9, 255});
    coat.colored = true;

    // With a full suit worn the coat's deltas get weight 0, but its texture and accessory stay.
    // The accessory becomes submesh 1 and takes the pair at the same index.
    const std::vector<BodyBuilderTexture> pairs =
        world.config->GenerateBody(female, {coat.GetModifierInstance(ClothingTagSet::FullSuit)}, mesh, texture, false);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].first, coat.accessoryTexture);
    EXPECT_EQ(pairs[1].second, coat.accessoryColor);
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(SubmeshPositions(*mesh, 0), Sorted(female.source->Positions())) << "no deltas on the body";
    EXPECT_NEAR(TexelOf(*texture).r, 255, 2) << "its texture is drawn";
    // Authored around the doll wearing its own +3 on vertex 0, which the body no longer has: the
    // accessory near the top moves back by 3.
    EXPECT_EQ(SubmeshPositions(*mesh, 1), Sorted({{5, 2, -3}, {6, 2, -3}, {5, 2, -2}}));
}

}  // namespace
}  // namespace tamrows::client
