// The migration notice and the new-version screen over the home in the client's window, from the
// packed sample bundles; the sample has no update rewards, so the new-version screen offers "+0"
// energy. The screenshots show them.
#include <gtest/gtest.h>

#include "client/account/settings/migration_screens.h"
#include "client/app/tests/support/screen_window_run.h"

namespace tamrows::client {
namespace {

class MigrationScreensWindowTest : public testing::ScreenWindowTest {
protected:
    MigrationScreensWindowTest() : ScreenWindowTest("migration-screens-window") {}
};

TEST_F(MigrationScreensWindowTest, NewVersionScreenOffersTheUpdateEnergy) {
    testing::RunScreenCase({"new_version_screen",
                            [] {
                                (void)NewVersionScreen::Show();
                                return true;
                            },
                            testing::TopScreen<NewVersionScreen>,
                            {"A new version is out", "Energy for updating", "Update"}},
                           folder, "TAMROWS_MIGRATION_SCREENSHOTS");
}

TEST_F(MigrationScreensWindowTest, MigrationScreenTellsOfTheMove) {
    testing::RunScreenCase({"migration_screen",
                            [] {
                                (void)MigrationScreen::Show();
                                return true;
                            },
                            testing::TopScreen<MigrationScreen>,
                            {"Your home has moved", "Tap to continue"}},
                           folder, "TAMROWS_MIGRATION_SCREENSHOTS");
}

}  // namespace
}  // namespace tamrows::client
