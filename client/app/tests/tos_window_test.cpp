// The terms screen in the client's window over local play: with a configured terms version above
// the one the profile accepted, the login shows the terms screen without its decline button;
// accepting stores the version, and the next login (a re-initialisation) shows nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/account/tos_screen.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/gui/core/screen_controller.h"
#include "client/startup/initialization.h"
#include "engine/ui/controls.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/profile/status.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {
namespace {

// Serves both as the value written into the configuration and as the one the profile must hold
// afterwards, so the checks cannot drift apart from the setup.
constexpr std::int32_t kConfiguredTosVersion = 4;

// A status that cannot be read gives -1, which fails the comparison with 4 as an ordinary
// expectation instead of throwing out of the frame callback.
std::int32_t TosWindowAcceptedVersion() {
    try {
        return Status::InstanceReadonly().tosVersion;
    } catch (const std::exception&) {
        return -1;
    }
}

TEST(TosWindowTest, ANewerTermsVersionAsksOnceAndTheNextLoginShowsNothing) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    std::string pattern = (std::filesystem::temp_directory_path() / "tos-window-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so the path is taken from `pattern`
    // only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    testing::StartOnceHeadless(TAMROWS_CLIENT_PATH, folder / "run");

    ClientOptions options = testing::LocalWindowOptions(folder / "run");
    // A cap for a run in which the screen never comes. Otherwise the run ends itself: first seen
    // at frame 500, accepted at 530, restarted at 650, quit at 1230.
    options.frames = 4000;
    options.framesGiven = true;
    std::uint64_t frame = 0, shownAt = 0, acceptedAt = 0;
    int shown = 0, shownAfterRestart = 0, initsAtRestart = -1;
    // Like the other readings, these start at values that fail the checks below, so a run whose
    // callback never gets that far cannot pass.
    bool declineShown = true, restarted = false;
    std::int32_t stored = -1;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        // The deployment's terms version, raised above the stored profile's at each initialisation
        // (before the pre-load step reads it).
        korv::SharedInitialization::OnEachInitialization([] {
            if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
                // Instance() gives a const pointer, so the cast is what lets the shared object be
                // changed in place. Since this runs for the second login too, that login also
                // compares against 4.
                const_cast<configs::GlobalConfigs*>(global)->tosVersion = kConfiguredTosVersion;
            }
        });
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            TosScreen* tos = testing::TopScreen<TosScreen>() != nullptr ? ScreenController::Current<TosScreen>() : nullptr;
            // Once accepted, the screen is neither counted nor pressed again while it may still be
            // closing.
            if (tos != nullptr && acceptedAt == 0) {
                if (shownAt == 0) {
                    ++shown;
                    shownAt = frame;
                    // A missing button counts as shown, so a broken reference fails the test
                    // instead of looking like a hidden button.
                    declineShown = tos->declineButton.Get() == nullptr || tos->declineButton.Get()->ActiveSelf();
                }
                if (frame == shownAt + 30) {
                    // The picture of the open screen (kept where TAMROWS_KEEP_TOS names a folder).
                    if (const char* keep = std::getenv("TAMROWS_KEEP_TOS")) {
                        if (auto* device = dynamic_cast<engine::window::GlDevice*>(&host.GraphicsDevice())) {
                            device->Screenshot((std::filesystem::path(keep) / "tos_screen.png").string());
                        }
                    }
                    // Invokes the button's listeners directly, without any pointer input.
                    tos->acceptButton.Get()->Get<engine::ui::Button>()->onClick.Invoke();
                    acceptedAt = frame;
                }
            }
            // Counts frames, not openings: a single frame with the screen on top after the restart
            // is enough to fail.
            if (restarted && tos != nullptr) ++shownAfterRestart;
            // Leaves 120 frames for the acceptance to reach the profile. The version is read
            // before the re-initialisation, so it shows what the first login stored.
            if (acceptedAt != 0 && !restarted && frame == acceptedAt + 120) {
                stored = TosWindowAcceptedVersion();
                initsAtRestart = korv::SharedInitialization::initId();
                restarted = true;
                Initialization::ReInitialize("test");
            }
            // Counted from the acceptance, which leaves the second login 580 frames. The raised
            // initialisation id shows that it ran, so seeing no screen is a real result.
            if (restarted && frame == acceptedAt + 700) {
                EXPECT_GT(korv::SharedInitialization::initId(), initsAtRestart) << "the second login ran";
                EXPECT_EQ(TosWindowAcceptedVersion(), kConfiguredTosVersion);
                host.Loop().app.Quit();
            }
        });
    });
    EXPECT_EQ(shown, 1) << result.failure;
    EXPECT_FALSE(declineShown) << "outside the partner edition the player can only accept";
    EXPECT_EQ(stored, kConfiguredTosVersion) << "accepting sends the configured version";
    EXPECT_TRUE(restarted);
    EXPECT_EQ(shownAfterRestart, 0) << "the next login shows nothing";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tamrows::client
