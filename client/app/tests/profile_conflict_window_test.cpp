// Two stored local profiles in the client's window: the device's (the local player's) and the one
// of a Facebook account signed in on this device. The login offers both on the profile-conflict
// screen over the start-up; the screenshot shows it. The confirmed choice logs in as the chosen
// profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/account/profile_conflict_screen.h"
#include "client/account/tests/support/test_sign_in_plugins.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "shared/runtime/profile.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

constexpr const char* kSocialPlayer = "friend-fb";

class ProfileConflictWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-conflict-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    ClientOptions Options() const { return testing::LocalWindowOptions(folder / "run"); }
    std::filesystem::path Profiles() const { return folder / "run" / "profiles"; }

    std::filesystem::path folder;
};

TEST_F(ProfileConflictWindowTest, TheLoginOffersBothStoredProfilesAndTheChoiceLogsInAsIt) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    // A first start stores the local player; the Facebook account's profile is a copy of it.
    testing::StartOnceHeadless(TAMROWS_CLIENT_PATH, folder / "run");
    ASSERT_TRUE(std::filesystem::exists(Profiles() / "local-player.profile"));
    std::filesystem::copy_file(Profiles() / "local-player.profile", Profiles() / (std::string(kSocialPlayer) + ".profile"));

    ClientOptions options = Options();
    options.frames = 3000;
    options.framesGiven = true;
    const std::filesystem::path shot = folder / "profile_conflict.png";
    options.screenshot = (folder / "after_choice.png").string();
    std::uint64_t frame = 0, shownAt = 0;
    std::set<std::string> drawn;
    std::optional<std::string> loggedInAs;
    bool chose = false;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::TestFaceBook& facebook = testing::TestFaceBook::Install(kSocialPlayer, "window-token");
        facebook.signedIn = true;
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (shownAt == 0 && testing::TopScreen<ProfileConflictScreen>() != nullptr) shownAt = frame;
            if (shownAt == 0) return;
            if (frame == shownAt + 60) {
                // The picture of the open screen, before the choice.
                if (auto* device = dynamic_cast<engine::window::GlDevice*>(&host.GraphicsDevice())) device->Screenshot(shot.string());
                for (LText* label : testing::TopScreen<ProfileConflictScreen>()->FindAllInChildren<LText>(false)) {
                    drawn.insert(label->RawText());
                }
                // The Facebook profile shows first (equal levels keep the answer's order).
                ProfileConflictScreen* screen = ScreenController::Current<ProfileConflictScreen>();
                screen->list.Elements().front()->SelectClick();
                chose = true;
            }
            if (chose && testing::TopScreen<MessageBoxPopup>() != nullptr) {
                ScreenController::Current<MessageBoxPopup>()->CloseOk();
            }
            const korv::Profile* profile = korv::Profile::current();
            if (chose && profile != nullptr && !profile->id().empty()) {
                loggedInAs = profile->id();
                host.Loop().app.Quit();
            }
        });
    });
    ASSERT_NE(shownAt, 0u) << "the conflict screen never showed: " << result.failure;
    for (const char* text : {"Profile on this device", "Profile on Facebook", "Two saved games: choose the one to keep", "Choose"}) {
        EXPECT_TRUE(drawn.count(text) > 0) << "no text shows " << text;
    }
    for (const std::string& text : drawn) EXPECT_EQ(text.find("???"), std::string::npos) << text;
    EXPECT_EQ(loggedInAs, kSocialPlayer);
    // The signed-in account's token went nowhere near the support log.
    std::ifstream supportLog(folder / "run" / "data" / "log.log", std::ios::binary);
    const std::string logged{std::istreambuf_iterator<char>(supportLog), {}};
    EXPECT_NE(logged.find(kSocialPlayer), std::string::npos) << "the support log is the run's";
    EXPECT_EQ(logged.find("window-token"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(shot, std::ios::binary);
    EXPECT_EQ(engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}}).width, 1280);
    if (const char* keep = std::getenv("TAMROWS_KEEP_PROFILE_CONFLICT")) {
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(), std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace tamrows::client
