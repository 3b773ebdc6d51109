/*
 * Checks the fox screen, which offers a paid recharge or an invitation and shows a timer bar until
 * the next reward. The stage opens the screen inside a coroutine that stores its answer in
 * `result`, so a test can act on the open screen and later read how it closed. The cash
 * confirmation stays pending until the test completes `answer`, which makes the time during a
 * purchase check observable.
 */
#include "client/screens/home/tools/energy_fox_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/tools/tests/support/tool_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The tool world with the fox screen (a recharge button, an invitation button, a timer bar) and
// the purchase popup of a missing price recorded: each opening waits for the test's answer.
class FoxStage {
public:
    FoxStage() {
        UserGlobal::EnsureEnoughInProgress = -1;
        w.LoadTool<EnergyFoxScreen>("Fox", [this](EnergyFoxScreen& s, engine::core::SceneObject& o) {
            s.rechargeButton = &w.Button(o, "Recharge");
            s.invitationButton = &w.Button(o, "Invite");
            engine::core::SceneObject& bar = w.world.table().Create("Bar", &o);
            s.nextRewardTimer.barImage = &bar.Add<engine::ui::SpriteImage>();
        });
        // More than the recharge cost of 50, so the confirmation is what stands between a tap and
        // the purchase.
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = 100;
        UserGlobal::Screens().cashSpendConfirmEnabled = [] { return true; };
        UserGlobal::Screens().confirmCash = [this](std::int32_t cash) {
            confirmations.push_back(cash);
            return answer.GetTask();
        };
    }
    // The order matters. A purchase still waiting is answered first and gets frames to finish,
    // then a screen left open is closed so that Await can complete and write `result`. The hooks
    // that capture this stage are replaced only after that.
    ~FoxStage() {
        answer.SetResult(false);
        w.Frames(2);
        if (UIScreen<>* top = w.Top(); top != nullptr && top != w.mainScreen) top->Close();
        w.Frames(30);
        UserGlobal::Screens() = ShortageScreens();
        HomeServices::Reset();
    }
    // `nextIn` counts seconds from now, and a negative value puts the timer in the past. With a
    // duration of 100, a value of 60 means that 40 seconds have already elapsed.
    EnergyFoxScreen::Data Data(std::int64_t nextIn) const {
        EnergyFoxScreen::Data data;
        data.chargedCost = ItemStack::Cash(50);
        data.nextTimer = korv::Timestamp(w.clock.now + nextIn);
        data.duration = korv::Duration(100);
        data.chargesCount = 2;
        return data;
    }
    // Opens the screen and keeps its answer.
    EnergyFoxScreen& Open(const EnergyFoxScreen::Data& data) {
        // Clears the answer of an earlier opening, so a set value belongs to this one.
        result.reset();
        RunToolFlow(Await(data), "fox: ");
        w.Frames(30);
        auto* open = ScreenController::Instance()->GetTopScreen<EnergyFoxScreen>();
        EXPECT_NE(open, nullptr);
        return *open;
    }
    // The data is taken by value so that the coroutine keeps its own copy; the tests pass a
    // temporary that is gone long before the screen closes.
    korv::Task<void> Await(EnergyFoxScreen::Data data) { result = co_await EnergyFoxScreen::ShowAndWait(data); }

    ToolWorld w;
    korv::TaskCompletionSource<bool> answer;
    std::vector<std::int32_t> confirmations;
    // Empty while the screen is open, then the value it closed with.
    std::optional<bool> result;
};

TEST(EnergyFoxScreen, ThePassedTimerRunsNoRoutineAndAFutureOneFillsTheBar) {
    FoxStage s;
    EnergyFoxScreen& passed = s.Open(s.Data(-5));
    EXPECT_FALSE(passed.timerRunning());
    // The timer passed 5 seconds ago, so no routine runs and the bar keeps the fill it had before.
    EXPECT_FLOAT_EQ(passed.nextRewardTimer.barImage->fillAmount, 1.0f) << "not updated";
    passed.Close();
    s.w.Frames(30);

    EnergyFoxScreen& running = s.Open(s.Data(60));
    EXPECT_TRUE(running.timerRunning());
    // (100 - 60) / 100 gives 0.4. The bounds of 0.35 and 0.6 leave room for the time that passes
    // while the screen opens.
    EXPECT_GT(running.nextRewardTimer.barImage->fillAmount, 0.35f) << "about 40 of 100 seconds elapsed";
    EXPECT_LT(running.nextRewardTimer.barImage->fillAmount, 0.6f);
    running.Close();
    s.w.Frames(2);
    EXPECT_FALSE(running.timerRunning()) << "closing stops the routine";
}

TEST(EnergyFoxScreen, ADoubleTapOnRechargeStartsOneCheckAndPayingClosesWithTrue) {
    FoxStage s;
    EnergyFoxScreen& fox = s.Open(s.Data(60));
    RunToolFlow(fox.OnRechargeButtonClick(), "fox: ");
    // The first call is still waiting for `answer`, so this second one has to be dropped instead
    // of asking again.
    RunToolFlow(fox.OnRechargeButtonClick(), "fox: ");
    s.w.Frames(2);
    EXPECT_EQ(s.confirmations, std::vector<std::int32_t>{50}) << "one purchase check";
    EXPECT_FALSE(fox.rechargeButton->interactable);
    s.answer.SetResult(true);
    s.w.Frames(30);
    EXPECT_EQ(s.result, std::optional<bool>(true));
}

TEST(EnergyFoxScreen, TheInvitationButtonClosesWithFalseAndThenOpensTheInvitations) {
    FoxStage s;
    std::vector<std::optional<bool>> resultWhenOpened;
    // Stores a copy of the result at each call, so the size of the list is also the number of
    // times the invitations were opened.
    HomeServices::Current().openInvites = [&s, &resultWhenOpened] { resultWhenOpened.push_back(s.result); };
    EnergyFoxScreen& fox = s.Open(s.Data(60));
    fox.OnClickInvitationButton();
    s.w.Frames(30);
    EXPECT_EQ(resultWhenOpened.size(), 1u);
    EXPECT_EQ(s.result, std::optional<bool>(false));
    EXPECT_EQ(ScreenController::Instance()->GetTopScreen<EnergyFoxScreen>(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
