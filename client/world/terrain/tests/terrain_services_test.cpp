/*
 * Checks the ways other code reaches the terrain: the game scene's plane ray cast, and the
 * functions InstallTerrainServices puts into a PresentationServices. Installing comes before the
 * calls, and resetting leaves a function that can still be called.
 */
#include "client/world/terrain/terrain_services.h"

#include <gtest/gtest.h>

#include "client/world/terrain/tests/support/terrain_fixture.h"
#include "client/world/game_scene.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;
using testing::TerrainFixture;

TEST(GameScene, RaycastPlaneMeetsTheTerrain) {
    TerrainFixture fixture;
    GameScene& scene = fixture.root.Add<GameScene>();
    TerrainComponent* floor = nullptr;
    Vector3 position{};
    // No terrain: the ground plane.
    EXPECT_TRUE(scene.RaycastPlane(engine::math::Ray({1, 10, 2}, {0, -1, 0}), position, floor));
    EXPECT_EQ(position, (Vector3{1, 0, 2}));
    // Added after the first cast, which needs a scene without terrain. The outline is set before
    // AddView builds from it.
    TerrainPlatform& platform = fixture.AddPlatform("Platform", {0, 1.5f, 0}, &fixture.Wall());
    platform.control = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    platform.jag = 0;
    scene.terrain = &fixture.AddView();
    EXPECT_TRUE(scene.RaycastPlane(engine::math::Ray({0.25f, 10, 0.5f}, {0, -1, 0}), position, floor));
    EXPECT_EQ(floor, &platform);
    // The downward ray keeps its x and z and stops at the platform's top, y = 1.5, instead of the
    // ground.
    EXPECT_EQ(position, (Vector3{0.25f, 1.5f, 0.5f}));
}

TEST(TerrainServices, FootstepsFindTheSceneTerrainAndWaterSoundsClampIntoOutlines) {
    TerrainFixture fixture;
    GameScene& scene = fixture.root.Add<GameScene>();
    TerrainView& view = fixture.AddView();
    scene.terrain = &view;
    engine::core::SceneObject& walker = fixture.table.Create("Walker", &fixture.root);
    // Created without a parent, so unlike the walker it has no game scene above it and gets no
    // terrain.
    engine::core::SceneObject& stranger = fixture.table.Create("Stranger");
    PresentationServices services;
    InstallTerrainServices(services);
    EXPECT_EQ(services.sceneTerrain(walker), &view);
    EXPECT_EQ(services.sceneTerrain(stranger), nullptr);
    const std::vector<Vector3> outline{{0, 2, 0}, {0, 2, 4}, {4, 2, 4}, {4, 2, 0}};
    // The height comes from the outline: a point inside keeps x and z while y goes from 9 to 2.
    // The next point, outside, is also pulled to the nearest edge, x from 6 to 4. An empty outline
    // returns the point unchanged.
    EXPECT_EQ(services.clampToPolygon(outline, {1, 9, 1}), (Vector3{1, 2, 1}));
    EXPECT_EQ(services.clampToPolygon(outline, {6, 0, 1}), (Vector3{4, 2, 1}));
    EXPECT_EQ(services.clampToPolygon({}, {6, 0, 1}), (Vector3{6, 0, 1}));
    ResetTerrainServices(services);
    EXPECT_EQ(services.sceneTerrain(walker), nullptr);
}

}  // namespace
}  // namespace tamrows::client
