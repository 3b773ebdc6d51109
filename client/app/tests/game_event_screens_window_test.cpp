// The event-wide screens opened in the client's window from the packed sample over the home: the
// running fair's welcome screen with the player's name and the time left, and the end screen with
// the rewards the player had not collected.
#include <gtest/gtest.h>

#include <memory>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_completed_screen.h"
#include "client/features/events/core/game_event_enter_screen.h"
#include "client/features/events/core/game_event_system.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

class GameEventScreensWindowTest : public testing::ScreenWindowTest {
protected:
    GameEventScreensWindowTest() : ScreenWindowTest("game-event-screens-window") {}
};

// TAMROWS_GAME_EVENT_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_F(GameEventScreensWindowTest, TheEnterScreenGreetsThePlayerForTheRunningFair) {
    const testing::ScreenCase c{"game_event_enter_screen",
                                [] {
                                    GameEventSystem* system = GameEventSystem::Instance();
                                    if (system == nullptr || system->AllActiveEvents().empty()) return false;
                                    (void)GameEventEnterScreen::Show(system->AllActiveEvents().front());
                                    return true;
                                },
                                [] { return TopScreen<GameEventEnterScreen>(); },
                                {"The fair begins!", "Player", "A fairy-tale ball is coming!", "Let's go!"}};
    testing::RunScreenCase(c, folder, "TAMROWS_GAME_EVENT_SCREENSHOTS");
}

TEST_F(GameEventScreensWindowTest, TheCompletedScreenListsTheUncollectedRewards) {
    const testing::ScreenCase c{"game_event_completed_screen",
                                [] {
                                    auto gameEvent = std::make_shared<configs::GameEventData>();
                                    gameEvent->caption = korv::localization::Lkey<>(std::string("Sample.HarvestFair.Caption"), "Harvest fair");
                                    configs::GameEventCompletionResponse response;
                                    response.uncollectedAwards = {configs::ItemStack::Money(250), configs::ItemStack::Cash(5),
                                                                  configs::ItemStack::Money(50)};
                                    response.rewards = {configs::ItemStack::Money(300), configs::ItemStack::Cash(5)};
                                    (void)GameEventCompletedScreen::Show(gameEvent, response);
                                    return true;
                                },
                                [] { return TopScreen<GameEventCompletedScreen>(); },
                                {"Harvest fair", "Rewards you had not collected", "300", "Great"}};
    testing::RunScreenCase(c, folder, "TAMROWS_GAME_EVENT_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
