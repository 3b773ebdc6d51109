#include "client/app/client_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/host/test_world.h"

namespace tamrows::client {
namespace {

// A forgotten registration would leave authored components as placeholders in every scene.
TEST(ClientStart, RegistersTheWorldComponentTypes) {
    engine::host::testing::World world;
    const auto first = RegisterClientStart(world.host());
    EXPECT_NE(world.host().Types().FindComponent("PolyBezierCollection"), nullptr);
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

// Every scene of the sample's bundles reads over the types the start-up registers (one entry per
// library) without a component left as a placeholder: a library whose entry misses one of its
// screens or views, or an entry the start-up no longer calls, shows here by file and type.
TEST(ClientStart, EverySampleSceneFindsEachOfItsComponentTypes) {
    engine::host::testing::World world;
    const auto first = RegisterClientStart(world.host());
    const std::filesystem::path bundles = engine::testing::SourceTree() / "content" / "bundles";
    std::vector<std::filesystem::path> scenes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundles)) {
        if (entry.is_regular_file() && entry.path().extension() == ".scene") scenes.push_back(entry.path());
    }
    std::sort(scenes.begin(), scenes.end());
    ASSERT_GT(scenes.size(), 10u);
    std::vector<std::string> placeholders;
    for (const std::filesystem::path& scene : scenes) {
        std::ifstream in(scene, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        engine::core::ObjectTable table;
        const std::string file = std::filesystem::relative(scene, bundles).string();
        const auto read = engine::content::ReadTree(world.host().Types(), bytes.str(), file, table);
        for (const std::string& warning : read.warnings) {
            // The engine's scroll view is not authored yet: every program keeps it as a placeholder.
            if (warning.ends_with("kept as a placeholder") && warning.find("\"ScrollView\"") == std::string::npos) {
                placeholders.push_back(warning);
            }
        }
    }
    EXPECT_EQ(placeholders, std::vector<std::string>{});
}

}  // namespace
}  // namespace tamrows::client
