// The online bonus in the client program over local play: the sample's start-up ("FirstMinutes":
// steps of 5, 10 and 15 minutes) starts at the session's first check (OnlineBonus.Start); three
// minutes of play are stored when the app goes to the background and banked when it returns
// (OnlineBonus.Update), the time away not counted; three more minutes of play reach the first step,
// and a tap on its take button on the gifts screen takes its reward (OnlineBonus.TakeReward) into
// the inventory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/start_screens.h"
#include "client/features/retention/bonuses/gifts_for_online_screen.h"
#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "engine/host/host.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/inventory.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

class OnlineBonusLocalPlayTest : public testing::ClientProgramTest {
protected:
    OnlineBonusLocalPlayTest() : ClientProgramTest("online-bonus-local-play") {}
};

// The running online bonus, while there is one.
const modules::OnlineBonus* RunningOnlineBonus() {
    if (korv::Profile::current() == nullptr) return nullptr;
    const modules::OnlineBonus& bonus = modules::OnlineBonus::InstanceReadonly();
    return bonus.startup ? &bonus : nullptr;
}

TEST_F(OnlineBonusLocalPlayTest, PlayTimeBankedAcrossAPauseReachesTheFirstStepAndItsTapTakesTheReward) {
    ClientOptions options = LocalRun(8000);
    const testing::LogLines log;
    enum class Step { Playing, FirstPlay, Paused, Away, Back, SecondPlay, Opening, Taking, Done };
    Step step = Step::Playing;
    std::uint64_t mainFreeAt = 0, quitAt = 0;
    configs::ItemStack reward;
    std::int32_t countBefore = -1, countAfter = -1;
    std::int32_t bankedAfterResume = -1;
    bool takeableBeforeSecondPlay = true, takeableAfterSecondPlay = false, takenMarked = false;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            const std::uint64_t frame = host.Frame();
            engine::platform::HeadlessPlatform& platform = host.Platform();
            const modules::OnlineBonus* bonus = RunningOnlineBonus();
            auto* main = ScreenController::Current<MainScreen>();
            switch (step) {
                case Step::Playing: {
                    if (main == nullptr || main->state() != UIScreen<>::State::Normal || bonus == nullptr) return;
                    if (OnlineBonusSystem::Instance() == nullptr || OnlineBonusSystem::Instance()->hudEvent == nullptr) return;
                    if (mainFreeAt == 0) mainFreeAt = frame;
                    if (frame < mainFreeAt + 60) return;
                    // Three minutes of play pass in one frame.
                    platform.frameSeconds = 180;
                    step = Step::FirstPlay;
                    return;
                }
                case Step::FirstPlay:
                    platform.frameSeconds = 1.0 / 60;
                    platform.Script(platform.Frame(), {engine::loop::PlatformEvent::Kind::Pause});
                    step = Step::Paused;
                    return;
                case Step::Paused:
                    // Ten minutes away: none of them count.
                    platform.frameSeconds = 600;
                    step = Step::Away;
                    return;
                case Step::Away:
                    platform.frameSeconds = 1.0 / 60;
                    platform.Script(platform.Frame(), {engine::loop::PlatformEvent::Kind::Resume});
                    step = Step::Back;
                    return;
                case Step::Back:
                    // The resume's bank reaches the module.
                    if (bonus == nullptr || bonus->totalOnlineTime == korv::Duration::Zero) return;
                    if (OnlineBonusSystem::StoredOnline() != korv::Duration::Zero) return;
                    bankedAfterResume = bonus->totalOnlineTime.Seconds();
                    takeableBeforeSecondPlay = OnlineBonusSystem::Instance()->CanTakeReward();
                    platform.frameSeconds = 180;
                    step = Step::SecondPlay;
                    return;
                case Step::SecondPlay:
                    platform.frameSeconds = 1.0 / 60;
                    // The step's timer banks the play; the server's answer marks the step reached.
                    if (bonus == nullptr || !bonus->CanTakeReward()) return;
                    takeableAfterSecondPlay = true;
                    if (main == nullptr || ScreenController::Instance()->GetTopScreen() != main) return;
                    OnlineBonusSystem::Instance()->hudEvent->Click();
                    step = Step::Opening;
                    return;
                case Step::Opening: {
                    auto* screen = ScreenController::Current<GiftsForOnlineScreen>();
                    if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) return;
                    OnlineBonusItemView* first = screen->steps.itemsCount() > 0 ? screen->steps.GetElement(0) : nullptr;
                    if (first == nullptr || bonus == nullptr) return;
                    // Counted just before the tap: the start's other rewards come in earlier.
                    reward = bonus->StepReward(0);
                    countBefore = Inventory::InstanceReadonly().Count(reward);
                    if (testing::TapShownButton(first->takeRewardButton.Get())) step = Step::Taking;
                    return;
                }
                case Step::Taking:
                    if (bonus == nullptr || !bonus->takenRewards || !(*bonus->takenRewards)[0]) return;
                    takenMarked = true;
                    countAfter = Inventory::InstanceReadonly().Count(reward);
                    step = Step::Done;
                    quitAt = frame + 60;
                    return;
                case Step::Done:
                    if (frame >= quitAt) host.Loop().app.Quit();
                    return;
            }
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(result.desyncs, 0);
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_TRUE(log.Contains("OnlineBonus.Start")) << "the first check started no run";
    EXPECT_TRUE(log.Contains("OnlineBonus.Update")) << "the resume banked nothing";
    EXPECT_TRUE(log.Contains("OnlineBonus.TakeReward")) << "the tap never reached the server";
    EXPECT_TRUE(log.Contains("Top screen is now GiftsForOnlineScreen"));
    // The three minutes of play, with the few seconds around them; the ten minutes away none.
    EXPECT_GE(bankedAfterResume, 180);
    EXPECT_LT(bankedAfterResume, 240) << "time away was counted";
    EXPECT_FALSE(takeableBeforeSecondPlay) << "the first step was reached before five minutes of play";
    EXPECT_TRUE(takeableAfterSecondPlay);
    EXPECT_TRUE(takenMarked);
    EXPECT_GT(reward.amount, 0);
    EXPECT_EQ(countAfter, countBefore + reward.amount) << "the step's reward never reached the inventory";
}

}  // namespace
}  // namespace tamrows::client
