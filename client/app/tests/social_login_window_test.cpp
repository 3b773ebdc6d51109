// The social-login screen over the home in the client's window, from the packed sample bundle:
// nothing is signed in on a desktop, where Google is not offered, so the Facebook button shows
// alone under the sign-in message and the reward promise; the screenshot shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/account/social_login_screen.h"
#include "client/app/tests/support/screen_window_run.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

class SocialLoginWindowTest : public testing::ScreenWindowTest {
protected:
    SocialLoginWindowTest() : ScreenWindowTest("social-login-window") {}
};

TEST_F(SocialLoginWindowTest, OnADesktopOnlyFacebookShowsUnderTheSignInMessage) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    testing::ExpectScreenOpens(
        folder, "social_login_screen",
        [] {
            (void)SocialLoginScreen::Show();
            return true;
        },
        testing::TopScreen<SocialLoginScreen>,
        {"Save your progress", "Sign in to save your progress", "Facebook", "Reward for saving the progress"},
        "TAMROWS_SOCIAL_LOGIN_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
