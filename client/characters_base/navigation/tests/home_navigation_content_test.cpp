/*
 * Checks the shipped Home scene without running the game: it reads the scene file into objects,
 * takes the navigation from the first root and builds a mesh from the ground asset with that
 * navigation's own bounds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "client/characters_base/motion/character_animation_services.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/nav/nav.h"
#include "engine/render/mesh.h"

namespace tamrows::client {
namespace {

// A file that cannot be opened gives an empty string, not an error here, so a wrong path shows up
// in the parsing or the assertions that follow.
std::string Read(const std::string& file) {
    std::ifstream in(engine::testing::SourceTree() / file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The Home scene's root authors a navigation over the walkable ground of its bundle, inside its
// bounds.
TEST(HomeNavigationContentTest, TheHomeRootBuildsAWalkableMesh) {
    engine::content::ContentTypes types;
    // Must come before ReadTree, which looks up the component types of the scene in this registry.
    RegisterCharacterTypes(types);
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(types, Read("content/bundles/world_home/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f10.scene"),
                                                "Home.scene", table);
    ASSERT_FALSE(read.roots.empty());
    const auto* navigation = read.roots[0]->Get<GameSceneNavigation>();
    ASSERT_NE(navigation, nullptr);
    // The mesh below is read by its path, so this check is what ties that file to the asset the
    // scene refers to.
    EXPECT_EQ(navigation->staticMeshAsset.guid, "8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f50");

    const engine::render::Mesh mesh =
        engine::render::Mesh::FromJson(Read("content/bundles/world_home/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f50.json"), "ground");
    engine::nav::BuildSource ground;
    // The source holds a plain pointer, so the mesh has to stay alive until UpdateSync has
    // returned.
    ground.mesh = &mesh;
    engine::nav::NavData data;
    data.UpdateSync({ground}, GameSceneNavigation::defaultSettings, navigation->bounds);
    EXPECT_GT(data.PolygonCount(), 0);
}

}  // namespace
}  // namespace tamrows::client
