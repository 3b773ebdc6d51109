#include "client/localhost/local_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <boost/json.hpp>

#include "client/network/contract/profile_files.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/framework/extended/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/economy/inventory.h"

namespace tamrows::client {
namespace {

std::vector<char> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

class LocalHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tamrows-localhost-" + std::to_string(std::random_device()()));
        options.contentDirectory = TAMROWS_LOCAL_CONTENT_DIR;
        options.profilesDirectory = folder / "profiles";
        options.playerId = "device-1";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the script and parses every printed step block; the run's counts stay in `last`.
    std::vector<boost::json::object> RunScript() {
        std::ostringstream out;
        last = LocalHost::Run(options, out);
        std::vector<boost::json::object> blocks;
        for (const auto& step : last.steps) blocks.push_back(boost::json::parse(step.json).as_object());
        EXPECT_FALSE(out.str().empty());
        return blocks;
    }
    // The support log of the player's persistent folder ("log.log", or "log_prev.log").
    std::string Log(const char* name = "log.log") const { return ReadText(options.PersistentDirectory() / name); }
    static const boost::json::object& StatusOf(const boost::json::object& block) {
        return block.at("profile").at("modules").at("Status").as_object();
    }
    static const boost::json::object& InventoryOf(const boost::json::object& block) {
        return block.at("profile").at("modules").at("Inventory").as_object();
    }

    std::filesystem::path folder;
    LocalHostOptions options;
    LocalHostRun last;
};

TEST(LocalHostContentTest, ShippedConfigsEqualAFreshPackOfTheSource) {
    const auto shipped = ReadAll(std::filesystem::path(TAMROWS_SOURCE_CONTENT_DIR) / "configs.bin");
    const auto fresh = ReadAll(TAMROWS_PACKED_CONFIGS);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(shipped == fresh) << "content/configs.bin is stale: copy the build's packed configs.bin over it";
}

TEST_F(LocalHostTest, ScriptedRunSucceedsOnTheSampleContent) {
    const auto blocks = RunScript();
    ASSERT_EQ(blocks.size(), 17u);
    EXPECT_EQ(blocks.front().at("step"), "login");
    EXPECT_EQ(blocks.front().at("request").at("route"), "Auth/Status/AuthRequest");
    for (const auto& block : blocks) {
        ASSERT_FALSE(block.contains("skipped")) << block.at("step");
        EXPECT_EQ(block.at("answer").at("ok"), true) << boost::json::serialize(block);
        EXPECT_EQ(block.at("profile").at("id"), "device-1");
    }
    EXPECT_TRUE(std::filesystem::exists(options.profilesDirectory / "device-1.profile"));
    // The award (20 cash, 250 money, 15 experience), the purchase of 4 wood for 6 cash, the two
    // reeds of the expedition (3 money each) and the level up (10 experience; 5 cash and 100 money
    // awarded) all reached the profile.
    const auto& inventory = InventoryOf(blocks.back());
    EXPECT_EQ(inventory.at("level"), 2);
    EXPECT_EQ(inventory.at("experience"), 5);
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 19);
    EXPECT_EQ(inventory.at("currency").at(1).at("count"), 356);
    // The reeds' events completed the clearing node; the completed expedition waits for its timer.
    const auto& expedition = blocks.back().at("profile").at("modules").at("Expedition").at("expeditions").at("00003003");
    EXPECT_NE(expedition.at("closeTimer").to_number<std::int64_t>(), 0);
    EXPECT_EQ(inventory.at("items").at("00001001"), 4);
    const auto wood = korv::SharedLogicBase::Instance()->configs.GetGameItem(static_cast<korv::ItemId>(4097));
    EXPECT_NE(std::dynamic_pointer_cast<configs::ItemData>(wood), nullptr);

    // Through the kernel: every scripted request after the login ran locally first and was
    // confirmed once, and the client ends equal to the server's stored profile.
    // The clock's cheat is the one request that does not run locally first.
    EXPECT_EQ(last.requests, 16);
    EXPECT_EQ(last.localRuns, 15);
    EXPECT_EQ(last.confirmations, 15);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_EQ(last.sessions, 1);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    for (const char* line : {"Starting new connection", "Starting request loop", "Request loop activated"})
        EXPECT_EQ(Count(log, line), 1u) << line;
    EXPECT_EQ(Count(log, "Confirmation response "), 15u);
    EXPECT_EQ(Count(log, "Possible desync"), 0u);
    EXPECT_TRUE(std::filesystem::exists(options.PersistentDirectory() / "localStorage"));
}

TEST_F(LocalHostTest, SecondRunContinuesTheProfileFromItsFile) {
    const auto first = RunScript();
    const std::string firstLog = Log();
    const auto second = RunScript();
    EXPECT_EQ(Log("log_prev.log"), firstLog);
    EXPECT_TRUE(last.differingModules.empty());
    EXPECT_EQ(last.desyncs, 0);
    // The second login already sees everything the first run stored.
    EXPECT_EQ(InventoryOf(second.front()), InventoryOf(first.back()));
    const auto& loginStatus = StatusOf(second.front());
    EXPECT_EQ(loginStatus.at("mediaSource"), "local-host");
    EXPECT_EQ(loginStatus.at("created"), StatusOf(first.front()).at("created"));
    EXPECT_GT(loginStatus.at("session").to_number<std::int64_t>(), StatusOf(first.back()).at("session").to_number<std::int64_t>());
    // What may happen once is not asked again; the purchase goes on from the stored balance.
    const auto step = [&](const char* name) {
        for (const auto& block : second)
            if (block.at("step") == name) return block;
        ADD_FAILURE() << name;
        return boost::json::object();
    };
    EXPECT_TRUE(step("collect the log-in award").contains("skipped"));
    EXPECT_TRUE(step("level up").contains("skipped"));
    const auto buy = step("buy wood");
    const auto& inventory = InventoryOf(buy);
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 13);
    EXPECT_EQ(inventory.at("items").at("00001001"), 8);
}

// A test hook adds cash during the level up's local run: the server's patch of the same module
// differs, the run reports the desync, and the held-back patch makes the client equal again.
TEST_F(LocalHostTest, LocalRunThatDiffersFromTheServerIsReportedAndCorrected) {
    options.duringLocalRun = [](const korv::RequestBase<void>& request) {
        if (dynamic_cast<const Inventory::LevelUpRequest*>(&request)) Inventory::Instance().CurrencyOf(configs::CurrencyType::Cash).count += 7;
    };
    const auto blocks = RunScript();
    EXPECT_EQ(last.localRuns, 15);
    EXPECT_EQ(last.desyncs, 1);
    EXPECT_EQ(last.confirmations, 14);
    EXPECT_EQ(last.desyncLocations, std::vector<std::string>{"data"});
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Possible desync while async executing LevelUpRequest"), 1u);
    EXPECT_EQ(Count(log, "Confirmation response "), 15u);
    // The level up's own block shows the local result, 7 cash too many; the stored profile has 19.
    ASSERT_EQ(blocks.back().at("step"), "level up");
    EXPECT_EQ(InventoryOf(blocks.back()).at("currency").at(0).at("count"), 26);
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(korv::Serialization::Deserialize<Inventory>(*(*stored)["Inventory"]).cash(), 19);
}

// A dropped link in mid-script reconnects silently on a new session and ends where an undisturbed
// run ends.
TEST_F(LocalHostTest, DroppedLinkReconnectsSilentlyAndEndsLikeAnUndisturbedRun) {
    options.playerId = "steady";
    const auto steady = RunScript();
    options.playerId = "dropped";
    options.dropAfterStep = "turn the music off";
    const auto dropped = RunScript();
    EXPECT_EQ(last.sessions, 2);
    EXPECT_EQ(Count(Log(), "Silent reconnect successfull"), 1u);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    ASSERT_EQ(dropped.size(), steady.size());
    for (const char* field : {"level", "experience", "currency", "items"})
        EXPECT_EQ(InventoryOf(dropped.back()).at(field), InventoryOf(steady.back()).at(field)) << field;
    EXPECT_EQ(dropped.back().at("profile").at("modules").at("ProfileExtra"),
              steady.back().at("profile").at("modules").at("ProfileExtra"));
}

// A run that cannot finish in its frames names what it waited on and leaves the stored profile as
// the last answered request left it.
TEST_F(LocalHostTest, FrameLimitFailsNamingTheStepAndKeepsTheProfile) {
    RunScript();
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    const auto before = files.Load(options.playerId);
    options.frameLimit = 0;
    std::ostringstream out;
    try {
        LocalHost::Run(options, out);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "[LocalHost] The run did not finish within 0 frames; it waited on the start-up");
    }
    const auto after = files.Load(options.playerId);
    ASSERT_NE(after, nullptr);
    // The login may have been answered meanwhile; no scripted request was.
    for (const char* module : {"Inventory", "ProfileExtra"}) EXPECT_EQ(*(*after)[module], *(*before)[module]) << module;
}

TEST_F(LocalHostTest, UnsafePlayerIdIsRefusedBeforeAnyFileIsWritten) {
    for (const char* id : {"../outside", "", "a/b"}) {
        options.playerId = id;
        std::ostringstream out;
        EXPECT_THROW(LocalHost::Run(options, out), std::runtime_error) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.profile"));
    EXPECT_FALSE(std::filesystem::exists(options.profilesDirectory));
}

// The program itself: JSON alone on standard output, a clear message and a failing exit code.
TEST_F(LocalHostTest, ProgramPrintsOnlyJsonAndFailsClearlyWithoutContent) {
    const std::string base = std::string(TAMROWS_LOCAL_PATH) + " --player device-2 --profiles " +
                             (folder / "profiles").string();
    const auto outFile = folder / "out.txt", errFile = folder / "err.txt";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(std::system((base + " --content " + TAMROWS_LOCAL_CONTENT_DIR + " >" + outFile.string() + " 2>" +
                           errFile.string()).c_str()), 0);
    const auto out = ReadAll(outFile);
    const std::string text(out.begin(), out.end());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.find("[Log]"), std::string::npos);

    const int failed = std::system((base + " --content " + (folder / "none").string() + " >" + outFile.string() + " 2>" +
                                    errFile.string()).c_str());
    EXPECT_NE(failed, 0);
    const auto err = ReadAll(errFile);
    EXPECT_NE(std::string(err.begin(), err.end()).find("[LocalHost] No configs.bin in the content folder"), std::string::npos);
}

}  // namespace
}  // namespace tamrows::client
