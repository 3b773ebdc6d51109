/*
 * Checks how clouds and terrain floors work together: which floor a cloud is tied to, how lookups
 * by position and floor tell clouds apart, and when a labyrinth cloud opens. Floors builds the
 * terrain from inside the build callback that CloudWorld gets through its options, so the terrain
 * exists by the time Activate returns and the clouds are examined.
 */
#include <gtest/gtest.h>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "engine/render/display.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;
using testing::CloudWorld;

// A terrain view under the scene's root with one platform 2 units up, covering ±30 around the
// origin; its wall material is kept by the caller.
struct Floors {
    engine::render::Texture wallTexture{"wall", 200, 4};
    engine::render::Material wall{nullptr, "Wall"};
    TerrainPlatform* platform = nullptr;

    Floors() { wall.SetTexture(RenderSorting::Get().ShaderPropertyMainTex, &wallTexture); }
    void Build(engine::core::ObjectTable& table, engine::core::SceneObject& root, GameScene& scene) {
        engine::core::SceneObject& terrain = table.Create("Terrain", &root);
        engine::core::SceneObject& top = table.Create("Platform", &terrain);
        // The terrain object stays at the origin, so this local y of 2 is also the floor's world
        // height.
        top.localPosition = {0, 2, 0};
        top.Add<engine::render::MeshDisplay>().materials = {&wall};
        platform = &top.Add<TerrainPlatform>();
        platform->control = {{-30, -30}, {-30, 30}, {30, 30}, {30, -30}};
        platform->jag = 0;
        terrain.Add<engine::render::MeshDisplay>();
        // The view is added last because it gathers the components below it when it is made; the
        // platform's material and outline must be in place by then.
        scene.terrain = &terrain.Add<TerrainView>();
    }
};

TEST(CloudFloors, ACloudOverAPlatformsFloorGetsThatFloorAndItsHeight) {
    CloudWorld world;
    Floors floors;
    configs::CloudGrid grid = testing::ConnectedGrid(3, 3);
    // A floor's number is its index in the view's component list. The platform is the sole
    // component here, so it is floor 0; the ground is PlaneId::Main, a different value.
    grid.clouds[4].plane = static_cast<configs::PlaneId>(0);
    grid.clouds[4].h = 2;
    CloudWorld::Options options;
    // The callback captures the world and the floors by reference and fills in floors.platform,
    // which stays null if it never runs; the assertion after Activate catches that.
    options.build = [&](engine::core::SceneObject& root, GameScene& scene) { floors.Build(world.table(), root, scene); };
    SceneClouds& clouds = world.Activate(std::move(grid), options);
    ASSERT_NE(floors.platform, nullptr);
    EXPECT_EQ(world.cloud(4).plane, floors.platform);
    EXPECT_EQ(world.cloud(0).plane, nullptr);
    EXPECT_EQ(clouds.GetHeight(static_cast<configs::PlaneId>(0)), 2);
    EXPECT_EQ(clouds.GetHeight(configs::PlaneId::Main), 0);
    const Vector3 centre = world.cloud(4).worldPosition;
    EXPECT_EQ(clouds.FindGroup(centre, floors.platform), &world.cloud(4));
    // Asked on another floor (the ground), the platform's cloud is none.
    EXPECT_EQ(clouds.FindGroup(centre, nullptr), nullptr);
    // The same the other way round: cloud 0 was left on the ground, so it answers to a null floor
    // and not to the platform.
    EXPECT_EQ(clouds.FindGroup(world.cloud(0).worldPosition, floors.platform), nullptr);
    EXPECT_EQ(clouds.FindGroup(world.cloud(0).worldPosition, nullptr), &world.cloud(0));
}

TEST(CloudFloors, ALabyrinthCloudStaysShutOverAFloor) {
    // The run over the bare ground is the control: it shows that this cloud can open at all, so
    // staying shut in the second run is down to the platform.
    for (const bool terrain : {false, true}) {
        SCOPED_TRACE(terrain ? "over the platform" : "over the ground");
        CloudWorld world;
        Floors floors;
        CloudWorld::Options options;
        if (terrain) {
            options.build = [&](engine::core::SceneObject& root, GameScene& scene) { floors.Build(world.table(), root, scene); };
        }
        world.Activate(testing::ConnectedGrid(3, 3, false, false), options);
        ClientCloud& cloud = world.cloud(4);
        // The camera's ray from high above meets the platform's top: a floor, so not opened.
        EXPECT_EQ(cloud.InitLabyrinth(world.scene->topology()), !terrain);
    }
}

}  // namespace
}  // namespace tamrows::client
