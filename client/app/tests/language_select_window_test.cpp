// The language select screen over the home in the client's window, from the packed sample bundle:
// the English locale is current, so its row is the highlighted one and Russian is offered; the
// screenshot shows it.
#include <gtest/gtest.h>

#include "client/account/settings/language_select_screen.h"
#include "client/app/tests/support/screen_window_run.h"

namespace tamrows::client {
namespace {

class LanguageSelectWindowTest : public testing::ScreenWindowTest {
protected:
    LanguageSelectWindowTest() : ScreenWindowTest("language-select-window") {}
};

TEST_F(LanguageSelectWindowTest, TheCurrentLanguageIsHighlightedAboveTheOtherOffered) {
    testing::RunScreenCase({"language_select_screen",
                            [] {
                                (void)LanguageSelectScreen::Show();
                                return true;
                            },
                            testing::TopScreen<LanguageSelectScreen>,
                            {"Language", "English", "Russian"}},
                           folder, "TAMROWS_LANGUAGE_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
