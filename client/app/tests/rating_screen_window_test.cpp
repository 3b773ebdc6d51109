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

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/features/retention/prompts/rating_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

// The second day of the sample rating's window.
constexpr std::int64_t kRatingWindowStart = 1767312000;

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

// One step a frame: the rating started, the points claimed, the group placed, the screen opened,
// its help page closed, the twelve rows filled and the player's row pinned. False until then.
bool RatingWindowOpen(RatingWindowSeen& seen) {
    enum class Step { Start, Claim, Placed, Open, Filled };
    static Step step = Step::Start;
    if (korv::Profile::current() == nullptr) return false;
    switch (step) {
        case Step::Start: {
            const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
            if (ratings == nullptr) return false;
            const configs::RatingsGlobalConfig::NextRating next = ratings->GetNextRating();
            if (!next.rating) return false;
            auto start = std::make_shared<modules::Ratings::StartRating>();
            start->rating = next.rating;
            start->startTime = next.start;
            start->endTime = next.end;
            korv::RequestClientExtensions::Run(*start);
            step = Step::Claim;
            return false;
        }
        case Step::Claim: {
            if (!modules::Ratings::InstanceReadonly().rating) return false;
            auto claim = std::make_shared<modules::Mailbox::ClaimPromoCode>();
            claim->code = "LOCALRANK";
            korv::RequestClientExtensions::Run(*claim);
            step = Step::Placed;
            return false;
        }
        case Step::Placed: {
            if (!modules::Ratings::HasLeaderboard()) return false;
            // The HUD's rating icon, with the score's picture, opens the screen.
            auto* main = ScreenController::Current<MainScreen>();
            const std::vector<RatingHudIcon*> icons =
                main != nullptr ? main->Owner().FindAllInChildren<RatingHudIcon>() : std::vector<RatingHudIcon*>();
            if (icons.size() != 1 || icons[0]->icon.Get() == nullptr || icons[0]->icon->ActiveSprite() == nullptr) return false;
            seen.iconShown = true;
            engine::ui::PointerData tap;
            icons[0]->OnPointerClick(tap);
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
    options.startTime = kRatingWindowStart;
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

}  // namespace
}  // namespace tamrows::client
