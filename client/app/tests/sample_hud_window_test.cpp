// The HUD sample opened in the client's window from the packed sample over the home: its award
// track shows three goals, the first two reached (their marks shown, their completion sound
// played), the third counting the score against its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/samples/sample_hud.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

class SampleHudWindowTest : public testing::ScreenWindowTest {
protected:
    SampleHudWindowTest() : ScreenWindowTest("sample-hud-window") {}
};

// The reached goals' count texts are hidden, so the track's texts are its level count and the
// next goal's count (the shared "[0] / [1]" text, its numbers bold).
TEST_F(SampleHudWindowTest, TheAwardTrackShowsTwoOfItsThreeGoalsReached) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const std::filesystem::path shot = folder / "sample_hud.png";
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot,
        [] {
            (void)UIScreen<>::ShowRaw<SampleHud>();
            return true;
        },
        testing::TopScreen<SampleHud>);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the HUD sample never came";
    // TAMROWS_SAMPLE_HUD_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::ExpectScreenDrawn(run, {"<b>2</b> / <b>3</b>", "<b>20</b> / <b>30</b>"}, shot, "TAMROWS_SAMPLE_HUD_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
