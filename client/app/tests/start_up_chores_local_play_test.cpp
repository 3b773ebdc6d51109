// The start-up chores in the client program over local play. A first start lists the character
// gift's HUD icon (no gift was ever collected), and a tap on it collects the gift
// (Relations.CollectCharacterGift) and opens the character gift screen, the icon going off the HUD
// until the next gift. A player whose profile is from before the update claims the update rewards
// at the next start (Status.ClaimUpdateRewards, the reward screen "Подарок за обновление!") and
// accepts the start mailbox's award (Mailbox.AcceptMail) after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/app/tests/support/start_screens.h"
#include "client/app/tests/support/stored_profile.h"
#include "client/features/retention/chores/small_systems.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/host/host.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client {
namespace {

class StartUpChoresLocalPlayTest : public testing::ClientProgramTest {
protected:
    StartUpChoresLocalPlayTest() : ClientProgramTest("start-up-chores-local-play") {}
};

// The HUD's side icon that shows the character gift's event, while one does.
SideBarIconView* GiftIconView(MainScreen& main) {
    for (SideBarIconView* view : main.Owner().FindAllInChildren<SideBarIconView>(false)) {
        if (view->Owner().ActiveInHierarchy() && view->temporaryEvent() == SmallSystems::giftMailAvailible()) return view;
    }
    return nullptr;
}

TEST_F(StartUpChoresLocalPlayTest, ATapOnTheGiftIconCollectsTheCharacterGiftAndOpensItsScreen) {
    const testing::LogLines log;
    enum class Step { Waiting, Tapped, Done };
    Step step = Step::Waiting;
    std::uint64_t quitAt = 0;
    bool listedBefore = false, listedAfter = true;
    const ClientRunResult result = ClientApp::Run(LocalRun(6000), [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            const std::uint64_t frame = host.Frame();
            auto* main = ScreenController::Current<MainScreen>();
            switch (step) {
                case Step::Waiting: {
                    testing::CloseStartPopups();
                    testing::SkipStartTutorial();
                    testing::CloseConversionScreen();
                    if (main == nullptr || main->state() != UIScreen<>::State::Normal || !AutoScreens::free()) return;
                    SideBarIconView* icon = GiftIconView(*main);
                    if (icon == nullptr) return;
                    listedBefore = true;
                    engine::ui::PointerData tap;
                    icon->OnPointerClick(tap);
                    step = Step::Tapped;
                    return;
                }
                case Step::Tapped: {
                    auto* screen = ScreenController::Current<CharacterGiftScreen>();
                    if (screen == nullptr || screen->state() != UIScreen<>::State::Normal) return;
                    const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
                    listedAfter = std::find(events.begin(), events.end(), SmallSystems::giftMailAvailible()) != events.end();
                    step = Step::Done;
                    quitAt = frame + 30;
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
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_TRUE(listedBefore);
    EXPECT_TRUE(log.Contains(">>> Relations.CollectCharacterGift")) << "the tap never reached the server";
    EXPECT_TRUE(log.Contains("Top screen is now CharacterGiftScreen"));
    EXPECT_FALSE(listedAfter) << "the day's gift is taken: the icon waits for the next one";
}

// The header key's text of a reward screen.
std::string RewardHeader(const RewardScreen& reward) {
    const LText* header = reward.header.Get();
    const korv::localization::ILkey* key = header != nullptr && header->text() ? header->text()->keySource() : nullptr;
    return key != nullptr ? key->debugValue() : std::string();
}

TEST_F(StartUpChoresLocalPlayTest, AfterAnUpdateTheNextStartClaimsTheUpdateRewardsThenAcceptsTheStartAward) {
    // A first start (a program of its own, stopped within its intro) stores the player.
    testing::StartOnceHeadless(TAMROWS_CLIENT_PATH, folder / "run");
    testing::ForgetUpdateActions(folder / "run");

    // The next start, each of its reward screens read and closed as a player would.
    const testing::LogLines log;
    std::vector<std::string> headers;
    std::uint64_t quietSince = 0;
    const ClientRunResult second = ClientApp::Run(LocalRun(6000), [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            ScreenController* screens = ScreenController::Instance();
            UIScreen<>* top = screens != nullptr ? screens->currentTopScreen() : nullptr;
            if (auto* reward = dynamic_cast<RewardScreen*>(top);
                reward != nullptr && reward->state() == UIScreen<>::State::Normal && !reward->shouldClose) {
                headers.push_back(RewardHeader(*reward));
                reward->Close();
                quietSince = 0;
                return;
            }
            testing::CloseStartPopups();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            if (dynamic_cast<MainScreen*>(top) == nullptr || top->state() != UIScreen<>::State::Normal || !AutoScreens::free()) {
                quietSince = 0;
                return;
            }
            if (quietSince == 0) quietSince = host.Frame();
            if (host.Frame() >= quietSince + 240) host.Loop().app.Quit();
        });
    });
    ASSERT_EQ(second.exitCode, 0) << second.failure;
    EXPECT_EQ(second.desyncs, 0);
    EXPECT_TRUE(log.Contains(">>> Status.ClaimUpdateRewards"));
    EXPECT_TRUE(log.Contains(">>> Mailbox.AcceptMail")) << "the start award was not accepted";
    const auto update = std::find(headers.begin(), headers.end(), "Подарок за обновление!");
    const auto award = std::find(headers.begin(), headers.end(), "Получите награду");
    ASSERT_NE(update, headers.end()) << ::testing::PrintToString(headers);
    ASSERT_NE(award, headers.end()) << ::testing::PrintToString(headers);
    EXPECT_LT(update, award) << "the update rewards come first";
}

}  // namespace
}  // namespace tamrows::client
