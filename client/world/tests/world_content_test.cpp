// The screen headers first: later headers open a client detail namespace that hides theirs.
#include "client/characters/navigation/game_scene_navigation.h"
#include "client/samples/sample_screens.h"
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/presentation/main_audio.h"
#include "client/scene/scene_types.h"
#include "client/startup/loading_progress_sequence.h"
#include "client/world/world_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/audio/audio_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/render_assets.h"
#include "engine/ui/ui_content_types.h"
#include "client/world/clouds/clouds_view.h"
#include "client/world/game_scene.h"
#include "client/world/clouds/cloud_topology.h"
#include "client/world/game_scene_home.h"
#include "client/world/game_scene_rooms.h"
#include "client/world_objects/world_object_types.h"

namespace tamrows::client {
namespace {

TEST(WorldContent, TheBootSceneAndTheWorldScenesReadWithoutWarnings) {
    const std::filesystem::path content = engine::testing::SourceTree() / "content";
    engine::content::ContentTypes types;
    engine::ui::RegisterComponentTypes(types);
    // The engine's authored skinned display and animation player (the Home scene's character).
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    RegisterWorldTypes(types);
    // The Home scene's navigation.
    RegisterCharacterTypes(types);
    RegisterGuiTypes(types);
    RegisterGuiSampleTypes(types);
    // The lagoon's obstacles and their area.
    RegisterWorldObjectTypes(types);
    RegisterSceneTypes(types);
    // The boot scene's sound manager and its sources.
    engine::audio::RegisterComponentTypes(types);
    RegisterPresentationTypes(types);
    engine::core::ObjectTable table;
    const auto read = [&](const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        auto result = engine::content::ReadTree(types, text.str(), path.filename().string(), table);
        EXPECT_TRUE(result.warnings.empty()) << path << ": " << (result.warnings.empty() ? "" : result.warnings[0]);
        return result;
    };
    {
        const auto boot = read(content / "resources/Scenes/Boot.scene");
        const LoadingProgressConfig* progress = nullptr;
        const WorldController* controller = nullptr;
        for (const engine::core::SceneObject* root : boot.roots) {
            if (!progress) progress = root->FindInChildren<LoadingProgressConfig>(true);
            if (!controller) controller = root->FindInChildren<WorldController>(true);
        }
        ASSERT_NE(progress, nullptr);
        std::vector<std::string> markers;
        for (const auto& marker : progress->sceneLoading.markers) markers.push_back(marker.name);
        EXPECT_EQ(markers, (std::vector<std::string>{"start", "unload_scene", "load", "prefetch", "clean", "unload_dependencies", "Finish"}));
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->cameraController.cameraHolder);
        EXPECT_TRUE(controller->cameraController.moveArea);
    }
    for (const char* bundle : {"world_home", "world_lagoon"}) {
        for (const auto& entry : std::filesystem::directory_iterator(content / "bundles" / bundle)) {
            // The scene's bundle also holds its pictures.
            if (entry.path().extension() != ".scene") continue;
            const auto scene = read(entry.path());
            ASSERT_EQ(scene.roots.size(), 1u);
            const GameScene* root = scene.roots[0]->Get<GameScene>();
            ASSERT_NE(root, nullptr) << bundle;
            EXPECT_EQ(root->viewArea.x, -40);
            EXPECT_EQ(root->viewArea.height, 30);
            EXPECT_EQ(root->zoomRange.max, 10);
            EXPECT_NE(root->attachedSceneData.itemId(), korv::ItemId::None);
            const CloudsView* clouds = scene.roots[0]->FindInChildren<CloudsView>(true);
            ASSERT_NE(clouds, nullptr) << bundle;
            EXPECT_FALSE(clouds->cloudAsset.guid.empty());
            EXPECT_FALSE(clouds->biggerCloudAsset.guid.empty());
            const auto* home = dynamic_cast<const GameSceneHome*>(root);
            EXPECT_EQ(home != nullptr, std::string(bundle) == "world_home") << bundle;
            if (home == nullptr) continue;
            // A player-object container, the cell grid over a 12 × 8 buildable area and one room in
            // the start camera's view at cloud position (-22, -6), six rows above the home's one row
            // of clouds (-26, -12) to (-22, -12): no cloud of the grid holds it, so its fog stays.
            EXPECT_NE(home->playerObjectsContainer.Get(), nullptr);
            EXPECT_EQ(home->grid.buildableRect.width, 12);
            EXPECT_EQ(home->grid.buildableRect.height, 8);
            const GameSceneRooms* rooms = home->rooms.Get();
            ASSERT_NE(rooms, nullptr);
            ASSERT_EQ(rooms->rooms.size(), 1u);
            const GameSceneRoom* room = rooms->rooms[0].Get();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->clouds.data.size(), static_cast<std::size_t>(room->clouds.size()));
            EXPECT_GT(room->clouds.size(), 0);
            EXPECT_EQ(CloudUtils::GetTopology(home->squareCloudTopology).GetClosestCloudPos(room->Owner().Position()),
                      (engine::math::Vector2Int{-22, -6}));
        }
    }
}

}  // namespace
}  // namespace tamrows::client
