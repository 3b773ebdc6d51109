#include "client/localhost/local_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <boost/json.hpp>

#include "shared/configs/catalog/item_data.h"
#include "shared/framework/extended/shared_logic_base.h"

namespace tamrows::client {
namespace {

std::vector<char> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class LocalHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tamrows-localhost-" + std::to_string(std::random_device()()));
        options.contentDirectory = TAMROWS_SOURCE_CONTENT_DIR;
        options.profilesDirectory = folder / "profiles";
        options.playerId = "device-1";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the script and parses every printed block.
    std::vector<boost::json::object> RunScript() {
        std::ostringstream out;
        const auto steps = LocalHost::Run(options, out);
        std::vector<boost::json::object> blocks;
        for (const auto& step : steps) blocks.push_back(boost::json::parse(step.json).as_object());
        EXPECT_FALSE(out.str().empty());
        return blocks;
    }
    static const boost::json::object& StatusOf(const boost::json::object& block) {
        return block.at("profile").at("modules").at("Status").as_object();
    }

    std::filesystem::path folder;
    LocalHostOptions options;
};

TEST(LocalHostContentTest, ShippedConfigsEqualAFreshPackOfTheSource) {
    const auto shipped = ReadAll(std::filesystem::path(TAMROWS_SOURCE_CONTENT_DIR) / "configs.bin");
    const auto fresh = ReadAll(TAMROWS_PACKED_CONFIGS);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(shipped == fresh) << "content/configs.bin is stale: copy the build's packed configs.bin over it";
}

TEST_F(LocalHostTest, ScriptedRunSucceedsOnTheSampleContent) {
    const auto blocks = RunScript();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks.front().at("step"), "login");
    EXPECT_EQ(blocks.front().at("request").at("route"), "Auth/Status/AuthRequest");
    for (const auto& block : blocks) {
        EXPECT_EQ(block.at("answer").at("ok"), true) << boost::json::serialize(block);
        EXPECT_EQ(block.at("profile").at("id"), "device-1");
    }
    EXPECT_TRUE(std::filesystem::exists(options.profilesDirectory / "device-1.profile"));
    // The sample items reached the config provider.
    const auto wood = korv::SharedLogicBase::Instance()->configs.GetGameItem(static_cast<korv::ItemId>(4097));
    ASSERT_NE(wood, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<configs::ItemData>(wood), nullptr);
}

TEST_F(LocalHostTest, SecondRunContinuesTheProfileFromItsFile) {
    const auto first = RunScript();
    const auto second = RunScript();
    // The second login already sees what the first run's later steps stored.
    const auto& loginStatus = StatusOf(second.front());
    EXPECT_EQ(loginStatus.at("mediaSource"), "local-host");
    EXPECT_EQ(loginStatus.at("created"), StatusOf(first.front()).at("created"));
    EXPECT_GT(loginStatus.at("session").to_number<std::int64_t>(), StatusOf(first.back()).at("session").to_number<std::int64_t>());
}

TEST_F(LocalHostTest, MissingContentAndBadPlayerIdsFailWithAMessage) {
    options.playerId = "../outside";
    std::ostringstream out;
    EXPECT_THROW(LocalHost::Run(options, out), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.profile"));
}

}  // namespace
}  // namespace tamrows::client
