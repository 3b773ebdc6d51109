#include "client/world/terrain/terrain_view.h"

#include <gtest/gtest.h>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_mesh_generator.h"
#include "client/world/terrain/terrain_utility.h"
#include "client/world/terrain/tests/support/terrain_fixture.h"

namespace tamrows::client {
namespace {

using engine::math::Color32;
using engine::math::Vector2;
using engine::math::Vector3;
using testing::TerrainFixture;

void Square(TerrainPlatform& platform, float half = 1) {
    platform.control = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
    platform.jag = 0;
}

TEST(TerrainMeshGenerator, EqualPositionsShareOneVertexWithTheFirstWritersColour) {
    TerrainMeshGenerator generator(TerrainView::VeryLargeRect);
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    generator.AddTerrainVertex({0, 0, 0}, red);
    generator.AddTerrainVertex({1, 0, 0}, red);
    generator.AddTerrainVertex({0, 0, 1}, red);
    // A second component meeting the first at two corners, from its own offset.
    generator.offset = {1, 0, 0};
    generator.AddTerrainVertex({-1, 0, 0}, blue);
    generator.AddTerrainVertex({0, 0, 0}, blue);
    generator.AddTerrainVertex({0, 0, 1}, blue);
    // Depth-only triangles share the tops' vertices too (−0 is 0); an index past the vertices is
    // skipped.
    generator.offset = {};
    generator.AddZMesh(std::vector<Vector3>{{-0.0f, 0, 1}, {5, 5, 5}}, std::vector<std::int32_t>{0, 1, 7, 1});
    engine::render::Mesh mesh;
    generator.GenerateTerrainMesh(mesh);
    ASSERT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.Positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {5, 5, 5}}));
    EXPECT_EQ(mesh.Indices(0), (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 3}));
    EXPECT_EQ(mesh.Indices(1), (std::vector<std::uint32_t>{2, 4, 4}));
    EXPECT_EQ(mesh.Colors(), (std::vector<Color32>{red, red, red, blue, Color32{0, 0, 0, 0}}));
}

TEST(TerrainView, TheGroundMeshHoldsTheTopsTheQuadAndTheWalls) {
    TerrainFixture fixture;
    TerrainPlatform& platform = fixture.AddPlatform("Platform", {5, 1, 5}, &fixture.Wall());
    Square(platform);
    TerrainWaterSurface& water = fixture.AddWater("Water", {8, 0, 8});
    TerrainView& view = fixture.AddView();
    ASSERT_EQ(view.components.size(), 2u);
    // Reverse child order: the water, added later, comes first.
    EXPECT_EQ(view.components[0].Get(), &water);
    EXPECT_EQ(static_cast<int>(platform.id), 1);
    EXPECT_EQ(view.GetFloor(1), &platform);
    EXPECT_EQ(view.GetFloor(2), nullptr);
    EXPECT_EQ(view.GetFloor(-1), nullptr);
    EXPECT_EQ(view.GetFloorHeight(1), 1);
    // Past the end of the list: the ground.
    EXPECT_EQ(view.GetFloorHeight(7), 0);
    const engine::render::Mesh& mesh = *view.mesh();
    // The top's triangles and the ground quad (128 × 128 texels: 32 × 32 units).
    EXPECT_EQ(mesh.Indices(0).size(), platform.triangles.size() + 6);
    EXPECT_EQ(mesh.Indices(1).size(), platform.mesh().Indices(0).size());
    EXPECT_EQ(mesh.Positions()[mesh.Indices(0)[platform.triangles.size() + 1]], (Vector3{32, 0, 32}));
    auto* display = view.Get<engine::render::MeshDisplay>();
    EXPECT_EQ(display->mesh, view.mesh());
    EXPECT_EQ(display->sortingOrder, RenderSorting::OrderBackgroundTerrain);
    EXPECT_EQ(water.Get<engine::render::MeshDisplay>()->sortingOrder, RenderSorting::OrderBackgroundWater);
}

// The ground's display keeps its own material for the tops and the quad and draws the walls'
// sub-mesh depth only, with or without an authored material; a wall drawn in the ground's colours
// would put the padded (0, 0, 0, 0) over the platforms' own walls.
TEST(TerrainView, TheWallsSubMeshDrawsDepthOnly) {
    struct Case {
        const char* what;
        bool authored;
    };
    for (const Case c : {Case{"with the ground material", true}, Case{"with none", false}}) {
        TerrainFixture fixture;
        Square(fixture.AddPlatform("Platform", {5, 1, 5}, &fixture.Wall()));
        const engine::render::Material* ground = c.authored ? &fixture.Ground(1) : nullptr;
        TerrainView& view = fixture.AddView(ground);
        const auto* display = view.Get<engine::render::MeshDisplay>();
        ASSERT_EQ(display->materials.size(), 2u) << c.what;
        if (ground != nullptr) {
            EXPECT_EQ(display->materials[0], ground) << c.what;
        }
        EXPECT_EQ(&display->MaterialOf(1), &engine::render::Material::DepthOnly()) << c.what;
        const engine::render::ShaderPass* pass = display->MaterialOf(1).DrawnShader().FindPass("SRPDefaultUnlit");
        ASSERT_NE(pass, nullptr);
        EXPECT_FALSE(pass->writeColor) << c.what;
        EXPECT_FALSE(view.mesh()->Indices(1).empty()) << c.what << ": the walls are there to hide what lies behind them";
    }
}

TEST(TerrainView, RayCastsFindTheFirstComponentThatAnswers) {
    TerrainFixture fixture;
    TerrainPlatform& raised = fixture.AddPlatform("Raised", {0, 1, 0}, &fixture.Wall());
    Square(raised);
    fixture.AddWater("Water", {5, 0, 0});
    TerrainView& view = fixture.AddView();
    TerrainComponent* floor = nullptr;
    Vector3 pos{};
    // Nothing met: the plane y = 0, with no floor; a horizontal ray lands at its origin.
    EXPECT_EQ(view.RaycastInternal(engine::math::Ray({20, 10, 0}, {0, -1, 0}), pos, floor), TerrainRaycastResult::Hit);
    EXPECT_EQ(pos, (Vector3{20, 0, 0}));
    EXPECT_EQ(floor, nullptr);
    EXPECT_EQ(view.RaycastInternal(engine::math::Ray({20, 3, 0}, {1, 0, 0}), pos, floor), TerrainRaycastResult::Hit);
    EXPECT_EQ(pos, (Vector3{20, 3, 0}));
    // Water lets the ray through to the ground.
    EXPECT_TRUE(TerrainUtility::Raycast(&view, engine::math::Ray({5, 10, 0}, {0, -1, 0}), floor, pos));
    EXPECT_EQ(floor, nullptr);
    // The raised wall seen from outside blocks: false, yet the platform and the wall point.
    float xMax = -1e9f;
    for (const Vector2 p : raised.internalPoly) xMax = std::max(xMax, p.x);
    EXPECT_FALSE(TerrainUtility::Raycast(&view, engine::math::Ray({xMax + 0.05f, 10, 0}, {0, -1, 0}), floor, pos));
    EXPECT_EQ(floor, &raised);
    EXPECT_EQ(pos, (Vector3{xMax + 0.05f, 0, 0}));
    EXPECT_TRUE(TerrainUtility::Raycast(&view, engine::math::Ray({0, 10, 0}, {0, -1, 0}), floor, pos));
    EXPECT_EQ(floor, &raised);
    EXPECT_EQ(pos, (Vector3{0, 1, 0}));

    view.generateMainQuad = false;
    EXPECT_EQ(view.RaycastInternal(engine::math::Ray({20, 10, 0}, {0, -1, 0}), pos, floor), TerrainRaycastResult::Miss);
    // Without a view: the fallback plane, always a hit.
    EXPECT_TRUE(TerrainUtility::Raycast(nullptr, engine::math::Ray({3, 4, 5}, {0, -1, 0}), floor, pos));
    EXPECT_EQ(pos, (Vector3{3, 0, 5}));
    EXPECT_EQ(view.GetVirtualPlaneHit(engine::math::Ray({0, 10, 0}, {0, -1, 0})), (Vector2{0, 1}));
}

TEST(TerrainView, FloorsComeInComponentOrder) {
    TerrainFixture fixture;
    TerrainPlatform& lower = fixture.AddPlatform("Lower", {0, 1, 0}, &fixture.Wall());
    Square(lower, 3);
    TerrainPlatform& upper = fixture.AddPlatform("Upper", {0, 2, 0}, &fixture.Wall());
    Square(upper);
    TerrainView& view = fixture.AddView();
    float height = 0;
    // Inside both: the one later among the children comes first.
    EXPECT_EQ(view.FindFloor({0, 0}, height), static_cast<int>(upper.id));
    EXPECT_EQ(height, 2);
    EXPECT_EQ(view.FindFloor({2.5f, 0}, height), static_cast<int>(lower.id));
    EXPECT_EQ(view.FindFloor({9, 0}, height), -1);
    EXPECT_EQ(height, 0);
    std::int32_t index = 5;
    EXPECT_EQ(TerrainUtility::GetFloorHeight(nullptr, {0, 0}, index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(TerrainUtility::GetFloorHeight(&view, {0, 0}, index), 2);
    EXPECT_EQ(TerrainUtility::Height(&upper), 2);
    EXPECT_EQ(TerrainUtility::Height(nullptr), 0);
    EXPECT_EQ(TerrainComponent::ToInt(nullptr), -1);
}

TEST(TerrainView, MaterialTagsAndTheMainMaterialAtAPoint) {
    TerrainFixture fixture;
    // "_Base" untagged, "_Grass" tagged "grass", "_Splat0" without "@", "_Splat1" tagged "sand".
    TerrainView& view = fixture.AddView(&fixture.Ground(2, {"base", "", "ground@grass", "plain", "ground@sand"}));
    EXPECT_EQ(view.materialTags, (std::vector<std::pair<std::int32_t, std::string>>{{2, "grass"}, {4, "sand"}}));
    EmbeddedSplat& splat = view.splat;
    const auto at = [&](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x + y * splat.size.width()); };
    // Texel (4, 4) is the world point (1, 0, 1); texel (8, 4) the point (2, 0, 1).
    splat.channels[1].data[at(4, 4)] = 200;
    splat.channels[5].data[at(8, 4)] = 51;
    TerrainMaterial material = view.GetMainMaterialAtPos({1, 0, 1});
    EXPECT_EQ(material.tag, "grass");
    EXPECT_NEAR(material.strength, 200 / 255.0f, 1e-6f);
    // The sand weighs 0.2 of the 0.8 left over: no tag.
    material = view.GetMainMaterialAtPos({2, 0, 1});
    EXPECT_EQ(material.tag, "");
    EXPECT_NEAR(material.strength, 0.8f, 1e-6f);
}

TEST(TerrainView, FootprintsAreParticlesOfTheStrengthsAlpha) {
    TerrainFixture fixture;
    engine::core::SceneObject& marks = fixture.table.Create("Footprints");
    auto& emitter = marks.Add<engine::particles::ParticleEmitter>();
    emitter.space = engine::particles::SimulationSpace::World;
    TerrainView& view = fixture.AddView(nullptr, [&](TerrainView& v) { v.footprints = &emitter; });
    view.EmitFootprint({1, 0, 2}, engine::math::Quaternion::FromEuler(0, 90, 0), 0.5f);
    view.EmitFootprint({3, 0, 4}, 10.0f, 7);
    ASSERT_EQ(emitter.Count(), 2);
    EXPECT_EQ(emitter.Particles()[0].position, (Vector3{1, 0, 2}));
    EXPECT_NEAR(emitter.Particles()[0].rotation, 90, 1e-3f);
    EXPECT_EQ(emitter.Particles()[0].color, (Color32{255, 255, 255, 128}));
    EXPECT_EQ(emitter.Particles()[1].color.a, 255);
    view.footprints = nullptr;
    view.EmitFootprint({3, 0, 4}, 0, 1);
    EXPECT_EQ(emitter.Count(), 2);
}

}  // namespace
}  // namespace tamrows::client
