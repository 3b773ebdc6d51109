// The scripted session's end state: the item configs, the home scene and the expedition.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include <boost/json/serialize.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/shared_logic_base.h"

namespace tamrows::client::localhost_testing {

void CheckItemConfigs() {
    const auto wood = korv::SharedLogicBase::Instance()->configs.GetGameItem(static_cast<korv::ItemId>(4097));
    EXPECT_NE(std::dynamic_pointer_cast<configs::ItemData>(wood), nullptr);
}

void CheckScenes(const korv::ProfileData& stored, const StepBlocks& blocks) {
    // The home scene: the bush and both rocks are gone, the bush's cell is open, and the weeds stand
    // again, after the speed-up and after the wait that moved the test account's clock past their
    // return.
    modules::Scenes scenes;
    korv::Serialization::Deserialize(*stored["Scenes"], scenes);
    const auto* home = scenes.FindProgress(configs::GameData::Get<configs::HomeSceneData>(static_cast<korv::ItemId>(12293)).get());
    ASSERT_NE(home, nullptr);
    for (const std::int32_t id : {1, 3, 4, 6}) EXPECT_TRUE(home->cleared[SceneId{id}]) << id;
    EXPECT_FALSE(home->cleared[SceneId{2}]);
    EXPECT_TRUE(home->groups[CloudId{1}]);
    EXPECT_GE(StatusOfBlock(blocks.back()).at("timeDiff").to_number<std::int64_t>(), 3600);

    // The expedition: its reeds cleared by their events, the rest completed, its shut-down timer
    // waited out (the clock moved again) and the trip closed as completed, with no record left.
    modules::Expedition expedition;
    korv::Serialization::Deserialize(*stored["Expedition"], expedition);
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(static_cast<korv::ItemId>(12296));
    // A node's file id keys its completed bit and its record: two nodes of one trip never share one.
    std::set<std::int32_t> fileIds;
    for (const auto& node : trip->elements) {
        if (!node) continue;
        const auto id = static_cast<std::int32_t>(node->fileId);
        EXPECT_TRUE(fileIds.insert(id).second) << "file id " << id;
    }
    EXPECT_EQ(expedition.GetExpeditionProgress(*trip), nullptr);
    EXPECT_FALSE(expedition.completed.GetOrDefault(trip).IsNull());
    // The lagoon's reeds (objects 1 and 2 of its twelve: the cleared bits 06 00, "BgA=") as the trip's close left them;
    // the comeback's login again drops the progress of a scene the player no longer visits.
    const auto closed = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.at("step") == "close the expedition"; });
    ASSERT_NE(closed, blocks.end());
    EXPECT_EQ(closed->at("profile").at("modules").at("Scenes").at("scenes").at("00003007").at("cleared").at("$binary").at("base64"), "BgA=");
    // The shut-down begins after the finish node alone: the trip is completed with its quest (node
    // 8), the quest's two exercises (9, 10) and the dive under the still locked quest (11)
    // untouched, so only nodes 1, 3, 4 and 5 are completed (the bits 3A, "Og==") and the shells'
    // record (node 2) is the only one.
    const auto completing = std::find_if(blocks.begin(), blocks.end(),
                                         [](const auto& block) { return block.at("step") == "complete the expedition"; });
    ASSERT_NE(completing, blocks.end());
    const auto& record = completing->at("profile").at("modules").at("Expedition").at("expeditions").at("00003008");
    EXPECT_EQ(record.at("completed").at("$binary").at("base64"), "Og==");
    const auto& records = record.at("progress").as_object();
    EXPECT_EQ(records.size(), 1u) << boost::json::serialize(records);
    EXPECT_TRUE(records.contains("2"));
    EXPECT_TRUE(record.as_object().contains("closeTimer"));
    // Each of the two reeds dropped a reed bundle (item 4300), which nothing else in the sample drops.
    const auto& items = InventoryOfBlock(blocks.back()).at("items").as_object();
    const auto bundles = std::find_if(items.begin(), items.end(), [](const auto& entry) {
        std::string key(entry.key());
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return key == "000010cc";
    });
    ASSERT_NE(bundles, items.end()) << boost::json::serialize(items);
    EXPECT_EQ(bundles->value(), 2);
    EXPECT_GE(StatusOfBlock(blocks.back()).at("timeDiff").to_number<std::int64_t>(), 2 * 3600);
}

}  // namespace tamrows::client::localhost_testing
