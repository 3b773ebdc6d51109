// The daily quests screen opened in the client's window from the packed sample over the home: the
// day's three sample exercises with their icons, rewards and progress, and the sprint's three
// steps with the final prize.
#include <gtest/gtest.h>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/daily/daily_quest_new_screen.h"
#include "shared/modules/progression/daily_quests.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class DailyQuestsWindowTest : public testing::ScreenWindowTest {
protected:
    DailyQuestsWindowTest() : ScreenWindowTest("daily-quests-window") {}
};

// The screen shows the generated day: every card's task text and the sprint's last score.
// TAMROWS_DAILY_QUEST_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(DailyQuestsWindowTest, TheScreenShowsTheDaysExercisesAndTheSprint) {
    const testing::ScreenCase c{"daily_quest_new_screen",
                                [] {
                                    // The start-up's day change generates the day first.
                                    if (modules::DailyQuests::InstanceReadonly().active.empty()) return false;
                                    (void)DailyQuestNewScreen::Show();
                                    return true;
                                },
                                [] { return TopScreen<DailyQuestNewScreen>(); },
                                {"Daily quests", "Clear any obstacles", "Finish a craft", "Complete the other quests of the day", "Final prize"}};
    testing::RunScreenCase(c, folder, "TAMROWS_DAILY_QUEST_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
