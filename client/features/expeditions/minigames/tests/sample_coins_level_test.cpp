/*
 * Plays the sample coins level from its real content files: the scene and the catalogue are read
 * from the source tree, the level is loaded through the mini-game system, and each coin is tapped
 * by scripted mouse input. The catalogue has to be in place before the load, and the level's task
 * is taken before the first tap so that its result can be read after the win.
 */
#include "client/features/expeditions/minigames/sample_coins_level.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "client/bundles/bundler_catalog.h"
#include "client/features/expeditions/minigames/tests/support/minigame_world.h"
#include "engine/host/input_script.h"

namespace tamrows::client::testing {
namespace {

// A file that cannot be opened yields an empty string here, without an error of its own.
std::string Content(const std::string& file) {
    std::ifstream in(std::string(TAMROWS_DEFAULT_SOURCE_DIR) + "/content/bundles/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kSampleGuid = "c166b0a1e2d34f5a8b9c0d1e2f3a4b02";

// The sample package's catalogue and level, played under the world camera: tapping the three
// coins wins the level.
TEST(SampleCoinsLevel, TappingTheThreeCoinsOfTheSampleLevelWinsIt) {
    MinigameWorld world({{"Scenes/" + World::GuidText(kSampleGuid) + ".scene",
                          Content("minigame_sample_coins/" + std::string(kSampleGuid) + ".scene")}},
                        {kSampleGuid});
    auto levels = quarnel::bundler::BundlerMinigamesCatalog::FromJson(Content("minigames/c166b0a1e2d34f5a8b9c0d1e2f3a4b01.json"));
    levels->Initialize();
    // The lambda holds a shared pointer, so the catalogue lives for as long as this hook does.
    MinigameSystem::catalogue = [levels] { return levels; };
    world.extra.minigame = nullptr;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.Variant(5, "Sample", "SampleCoins"));
    ASSERT_NE(bridge, nullptr);
    // The cast gives null if the running controller is of another type, which the assertion below
    // catches.
    auto* level = dynamic_cast<SampleCoinsLevel*>(minigame_kit::MinigameController::Instance());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->coins(), 3);
    ASSERT_NE(level->mainCamera.Get(), nullptr);
    const korv::Task<int> levelTask = world.system->currentMinigameLevelTask->GetTask();
    int collected = 0;
    // The coin list is taken once, before the loop, so coins switched off by a tap do not disturb
    // the iteration.
    for (SampleCoin* coin : level->Owner().FindAllInChildren<SampleCoin>(true)) {
        // The level's own camera projects the coin, so the tap lands where the player would see
        // it.
        const engine::math::Vector3 screen = level->mainCamera->WorldToScreen(coin->Owner().Position());
        engine::host::testing::InputScript script(world.world.host());
        script.mouse = true;
        script.Press({screen.x, screen.y}).Then();
        script.Release({screen.x, screen.y}).Then();
        script.Run();
        world.Frames(1);
        ++collected;
        EXPECT_FALSE(coin->Owner().ActiveSelf()) << collected;
        EXPECT_EQ(level->GetResourceCount(*SampleCoinsLevel::Coin()), collected);
    }
    EXPECT_EQ(collected, 3);
    EXPECT_FALSE(level->isPlaying());
    world.Frames(3);
    ASSERT_TRUE(levelTask.IsCompleted());
    EXPECT_EQ(levelTask.GetResult(), 1);
    EXPECT_EQ(bridge->GetBoosterCount(*SampleCoinsLevel::Booster()), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
