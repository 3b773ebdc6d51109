// The home's cat bed in the client program over local play's ad SDK: a tap on the bed opens its
// screen with the day's row of four rewards, the first in its active look (in the client's window,
// whose last frame shows it); its video button plays the 5-second local ad, the reward claim
// names the network "LocalNetwork" and reaches the local server, its stacks fly to the HUD and the
// row advances by one.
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
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/item_drop_view.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/sdk/placements/screens/meatball_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"
#include "engine/window/window_platform.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/status.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

CatBedEntityBehaviour* HomeCatBed() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr && world->atHome() ? world->currentScene() : nullptr;
    return scene != nullptr ? scene->FindEntity<CatBedEntityBehaviour>() : nullptr;
}

// The open cat-bed screen once fully opened; null otherwise.
MeatballScreen* OpenCatScreen() {
    auto* screen = ScreenController::Current<MeatballScreen>();
    return screen != nullptr && screen->state() == UIScreen<>::State::Normal ? screen : nullptr;
}

// The looks of the screen's row, in order.
std::vector<std::string> RowLooks(const MeatballScreen& screen) {
    std::vector<std::string> looks;
    for (const MeatballPlacementReward* view : screen.rewards.Elements()) {
        if (view->active->ActiveSelf()) {
            looks.emplace_back("active");
        } else if (view->locked->ActiveSelf()) {
            looks.emplace_back("locked");
        } else {
            looks.emplace_back(view->completed->ActiveSelf() ? "completed" : "none");
        }
    }
    return looks;
}

// Taps the bed (its tap handler, as the world's input calls it) once the main screen is free and
// the bed stands; the sample home's bed lies under the HUD's corner buttons at the start view.
struct CatBedTap {
    bool tapped = false;

    void Step() {
        if (tapped) return;
        CatBedEntityBehaviour* bed = HomeCatBed();
        EntityController* entity = bed != nullptr ? bed->controller() : nullptr;
        auto* main = ScreenController::Current<MainScreen>();
        if (entity == nullptr || !entity->spawned() || main == nullptr || main->state() != UIScreen<>::State::Normal) return;
        bed->Tap(static_cast<engine::ui::PointerData*>(nullptr));
        tapped = true;
    }
};

// The sample's player starts with an ad-skip ticket, which would claim without an ad: this
// player holds none.
void DropAdSkipItem() {
    if (configs::AdsGlobalConfig* ads = configs::AdsGlobalConfig::Instance()) ads->adSkipItem.reset();
}

// A desktop run belongs to no store, and the placements are offered on stores only: this run's
// player counts as a Google Play player.
void PlayOnAStore() {
    if (korv::Profile* profile = korv::Profile::current()) profile->GetModule<Status>(true).pstore = PlatformStore::GooglePlay;
}

// Each frame's start: the start's screens closed, no ad-skip ticket, a store player; then the run
// quits at `quitAt` once set. False when the frame's hook is done.
bool CatBedFrameStart(engine::host::Host& host, std::uint64_t quitAt) {
    testing::CloseStartPopup();
    testing::SkipStartTutorial();
    testing::CloseConversionScreen();
    DropAdSkipItem();
    PlayOnAStore();
    if (quitAt == 0) return true;
    if (host.Frame() >= quitAt) host.Loop().app.Quit();
    return false;
}

class CatBedWindowTest : public testing::ClientProgramTest {
protected:
    CatBedWindowTest() : ClientProgramTest("cat-bed-window") {}
};

TEST_F(CatBedWindowTest, ATapOnTheBedShowsTheRowOfFourWithTheFirstActive) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "cat_bed.png";
    ClientOptions options = WindowRun(shot);
    options.frames = 3000;
    options.framesGiven = true;
    CatBedTap tap;
    std::uint64_t quitAt = 0;
    std::vector<std::string> looks;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            const std::uint64_t now = host.Frame();
            if (!CatBedFrameStart(host, quitAt)) return;
            // The picture waits for the video button, which shows once the first ad has loaded.
            MeatballScreen* screen = OpenCatScreen();
            if (screen != nullptr && screen->button.Get() != nullptr && screen->button->shown()) {
                looks = RowLooks(*screen);
                quitAt = now + 30;
                return;
            }
            tap.Step();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(tap.tapped) << "the bed was never tapped";
    EXPECT_EQ(looks, (std::vector<std::string>{"active", "locked", "locked", "locked"}));
    std::ifstream in(shot, std::ios::binary);
    EXPECT_EQ(engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}}).width, 1280);
    // TAMROWS_CAT_BED_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_CAT_BED_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

TEST_F(CatBedWindowTest, TheVideoButtonPlaysTheLocalAdClaimsTheRewardAndAdvancesTheRow) {
    ClientOptions options = LocalRun(2400);
    const testing::LogLines log;
    CatBedTap tap;
    std::optional<double> pressedAt, advancedAt;
    std::uint64_t quitAt = 0;
    std::vector<std::string> before, after;
    bool flew = false;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            const std::uint64_t now = host.Frame();
            if (!CatBedFrameStart(host, quitAt)) return;
            MeatballScreen* screen = OpenCatScreen();
            if (pressedAt) {
                if (screen == nullptr) return;
                if (!flew) {
                    // The reward's stacks fly to the HUD as drop views.
                    flew = !ScreenController::Instance()->Owner().FindAllInChildren<ItemDropView>(false).empty();
                }
                if (RowLooks(*screen) != before) {
                    after = RowLooks(*screen);
                    advancedAt = host.Loop().clock.frameTimeDouble;
                    quitAt = now + 120;
                }
                return;
            }
            if (screen != nullptr) {
                RewardVideoButton* button = screen->button.Get();
                if (button == nullptr || !button->shown()) return;
                before = RowLooks(*screen);
                engine::ui::PointerData press;
                button->OnPointerClick(press);
                pressedAt = host.Loop().clock.frameTimeDouble;
                return;
            }
            tap.Step();
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(log.DesyncsBesideTheDailyBonus(), std::vector<std::string>{});
    ASSERT_TRUE(tap.tapped) << "the bed was never tapped";
    ASSERT_TRUE(pressedAt.has_value()) << "the video button never showed";
    ASSERT_TRUE(advancedAt.has_value()) << "the row never advanced";
    EXPECT_GE(*advancedAt - *pressedAt, 5.0) << "advanced before the 5-second ad ended";
    EXPECT_EQ(before, (std::vector<std::string>{"active", "locked", "locked", "locked"}));
    EXPECT_EQ(after, (std::vector<std::string>{"completed", "active", "locked", "locked"}));
    EXPECT_TRUE(flew) << "no reward stack flew";
    const auto logged = [&log](const std::string& text) { return log.Contains(text); };
    EXPECT_TRUE(logged("Advertisement.TakeReward")) << "the claim never reached the server";
    EXPECT_TRUE(logged("networkName: \"LocalNetwork\"")) << "the claim names the local network";
}

}  // namespace
}  // namespace tamrows::client
