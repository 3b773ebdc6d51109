/*
 * Checks what the bundler reports as scene loading progress before, during and after an additive
 * load. The fixture packs a small scene into the world's package folder and initializes the static
 * Bundler over it; the test then polls without stepping frames, to catch the stage between reading
 * and activation, and steps frames only to finish the load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "tools/contentpack/content_pack.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using quarnel::bundler::Bundler;
using quarnel::bundler::SceneLoadMode;

// Serves both as the scene's file name in the bundle folder and as the key given to the Bundler.
constexpr const char* kRoom = "6a7b8c9d0e1f2a3b4c5d6e7f8a9b0c1d";

// An engine world whose package holds one scene bundle "rooms" with the scene kRoom.
class SceneLoadProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path content = world.world.Root() / "content";
        fs::create_directories(content / "bundles" / "rooms");
        std::ofstream(content / "bundles" / "rooms" / (std::string(kRoom) + ".scene"))
            << R"({"objects": [{"id": 1, "name": "Room", "active": true}]})";
        // The content has to be written before it is packed, and packed before the Bundler is
        // initialized over it.
        const auto packed = tools::PackContent(content, world.world.PackageFolder(), false);
        ASSERT_TRUE(packed.problems.empty());
        RegisterBundleAssetKinds(world.host().Types(), quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes());
        provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        ASSERT_TRUE(Bundler::Initialize(provider).IsCompleted());
    }
    // Runs before the fixture's members are destroyed, so the static Bundler is cleaned up while
    // the world still exists.
    void TearDown() override { Bundler::Cleanup(); }

    EngineWorld world;
    std::shared_ptr<quarnel::bundler::providers::BundlerProviderFallback> provider;
};

TEST_F(SceneLoadProgressTest, AnAdditiveLoadReadsAPartialProgressBeforeOne) {
    EXPECT_EQ(Bundler::GetSceneLoadingProgress(kRoom), 0);  // 0 when there is none
    auto load = Bundler::LoadScene(kRoom, SceneLoadMode::Additive);
    // The file is read on the store's thread; the scene is made in a frame's activation phase, so
    // between the two the reading is partial.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    float progress = 0;
    // No frame is stepped in this loop, so the scene cannot be activated and the first reading
    // above 0 is still below 1.
    while ((progress = Bundler::GetSceneLoadingProgress(kRoom)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(progress, 0);
    EXPECT_LT(progress, 1);
    EXPECT_FALSE(load.IsCompleted());
    world.FramesUntil([&] { return load.IsCompleted(); }, "the scene load");
    EXPECT_EQ(load.GetResult()->name, kRoom);
    EXPECT_EQ(Bundler::GetSceneLoadingProgress(kRoom), 1);
    // A finished load does not affect the reading for an id that was not loaded.
    EXPECT_EQ(Bundler::GetSceneLoadingProgress("00000000000000000000000000000000"), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
