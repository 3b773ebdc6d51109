// The friend invitation screen over the home in the client's window, from the packed sample
// bundle: its title, the reward per friend, the way to the sample's first goal (3 friends) with
// its rewards' button, the invite button and the try-again link. The screenshot shows it.
#include <gtest/gtest.h>

#include "client/account/settings/invite_friend_screen.h"
#include "client/app/tests/support/screen_window_run.h"

namespace tamrows::client {
namespace {

class InviteFriendWindowTest : public testing::ScreenWindowTest {
protected:
    InviteFriendWindowTest() : ScreenWindowTest("invite-friend-window") {}
};

TEST_F(InviteFriendWindowTest, TheInvitationScreenShowsTheRewardAndTheInviteButton) {
    testing::RunScreenCase({"invite_friend_screen",
                            [] {
                                (void)InviteFriendScreen::Show();
                                return true;
                            },
                            testing::TopScreen<InviteFriendScreen>,
                            {"Invite a friend", "For each friend:", "Goal rewards", "Invite", "The link did not work?"}},
                           folder, "TAMROWS_INVITE_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
