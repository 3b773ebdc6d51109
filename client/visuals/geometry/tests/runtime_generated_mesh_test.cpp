/*
 * Checks generated geometry from the index helpers up to the components that use it, then the
 * shader values two components hand to their displays. Scenes are built by hand in an object
 * table, and results are read back from the mesh, display, emitter or property block right after
 * activation or a call. Where a component needs its fields set before it starts, its object is
 * switched off while it is added and switched on afterwards.
 */
#include "client/visuals/geometry/runtime_generated_mesh.h"

#include <gtest/gtest.h>

#include "client/visuals/geometry/auto_tile_node.h"
#include "client/visuals/geometry/beam_builder.h"
#include "client/visuals/rendering/material_parameters.h"
#include "engine/core/object_table.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;
using Indices = std::vector<std::int32_t>;

TEST(RuntimeGeneratedMesh, IndexHelpers) {
    Indices star;
    // Centre 0, first rim vertex 1, four rim vertices: the triangle that closes the rim, (0, 4,
    // 1), comes first.
    RuntimeGeneratedMesh::AddStarPolygon(star, 0, 1, 4);
    EXPECT_EQ(star, (Indices{0, 4, 1, 0, 1, 2, 0, 2, 3, 0, 3, 4}));

    // The vertex already present shows that the quad's indices start at the old vertex count, 1,
    // and not at 0.
    std::vector<Vector3> vertices{{9, 9, 9}};
    Indices quad;
    RuntimeGeneratedMesh::AddQuad(vertices, quad, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
    EXPECT_EQ(vertices.size(), 5u);
    EXPECT_EQ(quad, (Indices{1, 2, 3, 3, 2, 4}));

    Indices strip;
    RuntimeGeneratedMesh::AddStripQuad(strip, 0, 1, 5, 6);
    EXPECT_EQ(strip, (Indices{0, 5, 1, 6, 1, 5}));

    // Three lines of two vertices: vertex (i, j) has index 2i + j, so the (3 − 1) × (2 − 1) cells
    // give 12 indices. A single line has no cell and gives none.
    EXPECT_EQ(RuntimeGeneratedMesh::GenerateGridIndices(3, 2), (Indices{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    EXPECT_TRUE(RuntimeGeneratedMesh::GenerateGridIndices(1, 5).empty());
    const int x[] = {1, 2}, y[] = {10, 20, 30};
    // The second axis runs fastest, which is the same vertex order the grid indices assume.
    EXPECT_EQ(RuntimeGeneratedMesh::GenerateGrid<int>(x, y, [](int a, int b) { return a + b; }),
              (std::vector<int>{11, 21, 31, 12, 22, 32}));
}

// A beam object with its end emitter at `end` (local), made after its fields are set.
struct BeamStage {
    // Declared first because members are initialized in order and the references below are made
    // from it.
    engine::core::ObjectTable table;
    engine::core::SceneObject& object = table.Create("Beam");
    engine::core::SceneObject& endObject = table.Create("End", &object);
    engine::particles::ParticleEmitter& end = endObject.Add<engine::particles::ParticleEmitter>();
    BeamBuilder* beam = nullptr;

    explicit BeamStage(Vector3 at) {
        endObject.localPosition = at;
        object.Add<engine::physics::SolidMesh>();
        // While the object is inactive, the builder can be added without building; activation
        // below then sees beamEnd and width already set.
        object.SetActive(false);
        beam = &object.Add<BeamBuilder>();
        beam->beamEnd = &end;
        beam->width = 2;
        object.SetActive(true);
    }
};

TEST(BeamBuilder, AGridOfFourColumnsFacingTheCamera) {
    BeamStage stage({20, 0, 0});
    const engine::render::Mesh& mesh = *stage.beam->mesh();
    // 4 columns of 3 vertices; 3 × 2 cells of 6 indices make the 36.
    ASSERT_EQ(mesh.VertexCount(), 12u);
    EXPECT_EQ(mesh.Indices(0).size(), 36u);
    // Column 1 (the cap's inner end at 5), across ±1 along the side away from the camera.
    const Vector3 side = engine::math::Normalized(engine::math::Cross(Vector3{0, -0.5f, 0.8660254f}, {20, 0, 0}));
    EXPECT_EQ(mesh.Positions()[3], Vector3(5, 0, 0) + side * -1.0f);
    EXPECT_EQ(mesh.Positions()[4], (Vector3{5, 0, 0}));
    EXPECT_EQ(mesh.Positions()[11], Vector3(20, 0, 0) + side);
    // (u, v, w): the inner columns carry w = 1; u repeats every `stretch` units.
    EXPECT_EQ(mesh.Uv(0)[4], (engine::math::Vector4{1, 0.5f, 1, 0}));
    // Vertex 9 opens column 3, at x = 20: u is 4 there and 1 at x = 5, one repeat per 5 units.
    EXPECT_EQ(mesh.Uv(0)[9], (engine::math::Vector4{4, 0, 0, 0}));
    // The particles run along the beam short of its end, at one a unit.
    EXPECT_EQ(stage.end.shape.scale, (Vector3{2, 2, 15}));
    // The shape is local to the end emitter at x = 20. It covers x 0 to 15, whose middle is 7.5,
    // and 7.5 − 20 = −12.5.
    EXPECT_EQ(stage.end.shape.position, (Vector3{-12.5f, 0, 0}));
    // The shape's length is along its z axis, so a quarter turn about y lays it along the beam's
    // x.
    EXPECT_EQ(stage.end.shape.rotation, (Vector3{0, 90, 0}));
    EXPECT_EQ(stage.end.emission.ratePerSecond, 15);
    // Bound to a display it added, on the world-UI layer, and to the solid mesh.
    auto* display = stage.object.Get<engine::render::MeshDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->mesh, &mesh);
    EXPECT_EQ(stage.object.Get<engine::physics::SolidMesh>()->Indices().size(), 36u);
}

TEST(BeamBuilder, ABeamEndingAtItsOriginCollapses) {
    BeamStage stage({});
    // With no length there is no direction to normalize; a NaN in any position would fail this
    // comparison.
    for (const Vector3& p : stage.beam->mesh()->Positions()) EXPECT_EQ(p, Vector3{});
    engine::core::DestroyNow(stage.beam);
    // The display outlives the builder, so it must have let go of the builder's mesh.
    EXPECT_EQ(stage.object.Get<engine::render::MeshDisplay>()->mesh, nullptr);
}

TEST(AutoTileNode, AReleasedNodeSnapsOntoAMatchingJointNearby) {
    struct Case {
        float distance;
        Vector3 expected;
    };
    // The neighbour at (0, 0.05, 0) has a RightUp joint at (1, 0, 0); ours is its LeftDown at
    // (−1, 0, 0), so a match places us at (2, 0.05, 0). The distance is taken to the released
    // ground point, the neighbour's height included.
    const Case cases[] = {{0.19f, {2, 0.05f, 0}}, {0.21f, {2.21f, 0, 0}}};
    // With the height of 0.05 counted, the distances are √(0.19² + 0.05²) ≈ 0.197, which snaps,
    // and √(0.21² + 0.05²) ≈ 0.216, which doesn't. The released height of 7 is dropped to 0 first.
    for (const Case& c : cases) {
        engine::core::ObjectTable table;
        engine::core::SceneObject& parent = table.Create("Fence");
        engine::core::SceneObject& other = table.Create("Post", &parent);
        other.localPosition = {0, 0.05f, 0};
        other.Add<AutoTileNode>().points = {{{1, 0, 0}, AutoTileNode::TileType::RightUp}};
        // A node of another category is never joined.
        engine::core::SceneObject& stranger = table.Create("Stranger", &parent);
        // Its joint would place our node at (2.21, 0, 0), only 0.02 from the first release point
        // and so nearer than the real match. Ignoring the category would therefore break the 0.19
        // case.
        auto& strangerNode = stranger.Add<AutoTileNode>();
        strangerNode.category = static_cast<AutoTileNode::TileCategory>(3);
        strangerNode.points = {{{1.21f, 0, 0}, AutoTileNode::TileType::RightUp}};
        engine::core::SceneObject& mine = table.Create("Mine", &parent);
        auto& node = mine.Add<AutoTileNode>();
        node.points = {{{-1, 0, 0}, AutoTileNode::TileType::LeftDown}};
        node.SetPosition({2 + c.distance, 7, 0}, nullptr);
        EXPECT_EQ(mine.Position(), c.expected) << c.distance;
    }
    engine::core::ObjectTable table;
    engine::core::SceneObject& lonely = table.Create("Lonely");
    lonely.localPosition = {1, 1, 1};
    // Without a parent there are no siblings to join, and the node stays where it was instead of
    // moving to the ground point.
    lonely.Add<AutoTileNode>().SetPosition({5, 5, 5}, nullptr);
    EXPECT_EQ(lonely.Position(), (Vector3{1, 1, 1}));
}

TEST(MaterialParameters, WaveLitSpritesAndSwayingMeshes) {
    engine::core::ObjectTable table;
    engine::core::SceneObject& sprite = table.Create("Sprite");
    auto& display = sprite.Add<engine::render::SpriteDisplay>();
    auto& points = sprite.Add<UVPointData>();
    engine::render::PropertyBlock block;
    display.GetPropertyBlock(block);
    EXPECT_EQ(block.GetVector(UVPointDataProperties::Get().PointDark2),
              (engine::math::Vector4{0.5f, 0.45f, 0, 0}));
    EXPECT_EQ(block.GetFloat(UVPointDataProperties::Get().WaveSpeed), 0.5f);
    // A value that isn't set by default is left out of the block altogether, not written as zero.
    EXPECT_FALSE(block.Has(UVPointDataProperties::Get().NoiseStrength));
    EXPECT_EQ(points.SpriteRenderer(), &display);
    // The display has no sprite, so there is no texture to return.
    EXPECT_EQ(points.GetTextureFromSprite(), nullptr);

    engine::core::SceneObject& mesh = table.Create("Mesh");
    auto& meshDisplay = mesh.Add<engine::render::MeshDisplay>();
    // Switched off so that invertEffect is set before activation passes the values on; the flag
    // arrives as the float 1.
    mesh.SetActive(false);
    mesh.Add<PseudoVertexMoveParameters>().invertEffect = true;
    mesh.SetActive(true);
    meshDisplay.GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_InvertEffects"), 1);
    EXPECT_EQ(block.GetFloat("_strength"), 0.3f);
    EXPECT_EQ(block.GetFloat("_frequency"), 0.5f);
}

}  // namespace
}  // namespace tamrows::client
