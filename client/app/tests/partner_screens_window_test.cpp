// The partner edition's sign-in and real-name screens over the home in the client's window, from
// the packed sample bundles: the sign-in screen with its explanation (the Apple button is offered
// on iPhone only, so a desktop shows none), the real-name screen with the pre-start explanation
// above the two fields; the screenshots show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/account/partner_screens.h"
#include "client/app/tests/support/screen_window_run.h"

namespace tamrows::client {
namespace {

class PartnerScreensWindowTest : public testing::ScreenWindowTest {
protected:
    PartnerScreensWindowTest() : ScreenWindowTest("partner-screens-window") {}
};

TEST_F(PartnerScreensWindowTest, TheSignInScreenExplainsItself) {
    testing::RunScreenCase({"partner_login_screen",
                            [] {
                                (void)ChinaLoginScreen::Show();
                                return true;
                            },
                            testing::TopScreen<ChinaLoginScreen>,
                            {"Sign in", "Sign in with your Apple account to play."}},
                           folder, "TAMROWS_PARTNER_SCREENSHOTS");
}

TEST_F(PartnerScreensWindowTest, TheRealNameScreenShowsThePreStartExplanationAboveItsFields) {
    testing::RunScreenCase({"partner_real_id_screen",
                            [] {
                                (void)ChinaRealIdScreen::Show(false);
                                return true;
                            },
                            testing::TopScreen<ChinaRealIdScreen>,
                            {"Real-name check",
                             "Enter your legal name and your resident identity card number before you start the game.", "Name",
                             "ID number", "OK"}},
                           folder, "TAMROWS_PARTNER_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
