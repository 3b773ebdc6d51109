/*
 * Reads the sample home's scene file into live objects and checks it in two steps: the terrain's
 * fields as loaded, then the draws one camera gets from one frame. The component types are
 * registered before the read, and the objects go into the stage's own table, so the frame drawn
 * afterwards contains them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "client/characters_base/motion/character_animation_services.h"
#include "client/samples/sample_timed_entity.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "client/world/terrain/terrain_patch_behaviour.h"
#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world_object_stand_ins.h"
#include "client/world/world_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/render_assets.h"

namespace tamrows::client {
namespace {

// A path that cannot be opened gives an empty string rather than an error, so the failure shows up
// later, in the checks on what was read.
std::string HomeScene() {
    std::ifstream file(engine::testing::SourceTree() /
                       "content/bundles/world_home/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f10.scene");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(HomeTerrain, TheHomeSceneDrawsItsGroundAndWater) {
    testing::VisualsStage stage;
    engine::content::ContentTypes types;
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    // The Home scene's navigation.
    RegisterCharacterTypes(types);
    // The sample home's stand-in timed fields.
    RegisterSampleWorldTypes(types);
    testing::RegisterHomeWorldObjectStandIns(types);
    const auto read = engine::content::ReadTree(types, HomeScene(), "Home.scene", stage.host.Table());
    ASSERT_TRUE(read.warnings.empty()) << read.warnings[0];
    ASSERT_EQ(read.roots.size(), 1u);
    const GameScene* scene = read.roots[0]->Get<GameScene>();
    ASSERT_NE(scene, nullptr);
    TerrainView* view = scene->terrain.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->splat.size, ValueMap2d(128, 128));
    EXPECT_EQ(view->splat.splatCount, 1);
    EXPECT_TRUE(view->generateMainQuad);
    // The size is asserted because both entries are indexed below. The list runs in reverse child
    // order, so the water is entry 0 and the platform entry 1.
    ASSERT_EQ(view->components.size(), 2u);
    auto* platform = dynamic_cast<TerrainPlatform*>(view->components[1].Get());
    ASSERT_NE(platform, nullptr);
    // A raised platform over the bands 0.1, 0.3, 0.7, 0.9: six rows a column.
    EXPECT_LT(platform->outerHeight, 0);
    EXPECT_EQ(platform->mesh().VertexCount(), 6 * platform->internalPoly.size());
    EXPECT_NE(dynamic_cast<TerrainWaterSurface*>(view->components[0].Get()), nullptr);
    EXPECT_NE(read.roots[0]->FindInChildren<TerrainPatchBehaviour>(), nullptr);
    // The numbers count the material's channels from "_Base" as 0: "Shadow" is 1, "_Grass" 2 and
    // "_Splat0" 3, the last one with a splat count of 1.
    EXPECT_EQ(view->materialTags, (std::vector<std::pair<std::int32_t, std::string>>{{2, "grass"}, {3, "sand"}}));

    // A camera above the ground looking down at it.
    engine::view::Camera& camera = stage.AddCamera("Main", 0);
    camera.Owner().localPosition = {-20, 50, 2};
    camera.Owner().localRotation = engine::math::Quaternion::FromEuler(90, 0, 0);
    camera.orthographicSize = 30;
    stage.Frame();
    const auto draws = stage.DrawsOf("Main");
    // Gives the order of the first draw with that name, so for the ground's two sub-meshes it sees
    // one of them. An object that was not drawn gives 1000, which cannot match the -30 and 0
    // expected below.
    const auto orderOf = [&](const std::string& object) {
        for (const auto& draw : draws) {
            if (draw.object == object) return draw.sortingOrder;
        }
        return 1000;
    };
    // The ground's two sub-meshes, the water and the wall (the scene's paths, decals and fog draw too).
    std::size_t terrainDraws = 0;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test; each match adds 1 to the count.
    for (const auto& draw : draws) terrainDraws += draw.object.rfind("Home/Terrain", 0) == 0;
    EXPECT_EQ(terrainDraws, 4u);
    EXPECT_EQ(orderOf("Home/Terrain"), RenderSorting::OrderBackgroundTerrain);
    EXPECT_EQ(orderOf("Home/Terrain/Water"), -30);
    EXPECT_EQ(orderOf("Home/Terrain/Platform"), 0);
    // Walks all draws instead of using a first match, so both of the ground's sub-meshes have
    // their layer checked.
    for (const auto& draw : draws) {
        if (draw.object == "Home/Terrain" || draw.object == "Home/Terrain/Water") {
            EXPECT_EQ(draw.sortingLayer, "Background") << draw.object;
        }
    }
}

}  // namespace
}  // namespace tamrows::client
