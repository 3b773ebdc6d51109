// The online bonus in the client's window from the packed sample over the home: the start-up of the
// sample ("FirstMinutes": steps of 5, 10 and 15 minutes) starts at the first check of the session,
// lists its icon in the HUD's right list, and the icon opens the gifts screen in the start-up's skin
// with the first step in progress and the later ones locked.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/bonuses/gifts_for_online_screen.h"
#include "client/features/retention/bonuses/online_bonus_system.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class OnlineBonusWindowTest : public testing::ScreenWindowTest {
protected:
    OnlineBonusWindowTest() : ScreenWindowTest("online-bonus-window") {}
};

const testing::ScreenCase& OnlineBonusScreenCase(std::size_t index) {
    static const std::vector<testing::ScreenCase> cases = {
        // Tapping the HUD icon of the running start-up.
        {"gifts_for_online_screen",
         [] {
             OnlineBonusSystem* system = OnlineBonusSystem::Instance();
             if (system == nullptr || system->hudEvent == nullptr || korv::Profile::current() == nullptr) return false;
             if (!modules::OnlineBonus::InstanceReadonly().startup) return false;
             system->hudEvent->Click();
             return true;
         },
         [] { return TopScreen<GiftsForOnlineScreen>(); },
         {"Gifts for playing", "Stay in the game to collect every gift", "Locked", "20", "2", "3"}},
    };
    return cases.at(index);
}

// The screen comes with its texts resolved and a picture per step's reward.
// TAMROWS_ONLINE_BONUS_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_P(OnlineBonusWindowTest, TheScreenOpensWithItsTexts) {
    testing::RunScreenCase(OnlineBonusScreenCase(GetParam()), folder, "TAMROWS_ONLINE_BONUS_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, OnlineBonusWindowTest, ::testing::Range<std::size_t>(0, 1),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return OnlineBonusScreenCase(info.param).name; });

}  // namespace
}  // namespace tamrows::client
