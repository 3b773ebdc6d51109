// The rating screen in the client's window from the packed sample over the home. The run starts on
// the sample rating's second day: the rating is started as the live events start it, the local
// promo code "LOCALRANK" gives the player a hundred points, which place the player on the local
// leaderboard (eleven sample players and the player, tenth), and the screen fetches that group:
// twelve rows, the player's own row pinned at the list's bottom edge while the list shows its top.
// The HUD's rating icon, with the score's picture, opens the screen.
// The leaderboard's help page, which the first opening shows over the screen, is closed as a
// player would.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/app/tests/support/sample_rating.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/prompts/join_page_screen.h"
#include "client/features/retention/prompts/rate_us.h"
#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/features/retention/prompts/rating_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

class RatingScreenWindowTest : public testing::ScreenWindowTest {
protected:
    RatingScreenWindowTest() : ScreenWindowTest("rating-screen-window") {}
};

// The player's row is shown inside the view with its bottom at the view's bottom edge.
bool RatingWindowPlayerPinnedAtBottom(RatingScreen& screen) {
    PlayerLeaderboardElement* player = screen.playerCard.Get();
    engine::ui::ScrollView* view = screen.scrollableArea.Get();
    if (player == nullptr || view == nullptr || view->content.Get() == nullptr || view->viewport.Get() == nullptr) return false;
    const auto* row = player->Owner().Get<engine::ui::UiRect>();
    if (row == nullptr || !player->Owner().ActiveInHierarchy()) return false;
    const float viewHeight = view->viewport.Get()->rect().height;
    const float rowBottom = view->content.Get()->anchoredPosition.y + row->anchoredPosition.y - row->rect().height;
    return rowBottom >= -viewHeight - 1 && rowBottom <= -viewHeight + 1;
}

// What the run saw of the fetched group.
struct RatingWindowSeen {
    std::size_t rows = 0;
    std::int32_t playerPlace = 0;
    bool pinned = false;
    bool iconShown = false;
};

// One step a frame: the player placed on the rating, the screen opened from the HUD icon, its
// help page closed, the twelve rows filled and the player's row pinned. False until then.
bool RatingWindowOpen(RatingWindowSeen& seen) {
    enum class Step { Placing, Open, Filled };
    static Step step = Step::Placing;
    switch (step) {
        case Step::Placing: {
            // The HUD's rating icon, with the score's picture, opens the screen.
            if (!testing::PlaceOnSampleRating()) return false;
            RatingHudIcon* icon = testing::SampleRatingIcon();
            if (icon == nullptr || icon->icon.Get() == nullptr || icon->icon->ActiveSprite() == nullptr) return false;
            seen.iconShown = true;
            testing::TapRatingIcon(*icon);
            step = Step::Open;
            return false;
        }
        case Step::Open: {
            if (FullScreenHelpScreen* help = ScreenController::Current<FullScreenHelpScreen>()) {
                if (help->state() == UIScreen<>::State::Normal) help->Close();
                return false;
            }
            RatingScreen* screen = ScreenController::Current<RatingScreen>();
            if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) return false;
            const std::vector<LeaderboardElement*> rows = screen->Rows();
            if (rows.size() != 12 || !RatingWindowPlayerPinnedAtBottom(*screen)) return false;
            seen.rows = rows.size();
            seen.playerPlace = screen->playerCard.Get()->currentPlace;
            seen.pinned = true;
            step = Step::Filled;
            return true;
        }
        case Step::Filled:
            return true;
    }
    return false;
}

// TAMROWS_RATING_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(RatingScreenWindowTest, TheFetchedGroupShowsTwelveRowsWithThePlayersRowPinnedAtTheBottom) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const std::filesystem::path shot = folder / "rating_screen.png";
    ClientOptions options = testing::LocalWindowOptions(folder / "run");
    options.startTime = testing::kSampleRatingDay;
    options.frames = 5000;
    options.screenshot = shot.string();

    RatingWindowSeen seen;
    testing::ScreenWindowRun run;
    std::uint64_t frame = 0, mainFreeAt = 0;
    bool conversionClosed = false;
    run.result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            if (testing::CloseConversionScreen()) conversionClosed = true;
            if (run.shownAt != 0) return;
            auto* main = ScreenController::Current<MainScreen>();
            if (!run.opened) {
                if (main == nullptr || main->state() != UIScreen<>::State::Normal) return;
                if (mainFreeAt == 0) mainFreeAt = frame;
                if (!conversionClosed && frame < mainFreeAt + 1200) return;
                run.opened = true;
            }
            if (RatingWindowOpen(seen)) run.shownAt = frame;
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (run.shownAt == 0 || frame != run.shownAt + 60) return;
            if (engine::core::SceneObject* root = testing::TopScreen<RatingScreen>()) {
                for (LText* label : root->FindAllInChildren<LText>(false)) run.drawn.insert(label->RawText());
            }
            host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the screen never showed the fetched group";
    EXPECT_EQ(seen.rows, 12u);
    EXPECT_EQ(seen.playerPlace, 10) << "a hundred points stand above the two lowest sample players";
    EXPECT_TRUE(seen.pinned);
    EXPECT_TRUE(seen.iconShown);
    testing::ExpectScreenDrawn(run, {"Ada", "Kira", "1 500", "100", "You"}, shot, "TAMROWS_RATING_SCREENSHOTS");
}

class RatingPromptScreensWindowTest : public testing::ScreenWindowTest {
protected:
    RatingPromptScreensWindowTest() : ScreenWindowTest("rating-prompt-screens-window") {}
};

const testing::ScreenCase& RatingPromptScreenCase(std::size_t index) {
    static const std::vector<testing::ScreenCase> cases = {
        {"rate_us_screen",
         [] {
             (void)RateUsScreen::Show();
             return true;
         },
         [] { return testing::TopScreen<RateUsScreen>(); },
         {"Rate the game", "How do you like the game?", "★★★★★", "Later"}},
        // A player outside the RU segment is invited to the Facebook page, for 20 coins.
        {"join_page_screen",
         [] {
             (void)JoinPageScreen::Show(configs::ItemStack::Money(20));
             return true;
         },
         [] { return testing::TopScreen<JoinPageScreen>(); },
         {"Join our page", "Join on Facebook", "20", "Close"}},
    };
    return cases.at(index);
}

// TAMROWS_RATING_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_P(RatingPromptScreensWindowTest, TheScreenOpensWithItsTexts) {
    testing::RunScreenCase(RatingPromptScreenCase(GetParam()), folder, "TAMROWS_RATING_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, RatingPromptScreensWindowTest, ::testing::Range<std::size_t>(0, 2),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return RatingPromptScreenCase(info.param).name; });

}  // namespace
}  // namespace tamrows::client
