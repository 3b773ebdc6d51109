// The daily bonus in the client's window from the packed sample: a first start's popup queue opens
// it over the home once the intro has closed, with today's card (the first day's) active, the
// days count and the time left of the bonus day.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/daily/daily_bonus_screen.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

class DailyBonusWindowTest : public testing::ScreenWindowTest {
protected:
    DailyBonusWindowTest() : ScreenWindowTest("daily-bonus-window") {}
};

TEST_P(DailyBonusWindowTest, TheStartOpensItWithTodaysCardActiveAndTheDaysCount) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const std::filesystem::path shot = folder / "daily_bonus_screen.png";
    ClientOptions options = testing::LocalWindowOptions(folder / "run");
    // A cap only: the run quits a second of frames after the screen is up.
    options.frames = 4000;
    options.screenshot = shot.string();
    testing::ScreenWindowRun run;
    std::uint64_t frame = 0;
    bool todayActive = false;
    int activeCards = 0;
    run.result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // The intro, the tailor's pop-up and the start-up chores' meeting before the bonus
            // only; the daily bonus stays for the picture.
            testing::CloseIntroCutscene();
            testing::CloseTopScreenNamed("ClothingSetScreen");
            testing::CloseStartChores();
            run.opened = true;
            if (run.shownAt == 0 && testing::TopScreen<DailyBonusScreen>() != nullptr) run.shownAt = frame;
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (run.shownAt == 0 || frame != run.shownAt + 60) return;
            if (engine::core::SceneObject* root = testing::TopScreen<DailyBonusScreen>()) {
                for (LText* label : root->FindAllInChildren<LText>(false)) run.drawn.insert(label->RawText());
                const DailyBonusScreen& screen = *root->Get<DailyBonusScreen>();
                for (DailyBonusItem* card : screen.bonusList.Elements()) activeCards += card->canCollect ? 1 : 0;
                if (const DailyBonusItem* last = screen.lastDayItem.Get()) activeCards += last->canCollect ? 1 : 0;
                const DailyBonusItem* first = screen.bonusList.itemsCount() > 0 ? screen.bonusList.GetElement(0) : nullptr;
                todayActive = first != nullptr && first->canCollect && first->activeState->ActiveSelf();
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the daily bonus never came";
    EXPECT_TRUE(todayActive) << "a first start collects the first day";
    EXPECT_EQ(activeCards, 1);
    // The numbers are drawn in bold (rich text), so the texts are matched without them.
    // TAMROWS_DAILY_BONUS_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::ExpectScreenDrawn(run, {"Daily bonus", "Day ", "Days: ", "Next day in:", "Today"}, shot,
                               "TAMROWS_DAILY_BONUS_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, DailyBonusWindowTest, ::testing::Range<std::size_t>(0, 1),
                         [](const ::testing::TestParamInfo<std::size_t>&) { return std::string("daily_bonus_screen"); });

}  // namespace
}  // namespace tamrows::client
