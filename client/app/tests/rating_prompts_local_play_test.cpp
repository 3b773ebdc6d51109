// The rating and the rate-the-app prompt in the client program over local play, on the sample
// rating's second day. A first session: the rating is started as the live events start it, the
// local promo code "LOCALRANK" places the player on the local leaderboard, a tap on the HUD's
// rating icon opens the rating screen, which fetches the group of twelve from the local
// leaderboard (Ratings.GetLeaderboards); half an hour later the lagoon gift is taken, which
// reaches the lagoon's rate-us node: its prompt comes (answered later) and completes it; no
// automatic prompt came at that session's start, the node not being completed yet. The next
// start counts the prompt (ProfileExtra.ShowRateUs) and shows it over the main screen; five stars
// set the flag (ProfileExtra.SetFlag) and open the app's store page.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/sample_rating.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/retention/prompts/prompt_links.h"
#include "client/features/retention/prompts/rate_us.h"
#include "client/features/retention/prompts/rating_hud_icon.h"
#include "client/features/retention/prompts/rating_screen.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/host/host.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/profile_extra.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

class RatingPromptsLocalPlayTest : public testing::ClientProgramTest {
protected:
    RatingPromptsLocalPlayTest() : ClientProgramTest("rating-prompts-local-play") {}
};

// Holds the tours a session of this test does not look at (the gift also starts the trader's).
void RatingPromptsHoldTours(engine::host::Host& host) {
    testing::HoldResearchTour(host);
    testing::HoldNodeTutorial(host, "TraderTutorial");
}

// Closes the start's screens and skips its tutorial, as a player would.
void RatingPromptsCloseStartScreens() {
    testing::CloseStartPopup();
    testing::SkipStartTutorial();
    testing::CloseConversionScreen();
}

// The main screen is on top and fully open.
bool RatingPromptsMainFree() {
    auto* main = ScreenController::Current<MainScreen>();
    return main != nullptr && main->state() == UIScreen<>::State::Normal && ScreenController::Instance()->GetTopScreen() == main;
}

// A tap on the object's click handler.
bool RatingPromptsTap(engine::core::SceneObject* object) {
    ClickHandler* handler = object != nullptr ? object->Get<ClickHandler>() : nullptr;
    if (handler == nullptr || !object->ActiveInHierarchy()) return false;
    engine::ui::PointerData tap;
    handler->OnPointerClick(tap);
    return true;
}

// The shown object of that name under the screen's object that takes clicks; null when there is
// none.
engine::core::SceneObject* RatingPromptsChild(engine::core::SceneObject& root, const std::string& name) {
    for (ClickHandler* handler : root.FindAllInChildren<ClickHandler>()) {
        if (handler->Owner().name == name) return &handler->Owner();
    }
    return nullptr;
}

// The lagoon gift, the rate-us node's parent.
std::shared_ptr<configs::ExpeditionNode> RatingPromptsGiftNode() {
    const configs::ExpeditionNode* rateUs = configs::GlobalConfigs::Instance()->rateUsShowNode.get();
    return rateUs != nullptr && !rateUs->parents.empty() ? rateUs->parents.front() : nullptr;
}

// What the first session saw.
struct FirstSession {
    ClientRunResult result;
    std::size_t rows = 0;
    bool promptEarly = false;
    bool promptShown = false;
    bool nodeCompleted = false;
};

TEST_F(RatingPromptsLocalPlayTest, TheIconOpensTheFetchedGroupAndTheNextStartPromptsAndTakesFiveStars) {
    const testing::LogLines log;
    FirstSession first;
    {
        ClientOptions options = LocalRun(6000);
        options.startTime = testing::kSampleRatingDay;
        enum class Step { Waiting, Placing, Opening, Filling, Gift, Prompted, Completing, Done };
        Step step = Step::Waiting;
        std::uint64_t mainFreeAt = 0, quitAt = 0;
        first.result = ClientApp::Run(options, [&](engine::host::Host& host) {
            RatingPromptsHoldTours(host);
            host.Attach(engine::loop::Phase::FrameHooks, [&] {
                RatingPromptsCloseStartScreens();
                if (step < Step::Prompted && ScreenController::Current<RateUsScreen>() != nullptr) first.promptEarly = true;
                const std::uint64_t frame = host.Frame();
                switch (step) {
                    case Step::Waiting:
                        if (!RatingPromptsMainFree()) return;
                        if (mainFreeAt == 0) mainFreeAt = frame;
                        // The short trip's conversion screen comes some 700 to 900 frames in.
                        if (frame < mainFreeAt + 1200) return;
                        step = Step::Placing;
                        return;
                    case Step::Placing: {
                        if (!testing::PlaceOnSampleRating() || !RatingPromptsMainFree()) return;
                        RatingHudIcon* icon = testing::SampleRatingIcon();
                        if (icon == nullptr) return;
                        testing::TapRatingIcon(*icon);
                        step = Step::Opening;
                        return;
                    }
                    case Step::Opening: {
                        // The first opening shows the leaderboard's help page over the screen.
                        if (testing::CloseTopScreenNamed("FullScreenHelpScreen")) return;
                        RatingScreen* screen = ScreenController::Current<RatingScreen>();
                        if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) return;
                        if (ScreenController::Current<FullScreenHelpScreen>() != nullptr) return;
                        if (screen->Rows().size() != 12) return;
                        first.rows = screen->Rows().size();
                        screen->Close();
                        step = Step::Filling;
                        return;
                    }
                    case Step::Filling:
                        // Half an hour passes: the lagoon gift's countdown ends.
                        if (!RatingPromptsMainFree()) return;
                        host.Platform().frameSeconds = 1860;
                        step = Step::Gift;
                        return;
                    case Step::Gift: {
                        host.Platform().frameSeconds = 1.0 / 60;
                        auto take = std::make_shared<modules::Expedition::CompleteNode>();
                        take->node = RatingPromptsGiftNode();
                        korv::RequestClientExtensions::Run(*take);
                        step = Step::Prompted;
                        return;
                    }
                    case Step::Prompted: {
                        // The rate-us node, reached with the gift, brings the prompt; the player
                        // answers later.
                        RateUsScreen* prompt = ScreenController::Current<RateUsScreen>();
                        if (prompt == nullptr || prompt->state() != UIScreen<>::State::Normal) return;
                        first.promptShown = true;
                        if (RatingPromptsTap(RatingPromptsChild(prompt->Owner(), "Later"))) step = Step::Completing;
                        return;
                    }
                    case Step::Completing:
                        if (!modules::Expedition::InstanceReadonly().IsNodeCompleted(configs::GlobalConfigs::Instance()->rateUsShowNode.get())) {
                            return;
                        }
                        if (ScreenController::Current<RateUsScreen>() != nullptr) return;
                        first.nodeCompleted = true;
                        quitAt = frame + 120;
                        step = Step::Done;
                        return;
                    case Step::Done:
                        if (frame >= quitAt) host.Loop().app.Quit();
                        return;
                }
            });
        });
        ASSERT_EQ(first.result.exitCode, 0) << first.result.failure;
        EXPECT_EQ(first.result.desyncs, 0);
        ASSERT_EQ(step, Step::Done) << "the first session stopped at step " << static_cast<int>(step);
    }
    EXPECT_TRUE(log.Contains("Ratings.GetLeaderboards")) << "the screen never asked the local leaderboard";
    EXPECT_EQ(first.rows, 12u);
    EXPECT_TRUE(first.nodeCompleted);
    EXPECT_FALSE(first.promptEarly) << "the prompt came before the lagoon gift was taken";
    EXPECT_TRUE(first.promptShown) << "the rate-us node brought no prompt";
    // The node's own prompt is not counted: only the automatic one is.
    EXPECT_FALSE(log.Contains("ProfileExtra.ShowRateUs"));

    // The next start, an hour later: the prompt is counted and shown; five stars take it.
    std::vector<std::string> opened;
    const std::function<bool(const std::string&)> previousOpener = PromptLinkOpener();
    PromptLinkOpener() = [&](const std::string& address) {
        opened.push_back(address);
        return true;
    };
    bool flagSet = false;
    {
        ClientOptions options = LocalRun(6000);
        options.startTime = testing::kSampleRatingDay + 3600;
        enum class Step { Waiting, Rating, Done };
        Step step = Step::Waiting;
        std::uint64_t quitAt = 0;
        const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
            RatingPromptsHoldTours(host);
            host.Attach(engine::loop::Phase::FrameHooks, [&] {
                RatingPromptsCloseStartScreens();
                // The online bonus's steps, reached in the half hour, come at this start with their
                // reward screen.
                testing::CloseTopScreenNamed("RewardScreen");
                const std::uint64_t frame = host.Frame();
                switch (step) {
                    case Step::Waiting: {
                        RateUsScreen* prompt = ScreenController::Current<RateUsScreen>();
                        if (prompt == nullptr || prompt->state() != UIScreen<>::State::Normal) return;
                        if (RatingPromptsTap(RatingPromptsChild(prompt->Owner(), "Star5"))) step = Step::Rating;
                        return;
                    }
                    case Step::Rating:
                        if (!ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::RateUsShown)) return;
                        if (ScreenController::Current<RateUsScreen>() != nullptr) return;
                        flagSet = true;
                        quitAt = frame + 60;
                        step = Step::Done;
                        return;
                    case Step::Done:
                        if (frame >= quitAt) host.Loop().app.Quit();
                        return;
                }
            });
        });
        PromptLinkOpener() = previousOpener;
        ASSERT_EQ(result.exitCode, 0) << result.failure;
        EXPECT_EQ(result.desyncs, 0);
        ASSERT_EQ(step, Step::Done) << "the next start stopped at step " << static_cast<int>(step);
    }
    EXPECT_TRUE(log.Contains("ProfileExtra.ShowRateUs")) << "the prompt was never counted";
    EXPECT_TRUE(log.Contains("ProfileExtra.SetFlag")) << "five stars never set the flag";
    EXPECT_TRUE(flagSet);
    // The sample package's identifier, on the default store.
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.tamrows"}));
}

}  // namespace
}  // namespace tamrows::client
