// Content read before the configs load names configs by id; the configs' load looks each of them
// up and refuses one that names nothing loaded.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "client/localhost/host_services.h"
#include "client/localhost/stderr_logger.h"
#include "client/world/config_ref.h"
#include "client/world/game_scene.h"
#include "client/world/world_types.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {
namespace {

TEST(ConfigChecks, AReferenceReadBeforeTheConfigsNamingNothingLoadedIsRefusedWhenTheyLoad) {
    ASSERT_EQ(configs::GameData::Provider(), nullptr) << "the configs must load after the scenes are read";
    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    engine::core::ObjectTable table;
    // The sample's lagoon scene config (12295) and an id no config has.
    const auto readScene = [&](const std::string& file, int sceneId) {
        const std::string text = R"({"objects":[{"id":1,"name":"Island","active":false,"components":[{"type":"GameScene","id":2,)"
                                 R"("fields":{"attachedSceneData":)" + std::to_string(sceneId) + "}}]}]}";
        return engine::content::ReadTree(types, text, file, table);
    };
    const auto present = readScene("lagoon.scene", 12295);
    const auto missing = readScene("island.scene", 99999);
    EXPECT_EQ(PendingConfigChecks::Count(), 2u);

    HostServices host(TAMROWS_PACKED_CONFIGS, std::make_shared<StderrLogger>(), std::make_shared<LogTally>());
    host.RegisterClientLibraries();
    korv::ReflectionInitialization::Initialize();
    try {
        host.LoadConfigs();
        ADD_FAILURE() << "the reference to scene 99999 was not refused";
    } catch (const std::runtime_error& error) {
        // Only the missing id is refused: the other reference names a loaded scene config.
        EXPECT_EQ(std::string(error.what()),
                  "[WorldFields] island.scene: Island.GameScene.attachedSceneData: names no loaded SceneData 99999");
    }
    EXPECT_EQ(host.ConfigsFailure(), "[WorldFields] island.scene: Island.GameScene.attachedSceneData: names no loaded SceneData 99999");
    EXPECT_EQ(PendingConfigChecks::Count(), 0u);
    const GameScene* lagoon = present.roots.at(0)->Get<GameScene>();
    ASSERT_NE(lagoon, nullptr);
    ASSERT_NE(lagoon->attachedSceneData.Get(), nullptr);
    EXPECT_EQ(lagoon->attachedSceneData->itemId, static_cast<korv::ItemId>(12295));
}

}  // namespace
}  // namespace tamrows::client
