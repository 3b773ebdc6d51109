// The daily quests in the client program over local play: the player clears the sample home's
// weeds and bush, which finishes the day's "clear two obstacles" exercise; the HUD's daily-quest
// button opens the daily quests, the exercise card's collect button collects it
// (DailyQuests.CollectExerciseRewards) and its reward screen shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/sample_home_clear.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/retention/daily/daily_quest_new_screen.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/host/host.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::ClearHomeObject;

class DailyQuestsLocalPlayTest : public testing::ClientProgramTest {
protected:
    DailyQuestsLocalPlayTest() : ClientProgramTest("daily-quests-local-play") {}
};

// The day's "clear obstacles" exercise (the first slot of the sample day), while it is there.
const configs::DailyQuestProgress* ClearingQuest() {
    // Answers null without a profile, with an empty day, or when the first slot holds no exercise,
    // so callers need just one null check.
    if (korv::Profile::current() == nullptr) return nullptr;
    const auto& active = modules::DailyQuests::InstanceReadonly().active;
    // The pointer leads into the module's own list, so each step asks for it again instead of
    // keeping it across frames.
    return active.empty() || active.front().exercise == nullptr ? nullptr : &active.front();
}

TEST_F(DailyQuestsLocalPlayTest, ClearingTheTwoObstaclesLetsTheCardCollectItsRewardsOnTheRewardScreen) {
    ClientOptions options = LocalRun(6000);
    const testing::LogLines log;
    // One step at most runs per frame. A case that returns without changing the step is tried
    // again on the next frame, so waiting needs no loop.
    enum class Step { Playing, Clearing, Opening, Collecting, Done };
    Step step = Step::Playing;
    // Zero stands for "not set yet" in mainFreeAt.
    std::uint64_t mainFreeAt = 0, quitAt = 0;
    // Starts at -1 so that a count never read differs from a count of zero.
    std::int32_t collected = -1;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // These run on every frame, before the step, because a start screen can come up late
            // and would keep the main screen from being the top one.
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            const std::uint64_t frame = host.Frame();
            auto* main = ScreenController::Current<MainScreen>();
            switch (step) {
                case Step::Playing: {
                    if (main == nullptr || main->state() != UIScreen<>::State::Normal || ClearingQuest() == nullptr) return;
                    // Set once, on the first frame that meets the conditions above. If that is
                    // frame 400, the clearing starts at frame 460.
                    if (mainFreeAt == 0) mainFreeAt = frame;
                    if (frame < mainFreeAt + 60) return;
                    // The weeds by the start (object 2, cell 2), then the bush (object 1, cell 1),
                    // whose first energy goes into its progress.
                    ClearHomeObject(2, 2);
                    ClearHomeObject(1, 1);
                    // The second call finishes the bush; with the first alone, just the weeds
                    // would count toward the exercise's two obstacles.
                    ClearHomeObject(1, 1);
                    step = Step::Clearing;
                    return;
                }
                case Step::Clearing: {
                    const configs::DailyQuestProgress* quest = ClearingQuest();
                    if (quest == nullptr || !quest->completed()) return;
                    // The button is tapped only with nothing over the main screen; until then the
                    // step waits.
                    if (main == nullptr || ScreenController::Instance()->GetTopScreen() != main) return;
                    // The step moves on only when the tap reports success, so a button that is not
                    // ready is tapped again next frame.
                    if (testing::TapShownButton(main->dailyQuestButton.Get())) step = Step::Opening;
                    return;
                }
                case Step::Opening: {
                    auto* screen = ScreenController::Current<DailyQuestNewScreen>();
                    if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) return;
                    // The exercise sits in the day's first slot, so the first card is taken for
                    // it; an empty list gives null and the step waits.
                    DailyQuestExerciseRender* card = screen->exercises.itemsCount() > 0 ? screen->exercises.GetElement(0) : nullptr;
                    if (card != nullptr && testing::TapShownButton(card->collectButton.Get())) step = Step::Collecting;
                    return;
                }
                case Step::Collecting: {
                    auto* reward = ScreenController::Current<RewardScreen>();
                    if (reward == nullptr || reward->state() != UIScreen<>::State::Normal) return;
                    // Read while the reward screen is up, so the value belongs to this collect.
                    collected = modules::DailyQuests::InstanceReadonly().completedCount;
                    step = Step::Done;
                    // The reward screen stays for 60 more frames: shown at frame 900, the run
                    // quits from frame 960.
                    quitAt = frame + 60;
                    return;
                }
                case Step::Done:
                    if (frame >= quitAt) host.Loop().app.Quit();
                    return;
            }
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(result.desyncs, 0);
    // The number tells where the play stalled: 2, for example, is Opening, where the quests screen
    // never settled or its card's button took no tap.
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_EQ(collected, 1) << "the card's exercise is the day's first collected";
    // The log is searched for the command too, since the count above is read from the client's
    // module.
    EXPECT_TRUE(log.Contains("DailyQuests.CollectExerciseRewards")) << "the card's collect never reached the server";
    EXPECT_TRUE(log.Contains("Top screen is now DailyQuestNewScreen"));
    EXPECT_TRUE(log.Contains("Top screen is now RewardScreen"));
}

}  // namespace
}  // namespace tamrows::client
