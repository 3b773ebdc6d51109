// The screen headers first: later headers open a client detail namespace that hides theirs.
#include "client/characters_base/motion/character_animation_services.h"
#include "client/samples/sample_screens.h"
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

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
#include "client/world/tests/support/world_object_stand_ins.h"
#include "client/world_objects/world_object_types.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/widgets/widget_types.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/tooltips/inline_tooltip.h"

namespace tamrows::client {
namespace {

// The home scene config's cloud grid as content/configs.json holds it.
struct HomeCloudGrid {
    int offsetX = 0, offsetY = 0, countX = 0, countY = 0;
    std::vector<int> initialGroups;
};

HomeCloudGrid ReadHomeCloudGrid(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const boost::json::value configs = boost::json::parse(text.str());
    HomeCloudGrid grid;
    const auto find = [&](const boost::json::value& v, auto& self) -> void {
        if (v.is_array()) {
            for (const boost::json::value& item : v.as_array()) self(item, self);
            return;
        }
        if (!v.is_object()) return;
        const boost::json::object& o = v.as_object();
        const boost::json::value* name = o.if_contains("assetName");
        const boost::json::value* clouds = o.if_contains("fixedClouds");
        if (name != nullptr && name->is_string() && name->as_string() == "Home" && clouds != nullptr) {
            const boost::json::object& c = clouds->as_object();
            const auto number = [&](const char* key) { return c.contains(key) ? static_cast<int>(c.at(key).to_number<double>()) : 0; };
            grid.offsetX = number("offsetX");
            grid.offsetY = number("offsetY");
            grid.countX = number("countX");
            grid.countY = number("countY");
            for (const boost::json::value& g : c.at("initialGroups").as_array()) grid.initialGroups.push_back(static_cast<int>(g.to_number<double>()));
            return;
        }
        for (const auto& member : o) self(member.value(), self);
    };
    find(configs, find);
    return grid;
}

// The fame widget's tooltip under the main screen, of the retention library above these tests:
// the fields its boot scene entry sets.
class FameTooltipStandIn final : public InlineTooltip {
public:
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<engine::ui::UiRect> target;
    ItemStackList rewards, nextLevelRewards;
    engine::core::ObjectRef<engine::core::SceneObject> curLevelGroup, nextLevelGroup;
    BOOST_DESCRIBE_CLASS(FameTooltipStandIn, (InlineTooltip), (description, target, rewards, nextLevelRewards, curLevelGroup, nextLevelGroup),
                         (), ())
};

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
    // The home's character attractors, of a library above these tests.
    testing::RegisterHomeCharacterStandIns(types);
    // The lagoon's expedition hearth, of a library above these tests.
    testing::RegisterLagoonExpeditionStandIns(types);
    RegisterSceneTypes(types);
    // The boot scene's sound manager and its sources.
    engine::audio::RegisterComponentTypes(types);
    RegisterPresentationTypes(types);
    // The boot scene's main screen and its widgets, of libraries above these tests.
    RegisterGuiWidgetTypes(types);
    RegisterHomeScreenTypes(types);
    // The main screen's roulette button and fame tooltip, of libraries above these tests.
    testing::RegisterBootSceneStandIns(types);
    types.Component<FameTooltipStandIn>("RelationsFameLevelToolTip");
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
            if (home == nullptr) {
                // The lagoon's swamp walks the lagoon's helper, the sample character (item 12500).
                const auto* swamp = scene.roots[0]->FindInChildren<testing::SwampMinigameStandIn>(true);
                ASSERT_NE(swamp, nullptr);
                EXPECT_EQ(swamp->attractCharacterId, 12500);
                continue;
            }
            // A player-object container, the cell grid over a 12 × 10 buildable area (the farm row
            // takes the last two rows) and one room in the start camera's view over a cloud of the
            // home's grid (configs.json) that lies at least three clouds from every group opened at
            // the start: that cloud stays covered, so the room's fog draws, and opening it would
            // fade the fog.
            EXPECT_NE(home->playerObjectsContainer.Get(), nullptr);
            EXPECT_EQ(home->grid.buildableRect.width, 12);
            EXPECT_EQ(home->grid.buildableRect.height, 10);
            const GameSceneRooms* rooms = home->rooms.Get();
            ASSERT_NE(rooms, nullptr);
            ASSERT_EQ(rooms->rooms.size(), 1u);
            const GameSceneRoom* room = rooms->rooms[0].Get();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->clouds.data.size(), static_cast<std::size_t>(room->clouds.size()));
            EXPECT_GT(room->clouds.size(), 0);
            const engine::math::Vector2Int cloud =
                CloudUtils::GetTopology(home->squareCloudTopology).GetClosestCloudPos(room->Owner().Position());
            const HomeCloudGrid grid = ReadHomeCloudGrid(content / "configs.json");
            ASSERT_EQ(grid.countY, 1) << "one row: the distance between clouds is the distance between columns";
            const int column = cloud.x - grid.offsetX;
            EXPECT_EQ(cloud.y, grid.offsetY);
            EXPECT_GE(column, 0);
            EXPECT_LT(column, grid.countX) << "the room lies over a cloud of the grid";
            ASSERT_FALSE(grid.initialGroups.empty());
            for (const int group : grid.initialGroups) EXPECT_GE(std::abs(column - group), 3) << "opened group " << group;
        }
    }
}

}  // namespace
}  // namespace tamrows::client
