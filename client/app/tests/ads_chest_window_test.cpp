// The home's ad chest over local play's ad SDK, in the client program: the chest stays unspawned
// until the first rewarded ad has loaded, 2 s after the start-up ends (in the client's window,
// whose last frame shows it); two taps on it (the first opens its tooltip) play the 5-second local
// ad, the watching event and the revenue report ("LocalNetwork") reach the local server, and the
// chest opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/startup/initialization.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/scene/scene_utils.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/platform/raw_input.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"
#include "engine/window/window_platform.h"
#include "shared/configs/live/offers/ads_config.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// The home's ad chest while the home is the current scene; null otherwise.
AdsChestEntityBehaviour* HomeAdsChest() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr && world->atHome() ? world->currentScene() : nullptr;
    return scene != nullptr ? scene->FindEntity<AdsChestEntityBehaviour>() : nullptr;
}

bool Spawned(AdsChestEntityBehaviour* chest) {
    EntityController* entity = chest != nullptr ? chest->controller() : nullptr;
    return entity != nullptr && entity->spawned();
}

// When the run's start-up ended and when the ad chest first stood, in engine seconds; whether it
// stood before that.
struct ChestTimes {
    std::optional<double> startedAt;
    std::optional<double> spawnedAt;
    bool spawnedEarly = false;
};

// Records the times in every frame's hooks.
void FollowChest(engine::host::Host& host, ChestTimes& times) {
    host.Attach(engine::loop::Phase::FrameHooks, [&times, &host] {
        const double now = host.Loop().clock.frameTimeDouble;
        const bool spawned = Spawned(HomeAdsChest());
        if (!times.startedAt && Initialization::initializationCompleted()) times.startedAt = now;
        if (spawned && !times.spawnedAt) {
            times.spawnedAt = now;
            if (!times.startedAt) times.spawnedEarly = true;
        }
    });
}

class AdsChestWindowTest : public testing::ClientProgramTest {
protected:
    AdsChestWindowTest() : ClientProgramTest("ads-chest-window") {}

    void ExpectSpawnedAfterTheFirstLoad(const ChestTimes& times) {
        ASSERT_TRUE(times.startedAt.has_value()) << "the start-up never ended";
        ASSERT_TRUE(times.spawnedAt.has_value()) << "the ad chest never stood";
        EXPECT_FALSE(times.spawnedEarly) << "the chest stood before any ad was ready";
        const double after = *times.spawnedAt - *times.startedAt;
        EXPECT_GE(after, 2.0 - 1e-3) << "spawned before the first ad had loaded";
        EXPECT_LT(after, 3.0) << "spawned well after the first ad had loaded";
    }
};

TEST_F(AdsChestWindowTest, TheChestStandsTwoSecondsAfterTheStartUp) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "ads_chest.png";
    ClientOptions options = WindowRun(shot);
    options.frames = 3000;
    options.framesGiven = true;
    ChestTimes times;
    std::uint64_t frame = 0, quitAt = 0;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        FollowChest(host, times);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            if (times.spawnedAt && quitAt == 0) quitAt = frame + 30;
            if (quitAt != 0 && frame >= quitAt) host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ExpectSpawnedAfterTheFirstLoad(times);
    std::ifstream in(shot, std::ios::binary);
    EXPECT_EQ(engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}}).width, 1280);
    // TAMROWS_ADS_CHEST_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_ADS_CHEST_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

TEST_F(AdsChestWindowTest, TwoTapsPlayTheLocalAdAndOpenTheChest) {
    ClientOptions options = LocalRun(2400);
    const testing::LogLines log;
    ChestTimes times;
    std::optional<std::uint64_t> firstTap;
    std::uint64_t quitAt = 0, freeFrames = 0;
    bool clearedSeen = false;
    std::optional<double> tappedAt, openedAt;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        FollowChest(host, times);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            // The sample's player starts with an ad-skip ticket, which would open the chest
            // without an ad: this player holds none (the client no longer knows the ticket).
            if (configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance()) ads->adSkipItem.reset();
            AdsChestEntityBehaviour* chest = HomeAdsChest();
            const std::uint64_t now = host.Frame();
            if (quitAt != 0) {
                if (now >= quitAt) host.Loop().app.Quit();
                return;
            }
            // Opened: cleared, or gone from the home's standing entities.
            if (tappedAt && (chest == nullptr || chest->cleared() || !Spawned(chest))) {
                clearedSeen = true;
                openedAt = host.Loop().clock.frameTimeDouble;
                quitAt = now + 120;
                return;
            }
            if (tappedAt) return;
            auto* main = ScreenController::Current<MainScreen>();
            // Free: on top, and no tutorial (the start's bush tutorial comes after the start's pop-ups)
            // filters the taps.
            const TutorialSystem* layer = TutorialSystem::Instance();
            const bool mainFree = main != nullptr && main->state() == UIScreen<>::State::Normal && (layer == nullptr || !layer->active());
            if (!Spawned(chest) || !mainFree) {
                // A start pop-up that comes between the taps closes the tooltip: start over.
                firstTap.reset();
                freeFrames = 0;
                return;
            }
            // The start's pop-ups come one after another with short gaps between them, and a
            // tooltip opened in such a gap may outlive the next one (then the first tap of the
            // next try would play the ad): tap once the main screen has stayed free for 3 s.
            if (++freeFrames < 180) return;
            // Two taps on the chest's foot, a second apart: the tooltip, then the ad.
            if (!firstTap) {
                firstTap = now;
            } else if (now != *firstTap + 60) {
                return;
            }
            const engine::view::Camera* camera = SceneUtils::WorldCamera();
            if (camera == nullptr) return;
            const engine::math::Vector3 at = camera->WorldToScreen(chest->Owner().Position());
            engine::platform::RawInput touch;
            touch.x = at.x;
            touch.y = at.y;
            touch.kind = engine::platform::RawInput::Kind::TouchBegin;
            host.Platform().ScriptInput(host.Platform().Frame(), touch);
            touch.kind = engine::platform::RawInput::Kind::TouchEnd;
            host.Platform().ScriptInput(host.Platform().Frame() + 1, touch);
            if (now == *firstTap + 60) tappedAt = host.Loop().clock.frameTimeDouble;
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    // The chest's clear costs no energy: the server never reads the energy for it, and the
    // client's reads for its screens must not have changed the inventory it compares.
    EXPECT_EQ(log.DesyncsBesideTheDailyBonus(), std::vector<std::string>{});
    ExpectSpawnedAfterTheFirstLoad(times);
    ASSERT_TRUE(tappedAt.has_value()) << "the chest was never tapped twice";
    ASSERT_TRUE(clearedSeen) << "the chest never opened";
    EXPECT_GE(*openedAt - *tappedAt, 5.0) << "opened before the 5-second ad ended";
    EXPECT_LT(*openedAt - *tappedAt, 7.0);
    const auto logged = [&log](const std::string& text) { return log.Contains(text); };
    EXPECT_TRUE(logged("Advertisement.SendWatchingEvent")) << "the watching event never reached the server";
    EXPECT_TRUE(logged("Status.SendAdsMetrics")) << "no revenue report";
    EXPECT_TRUE(logged("MAX :: Send revenue stats"));
    EXPECT_TRUE(logged("Request queued >>> Status.SendAdsMetrics") || logged(">>> Status.SendAdsMetrics"));
    EXPECT_TRUE(logged("adNetwork: \"LocalNetwork\"")) << "the report names the local network";
    EXPECT_TRUE(logged("obstacle: {id: 60")) << "the chest's clear reached the server";
    EXPECT_TRUE(logged("action: \"ChestOpened\", detail: \"Ads chest 60\""));
}

}  // namespace
}  // namespace tamrows::client
