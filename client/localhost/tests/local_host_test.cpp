// The shipped content and the scripted session on it, step by step.
#include "client/localhost/tests/support/local_host_fixture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "client/features/tutorials/configs/mailbox_scenarios.h"
#include "client/network/contract/profile_files.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"

namespace tamrows::client {
namespace {

using localhost_testing::Count;
using localhost_testing::LocalHostTest;
using localhost_testing::ReadAll;

TEST(LocalHostContentTest, ShippedConfigsEqualAFreshPackOfTheSource) {
    const auto shipped = ReadAll(std::filesystem::path(TAMROWS_SOURCE_CONTENT_DIR) / "configs.bin");
    const auto fresh = ReadAll(TAMROWS_PACKED_CONFIGS);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(shipped == fresh) << "content/configs.bin is stale: copy the build's packed configs.bin over it";
}

// The lagoon's coral (object 5, inside the reef area) waits for the trip's reeds node: its scene
// record names the very node the trip holds, so it opens once the trip's node is done.
TEST(LocalHostContentTest, TheLagoonsCoralWaitsForTheTripsReedsNode) {
    LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
    const auto lagoon = configs::GameData::Get<configs::RegularSceneData>(static_cast<korv::ItemId>(12295));
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(static_cast<korv::ItemId>(12296));
    ASSERT_NE(lagoon, nullptr);
    ASSERT_NE(trip, nullptr);
    const auto extra = std::find_if(lagoon->obstacleExtras.begin(), lagoon->obstacleExtras.end(),
                                    [](const configs::SceneObstacleExtraData& entry) { return entry.id == SceneId{5}; });
    ASSERT_NE(extra, lagoon->obstacleExtras.end());
    ASSERT_NE(extra->prerequisite, nullptr);
    EXPECT_EQ(extra->prerequisite->assetName, "ClearReeds");
    EXPECT_NE(std::find(trip->elements.begin(), trip->elements.end(), extra->prerequisite), trip->elements.end());
}

// The local host reads the trip's tutorial nodes with their scenario classes, no engine linked;
// with no scenario body filed here, each scenario stays inert.
TEST(LocalHostContentTest, TheTripsTutorialNodesHoldTheirScenariosOnTheHome) {
    LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(static_cast<korv::ItemId>(12296));
    ASSERT_NE(trip, nullptr);
    std::map<std::string, std::shared_ptr<configs::ENodeTutorial>> nodes;
    for (const auto& node : trip->elements) {
        if (auto tutorial = std::dynamic_pointer_cast<configs::ENodeTutorial>(node)) nodes[tutorial->assetName] = tutorial;
    }
    ASSERT_TRUE(nodes.contains("PointAtBush") && nodes.contains("MailboxTour"));
    const auto point = std::dynamic_pointer_cast<PointOnObjectTutorial>(nodes["PointAtBush"]->tutorial);
    ASSERT_NE(point, nullptr);
    ASSERT_NE(point->target.scene, nullptr);
    EXPECT_EQ(point->target.scene->assetName, "Home");
    EXPECT_EQ(point->target.id, SceneId{1}) << "the bush";
    const auto mailbox = std::dynamic_pointer_cast<MailBoxTutorial>(nodes["MailboxTour"]->tutorial);
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(mailbox->mailbox.id, SceneId{25});
    ASSERT_NE(nodes["MailboxTour"]->activeQuest, nullptr);
    EXPECT_EQ(nodes["MailboxTour"]->activeQuest->assetName, "LagoonQuest");
    EXPECT_FALSE(point->Check());
    EXPECT_FALSE(mailbox->Check());
}

TEST_F(LocalHostTest, ScriptedRunSucceedsOnTheSampleContent) {
    const auto blocks = RunScript();
    ASSERT_EQ(blocks.size(), 140u);
    EXPECT_EQ(blocks.front().at("step"), "login");
    EXPECT_EQ(blocks.front().at("request").at("route"), "Auth/Status/AuthRequest");
    EXPECT_EQ(StatusOf(blocks.front()).at("cheater"), true) << "the host plays a test account";
    // The login answers the content's three news items and administrator offer (content/global/).
    const auto& transient = blocks.front().at("answer").at("response").at("transientData");
    EXPECT_EQ(transient.at("news").as_array().size(), 3u) << boost::json::serialize(transient);
    EXPECT_EQ(transient.at("offers").as_array().size(), 1u) << boost::json::serialize(transient);
    for (const auto& block : blocks) {
        // A compensation reaches only accounts created before it started: the fresh account has
        // no compensation mail to accept.
        if (block.at("step") == "accept the compensation mail") {
            EXPECT_TRUE(block.contains("skipped"));
            continue;
        }
        ASSERT_FALSE(block.contains("skipped")) << block.at("step");
        EXPECT_EQ(block.at("answer").at("ok"), true) << boost::json::serialize(block);
        EXPECT_EQ(block.at("profile").at("id"), "device-1");
    }
    EXPECT_TRUE(std::filesystem::exists(options.profilesDirectory / "device-1.profile"));
    // The award (20 cash, 250 money, 15 experience), the purchase of 4 wood for 6 cash, the weeds'
    // speed-up for 1 cash, one of the 2 starting dynamites thrown, the expedition's two reeds (3
    // money and a shell each) and its two shells converted at its close (4 money each); the home's
    // production: the fountain (10 money), three path pieces (2 money each), the field's first
    // crop and a second one seeded (2 money) and sped up (1 cash), 2 feed each, the two crafts (5
    // money each; 2 bricks, 3 feed), a brick burnt for 20 money, one feed eaten by the goat for 2
    // experience, the fox's 5 money; the shop: the starter pack (20 cash, 5 wood), 10 cash for 2
    // of the 5 starting web tokens, the lucky draw's package (50 money) and three of its slots (the
    // first three of its four rewards in the order drawn at its opening, 25 money each, so runs
    // agree whatever the order); two orders (2 wood each for 10 money and 45
    // experience) and the three level ups (10, 25 and 60 experience; 5, 10 and 15 cash and 100 money
    // awarded), the clothing set's 5 cash, the invitee's 3 cash, the news gift's 5 cash and the
    // start mail's welcome gift (25 money, 3 cash) all reached the profile; the online bonus's
    // finish paid 2 cash and 3 wood.
    const auto& inventory = InventoryOf(blocks.back());
    EXPECT_EQ(inventory.at("level"), 4);
    EXPECT_EQ(inventory.at("experience"), 24);
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 86);
    EXPECT_EQ(inventory.at("currency").at(2).at("count"), 3) << "web tokens";
    EXPECT_EQ(inventory.at("items").at("00001001"), 8) << "the four bought, the event shop's one and the online bonus's three";
    EXPECT_EQ(inventory.at("items").at("00001003"), 0) << "the plane's paint";
    EXPECT_EQ(inventory.at("items").at("00001006"), 0) << "the skip ticket";
    EXPECT_EQ(inventory.at("items").at("00001004"), 1);
    EXPECT_EQ(inventory.at("items").at("00001002"), 1) << "bricks";
    EXPECT_EQ(inventory.at("items").at("00001005"), 6) << "feed";
    EXPECT_EQ(inventory.at("items").at("00001018"), 4) << "the wagon crates: 12 dropped, 8 delivered";
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckItemConfigs());

    // The stored profile's modules, read as their own types group by group (see session_checks.h).
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckScenes(*stored, blocks));
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckHomeProduction(*stored));
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckShopAndBonuses(*stored, blocks));
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckTimedHomeFeatures(*stored, blocks));
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckProgression(*stored, blocks));
    ASSERT_NO_FATAL_FAILURE(localhost_testing::CheckEventsAndDailyBonuses(*stored, blocks));

    // Through the kernel: every scripted request after the login but the six waits, the six
    // store payments, the nine avatar, invitation and notification requests, the event's
    // leaderboard read, its stop, the order-wagon event's stop and the rating's finish (server
    // only), the three mailbox claims (the configs name no mailbox request for local runs) and the
    // seven comeback and Tamrower requests (the comeback's clock move among them; none named for local runs
    // either) ran locally first and was confirmed once, and the client ends equal to the server's
    // stored profile. The comeback's login again is a second session on the same connection.
    EXPECT_EQ(last.requests, 138);
    EXPECT_EQ(last.localRuns, 102);
    EXPECT_EQ(last.confirmations, 102);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_EQ(last.sessions, 2);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    for (const char* line : {"Starting new connection", "Starting request loop"}) EXPECT_EQ(Count(log, line), 1u) << line;
    EXPECT_EQ(Count(log, "Request loop activated"), 2u);
    EXPECT_EQ(Count(log, "Silent reconnect successfull"), 1u);
    EXPECT_EQ(Count(log, "Confirmation response "), 102u);
    EXPECT_EQ(Count(log, "Possible desync"), 0u);
    EXPECT_TRUE(std::filesystem::exists(options.PersistentDirectory() / "localStorage"));
}

}  // namespace
}  // namespace tamrows::client
