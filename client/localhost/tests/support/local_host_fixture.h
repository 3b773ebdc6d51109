#pragma once

// What the local host's test files share: a temporary folder for the player's profiles, the run
// of the shipped script with every printed step block parsed, and readers of the run's files.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/localhost/local_host.h"
#include "client/localhost/tests/support/session_checks.h"

namespace tamrows::client::localhost_testing {

inline std::vector<char> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

inline std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// One fixture class for every file of the program's local host tests.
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
    static const boost::json::object& StatusOf(const boost::json::object& block) { return StatusOfBlock(block); }
    static const boost::json::object& InventoryOf(const boost::json::object& block) { return InventoryOfBlock(block); }

    std::filesystem::path folder;
    LocalHostOptions options;
    LocalHostRun last;
};

}  // namespace tamrows::client::localhost_testing
