/*
 * Checks a water surface against a small pond whose outline and depth map are set by hand. Pond
 * fills the fields, a test may then change them, and AddView comes before the mesh, the texture or
 * world positions are queried. The last test does without the pond and follows a surface's
 * registration with the audio player.
 */
#include "client/world/terrain/terrain_water_surface.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "client/presentation/main_audio.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/tests/support/terrain_fixture.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using engine::math::Vector3;
using testing::TerrainFixture;

// A surface over (0, 0) … (4, 2) locally, with a depth map of 8 × 4 texels from (1, 0).
TerrainWaterSurface& Pond(TerrainFixture& fixture, Vector3 at = {}) {
    TerrainWaterSurface& water = fixture.AddWater("Water", at);
    water.control = {{0, 0}, {0, 2}, {4, 2}, {4, 0}};
    water.currentSize = ValueMap2d(8, 4);
    // At the four texels per unit that the later checks rely on, the map covers local x 1 to 3 and
    // z 0 to 1, which is less than the outline.
    water.localOffset = {1, 0};
    water.depth.assign(32, 0);
    return water;
}

TEST(TerrainWaterSurface, DepthChannelsReadAndPaint) {
    TerrainFixture fixture;
    TerrainWaterSurface& water = Pond(fixture);
    // Outside the map: no water.
    EXPECT_EQ(water.SampleChannel(-1, 0, 0), 1);
    EXPECT_EQ(water.SampleChannel(8, 0, 1), 0);
    // Channel 0 is the complement of the stored depth: (1 − 0.25) × 255 = 191.25 is stored as 191,
    // and reading it back gives (255 − 191) / 255 = 64 / 255. The 0.9 leaves no mark on the byte.
    water.SetChannel(2, 1, 0, 0.25f, 0.9f);
    EXPECT_EQ(water.depth[2 + 8], 191);
    EXPECT_NEAR(water.SampleChannel(2, 1, 0), 64 / 255.0f, 1e-6f);
    water.SetChannel(3, 1, 1, 2, 0);
    EXPECT_EQ(water.depth[3 + 8], 255);
    // Halves round to even: 0.5 × 255 = 127.5 → 128.
    water.SetChannel(4, 1, 1, 0.5f, 0);
    EXPECT_EQ(water.depth[4 + 8], 128);
    // Depth bytes shorter than the map: the rest is dry and not painted.
    water.depth.resize(4);
    // Texel (2, 1) has index 10, past the four bytes left, so painting must neither write nor grow
    // the array.
    water.SetChannel(2, 1, 1, 1, 0);
    EXPECT_EQ(water.SampleChannel(2, 1, 1), 0);
    EXPECT_EQ(water.depth.size(), 4u);
}

TEST(TerrainWaterSurface, DeepWaterBlocksCloudCellsAndRaysPassThrough) {
    TerrainFixture fixture;
    TerrainWaterSurface& water = Pond(fixture, {10, 0, 0});
    fixture.AddView();
    Vector2 texel{};
    // Local (2, 0.5): texel (4, 2).
    ASSERT_TRUE(water.WorldPosToSplatPos({12, 0, 0.5f}, texel));
    EXPECT_EQ(texel, (Vector2{4, 2}));
    SceneId obstacle = static_cast<SceneId>(7);
    const struct {
        std::uint8_t depth;
        bool blocks;
    } cases[] = {{26, true}, {25, false}};
    // The blocking depth lies between 25 / 255 ≈ 0.098 and 26 / 255 ≈ 0.102.
    for (const auto& c : cases) {
        water.depth[4 + 2 * 8] = c.depth;
        EXPECT_EQ(water.IsPointBlocked({12, 0, 0.5f}, obstacle), c.blocks) << int{c.depth};
    }
    // The out parameter keeps the caller's value even after a blocked result, so it does not name
    // the blocker.
    EXPECT_EQ(obstacle, static_cast<SceneId>(7));
    // Inside the outline but left of the map's corner: never on the map.
    water.depth.assign(32, 255);
    EXPECT_FALSE(water.IsPointBlocked({10.5f, 0, 0.5f}, obstacle));
    // The diagonal crosses full-depth texels, such as (2, 3) at local (1.5, 0.75), yet depth does
    // not block a path.
    EXPECT_FALSE(water.IsPathBlocked({10, 0, 0}, {14, 0, 2}, obstacle));

    float height = 5;
    EXPECT_FALSE(water.GetFloorHeight({12, 1}, height));
    EXPECT_EQ(height, 0);
    Vector3 pos{1, 1, 1};
    EXPECT_EQ(water.Raycast(engine::math::Ray({12, 5, 1}, {0, -1, 0}), pos), TerrainRaycastResult::Miss);
    EXPECT_EQ(pos, Vector3{});
    // The ray meets the plane at world (12, 0, 1), local (2, 1); less localOffset (1, 0) that is
    // (1, 1), so the result is counted from the map's corner.
    EXPECT_EQ(water.GetVirtualPlaneHit(engine::math::Ray({12, 5, 1}, {0, -1, 0})), (Vector2{1, 1}));
    // The plane is met from either side, but only ahead of the ray's origin.
    EXPECT_EQ(water.GetVirtualPlaneHit(engine::math::Ray({12, -5, 1}, {0, 1, 0})), (Vector2{1, 1}));
    // This ray climbs from y = 5, so the plane lies behind it; infinity in both coordinates marks
    // the lack of a hit.
    const Vector2 away = water.GetVirtualPlaneHit(engine::math::Ray({12, 5, 1}, {0, 1, 1}));
    EXPECT_TRUE(std::isinf(away.x) && away.x > 0 && std::isinf(away.y) && away.y > 0);
}

TEST(TerrainWaterSurface, ItsMeshIsTheOutlineInDepthTexels) {
    TerrainFixture fixture;
    TerrainWaterSurface& water = Pond(fixture);
    TerrainView& view = fixture.AddView();
    const engine::render::Mesh& mesh = water.mesh();
    EXPECT_EQ(mesh.Positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 2}, {4, 0, 2}, {4, 0, 0}}));
    // Corner (4, 2) maps to ((4 − 1) × 4, 2 × 4) = (12, 8): the unit is texels, not a 0 to 1
    // range, and the value may lie past the 8 × 4 map.
    EXPECT_EQ(mesh.Uv(0)[2], (engine::math::Vector4{12, 8, 0, 0}));
    EXPECT_EQ(mesh.Indices(0).size(), 6u);
    // The water adds nothing to the ground mesh but the quad.
    EXPECT_EQ(view.mesh()->Indices(0).size(), 6u);
    ASSERT_NE(water.texture(), nullptr);
    EXPECT_EQ(water.texture()->Format(), engine::render::TextureFormat::R8);
    EXPECT_EQ(water.texture()->Width(), 8);
    engine::render::PropertyBlock block;
    water.Get<engine::render::MeshDisplay>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(RenderSorting::Get().ShaderPropertyMainTex), water.texture());
    EXPECT_EQ(water.tapPriority(), -1000);
}

TEST(TerrainWaterSurface, BrokenSurfacesDrawNothing) {
    TerrainFixture fixture;
    TerrainWaterSurface& water = Pond(fixture);
    water.control[1].x = std::numeric_limits<float>::quiet_NaN();
    // Two faults at once, a corner that is not a number and a height of 9000 over 32 depth bytes,
    // give a single error that names the object's path.
    water.currentSize._height = 9000;
    fixture.AddView();
    EXPECT_EQ(water.mesh().VertexCount(), 0u);
    EXPECT_EQ(water.texture(), nullptr);
    ASSERT_EQ(fixture.errors.size(), 1u);
    EXPECT_NE(fixture.errors[0].find("Scene/Terrain/Water"), std::string::npos) << fixture.errors[0];
}

TEST(TerrainWaterSurface, ASoundingSurfaceIsHeardWhileItLives) {
    TerrainFixture fixture;
    engine::core::SceneObject& audioObject = fixture.table.Create("Audio");
    WaterAudio& player = audioObject.Add<WaterAudio>();
    audioObject.Add<MainAudio>().waterAudio = &player;
    engine::core::SceneObject& quiet = fixture.table.Create("Quiet", &fixture.viewObject);
    quiet.SetActive(false);
    quiet.Add<TerrainWaterSurface>();
    quiet.SetActive(true);
    EXPECT_TRUE(player.waters().empty());
    engine::core::SceneObject& loud = fixture.table.Create("Loud", &fixture.viewObject);
    loud.localPosition = {3, 1, 0};
    // Inactive until the sound is set, so that the surface already has it when it wakes and
    // registers with the player.
    loud.SetActive(false);
    loud.Add<TerrainWaterSurface>().sound = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
    loud.SetActive(true);
    ASSERT_EQ(player.waters().size(), 1u);
    // The outline in world points.
    EXPECT_EQ(player.waters()[0]->control().front(), (Vector3{2, 1, -1}));
    EXPECT_EQ(player.waters()[0]->randomSoundDelay().max, 9);
    engine::core::DestroyNow(&loud);
    EXPECT_TRUE(player.waters().empty());
}

}  // namespace
}  // namespace tamrows::client
