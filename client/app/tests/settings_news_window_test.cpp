// The settings screen's news tab over the home in the client's window, from the packed sample
// bundle, over local play's news: the gift item "Welcome" is first, marked new, with its "Collect"
// button; the item with an action offers "Go"; the item whose picture address fails still shows.
// The screenshot shows the tab.
#include <gtest/gtest.h>

#include <string>

#include "client/account/settings/settings_screen.h"
#include "client/app/tests/support/screen_window_run.h"

namespace tamrows::client {
namespace {

class SettingsNewsWindowTest : public testing::ScreenWindowTest {
protected:
    SettingsNewsWindowTest() : ScreenWindowTest("settings-news-window") {}
};

TEST_F(SettingsNewsWindowTest, TheNewsTabShowsWelcomeNewWithItsCollectButton) {
    bool welcomeNew = false, welcomeCollects = false;
    testing::RunScreenCase(
        {"settings_news",
         [] {
             (void)SettingsScreen::Show(true);
             return true;
         },
         [&]() -> engine::core::SceneObject* {
             auto* shown = testing::TopScreen<SettingsScreen>();
             if (shown == nullptr) return nullptr;
             SettingsScreen& screen = *shown->Get<SettingsScreen>();
             const std::vector<NewsElement*> rows = screen.news.Elements();
             if (rows.empty()) return nullptr;
             welcomeNew = rows.front()->IsNew && rows.front()->newMarker.Get()->ActiveSelf();
             welcomeCollects = rows.front()->hasGift && rows.front()->button.Get()->ActiveSelf();
             return shown;
         },
         {"Welcome", "A gift to start with", "Collect", "NEW", "A new look", "Go", "Photo of the week"}},
        folder, "TAMROWS_SETTINGS_SCREENSHOTS");
    if (IsSkipped()) return;
    EXPECT_TRUE(welcomeNew);
    EXPECT_TRUE(welcomeCollects);
}

}  // namespace
}  // namespace tamrows::client
