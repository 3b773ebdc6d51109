/*
 * Checks of two authored sample scenes as the game would read them. Each test builds its own
 * stage, reads a scene file from the source tree into live objects through one shared reader, and
 * then searches the resulting tree for the components under test. A null check that ends the test
 * stands before the dereferences of found components, while the value checks let the test
 * continue. The expected counts and names come from the scene files, so editing those files can
 * fail these tests.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "client/characters_base/motion/character_animation_services.h"
#include "client/presentation/main_audio.h"
#include "client/samples/sample_timed_entity.h"
#include "client/visuals/geometry/decal_area.h"
#include "client/visuals/geometry/effect_mesh_on_curve.h"
#include "client/visuals/geometry/procedural_path.h"
#include "client/visuals/rendering/tests/support/visuals_stage.h"
#include "client/world/scenery/weather_zone.h"
#include "client/world/game_scene.h"
#include "client/world/world_types.h"
#include "client/world/tests/support/world_object_stand_ins.h"
#include "client/world_objects/world_object_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/render_assets.h"

namespace tamrows::client {
namespace {

// The path is built as content/bundles/<bundle>/<guid>.scene. A file that can't be opened gives an
// empty string rather than an error here, so the failure shows up later, in the reading step or in
// the caller's null check.
std::string SceneFile(const char* bundle, const char* guid) {
    std::ifstream file(engine::testing::SourceTree() / "content/bundles" / bundle /
                       (std::string(guid) + ".scene"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Registers the component types of several libraries in one table before reading, because the
// reader is handed that table to resolve what the scene contains. The result is the first root
// object, or null when the file yields none, so callers must test it before use.
engine::core::SceneObject* Read(testing::VisualsStage& stage, const char* bundle, const char* guid) {
    engine::content::ContentTypes types;
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    // The Home scene's navigation.
    RegisterCharacterTypes(types);
    RegisterWorldObjectTypes(types);
    // The home's character attractors, of a library above these tests.
    testing::RegisterHomeCharacterStandIns(types);
    // The lagoon's expedition hearth, of a library above these tests.
    testing::RegisterLagoonExpeditionStandIns(types);
    // The clip players of the home's plane.
    RegisterPresentationTypes(types);
    // The sample home's stand-in timed fields.
    RegisterSampleWorldTypes(types);
    const auto read = engine::content::ReadTree(types, SceneFile(bundle, guid), guid, stage.host.Table());
    // The message after the check is evaluated only on failure, that is when at least one warning
    // exists, so index 0 is then valid.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings[0];
    return read.roots.empty() ? nullptr : read.roots[0];
}

TEST(SampleScenery, HomeAuthorsAPathDecalsAFogSkirtAndItsPreset) {
    testing::VisualsStage stage;
    engine::core::SceneObject* home = Read(stage, "world_home", "8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f10");
    ASSERT_NE(home, nullptr);
    const GameScene* scene = home->Get<GameScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->preset, nullptr);
    EXPECT_EQ(scene->preset->assetName, "Home");
    EXPECT_TRUE(scene->preset->music.IsSet());
    EXPECT_TRUE(scene->preset->ambient.IsSet());
    const auto* path = home->FindInChildren<ProceduralPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->nodes.size(), 2u);
    ASSERT_EQ(path->connections.size(), 1u);
    ASSERT_NE(path->mesh(), nullptr);
    EXPECT_GT(path->mesh()->IndexCount(0), 0u);
    EXPECT_GT(path->mesh()->IndexCount(1), 0u);
    const auto* decals = home->FindInChildren<DecalArea>();
    ASSERT_NE(decals, nullptr);
    // Stops the test on a wrong count, because the lines below index entries 0 and 1.
    ASSERT_EQ(decals->decals.size(), 2u);
    EXPECT_EQ(decals->decals[1].kind, DecalGroup::Kind::HorizontalFlat);
    EXPECT_FALSE(decals->decals[0].spriteAsset.guid.empty());
    const auto* fog = home->FindInChildren<EffectFogCreator>();
    ASSERT_NE(fog, nullptr);
    EXPECT_GT(fog->points.size(), 2u);
    // The mesh has two vertices for each authored point, so 3 points would need 6 vertices.
    EXPECT_EQ(fog->mesh()->VertexCount(), 2 * fog->points.size());
}

TEST(SampleScenery, LagoonAuthorsAWeatherZoneWithASecondPreset) {
    testing::VisualsStage stage;
    engine::core::SceneObject* lagoon = Read(stage, "world_lagoon", "8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f11");
    ASSERT_NE(lagoon, nullptr);
    const auto* zone = lagoon->FindInChildren<WeatherZone>();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->weather, nullptr);
    EXPECT_EQ(zone->weather->assetName, "Lagoon mist");
    EXPECT_EQ(zone->weather->particleSpawnMode, configs::ScenePreset::SpawnMode::TopEdge);
    // One probe on each side of the zone's border: a zone covering everything or nothing would
    // fail one of the two.
    EXPECT_TRUE(zone->CheckInside({-20, 0}));
    EXPECT_FALSE(zone->CheckInside({0, 0}));
}

}  // namespace
}  // namespace tamrows::client
