// The update rewards in the client's window from the packed sample: a player whose stored profile
// is from before the update starts again, and the start-up's popup queue opens the reward screen
// "Подарок за обновление!" (the sample's English: "A gift for the update!") over the home with the sample update's message and its stacks (the
// update's 20 coins and the lagoon's 5 gems).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/stored_profile.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

class UpdateRewardsWindowTest : public testing::ScreenWindowTest {
protected:
    UpdateRewardsWindowTest() : ScreenWindowTest("update-rewards-window") {}
};

// The reward screen when it is on top, fully open and shows the update's header (the key
// "Подарок за обновление!", in the sample's English "A gift for the update!").
engine::core::SceneObject* UpdateRewardScreen() {
    engine::core::SceneObject* root = testing::TopScreen<RewardScreen>();
    if (root == nullptr) return nullptr;
    const LText* header = root->Get<RewardScreen>()->header.Get();
    const korv::localization::ILkey* key = header != nullptr && header->text() ? header->text()->keySource() : nullptr;
    return key != nullptr && key->debugValue() == "Подарок за обновление!" ? root : nullptr;
}

TEST_P(UpdateRewardsWindowTest, TheNextStartAfterAnUpdateOpensTheRewardScreenWithTheUpdatesMessage) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    testing::StartOnceHeadless(TAMROWS_CLIENT_PATH, folder / "run");
    testing::ForgetUpdateActions(folder / "run");
    const std::filesystem::path shot = folder / "update_rewards_screen.png";
    ClientOptions options = testing::LocalWindowOptions(folder / "run");
    // A cap only: the run quits a second of frames after the screen is up.
    options.frames = 4000;
    options.screenshot = shot.string();
    testing::ScreenWindowRun run;
    std::uint64_t frame = 0;
    std::size_t stacks = 0;
    run.result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // Everything else of the start closes; the update's reward screen stays for the picture.
            testing::CloseStartPopup();
            run.opened = true;
            if (run.shownAt == 0 && UpdateRewardScreen() != nullptr) run.shownAt = frame;
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (run.shownAt == 0 || frame != run.shownAt + 60) return;
            if (engine::core::SceneObject* root = UpdateRewardScreen()) {
                for (LText* label : root->FindAllInChildren<LText>(false)) run.drawn.insert(label->RawText());
                stacks = root->Get<RewardScreen>()->awardList.Elements().size();
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the update rewards never came";
    EXPECT_EQ(stacks, 2u) << "the update's coins and the lagoon's gems";
    // TAMROWS_UPDATE_REWARDS_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::ExpectScreenDrawn(run, {"A gift for the update!", "Thank you for updating! The lagoon folk send you gems."}, shot,
                               "TAMROWS_UPDATE_REWARDS_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, UpdateRewardsWindowTest, ::testing::Range<std::size_t>(0, 1),
                         [](const ::testing::TestParamInfo<std::size_t>&) { return std::string("update_rewards_screen"); });

}  // namespace
}  // namespace tamrows::client
