// Local notifications in the client program over local play: once the player has spent energy, a
// pause hands the sample's "EnergyFull" notification to the engine host's notification service;
// the virtual time passes it while the app is away, the player taps it, and the resume reports the
// tap and the shown notification to the local server and claims its reward, which queues the
// reward screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/account/notifications/notification_system.h"
#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/platform/local_notifications.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/economy/inventory.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/social/notifications.h"
#include "shared/profile/object_with_group.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

// Drives one run of the client through a pause and a resume with a small state machine held in a
// frame hook. The hook is called once a frame, does at most one step's work and returns, so
// whatever a step sets off is looked at on a later frame. The steps go Playing, Paused, Away,
// Back, Done, and each relies on what the one before left in the test's locals, which the hook
// captures by reference. Those locals and the collected log lines are checked once the run has
// ended.
class NotificationsLocalPlayTest : public testing::ClientProgramTest {
protected:
    NotificationsLocalPlayTest() : ClientProgramTest("notifications-local-play") {}
};

// The sample's energy notification template.
std::shared_ptr<configs::LocalNotificationData> EnergyFullTemplate() {
    // The result is null both without a configuration and without a matching template, so callers
    // test the pointer before they use its id.
    const configs::NotificationConfig* config = configs::NotificationConfig::Instance();
    if (config == nullptr) return nullptr;
    for (const auto& data : config->elements) {
        if (data->editorName == "EnergyFull") return data;
    }
    return nullptr;
}

// The sample home's bush (object 1 on cell 1 of the home, 12293) takes a first unit of energy
// into its progress: the player spends energy as a tap on it would.
void SpendEnergyOnTheBush() {
    auto clear = std::make_shared<modules::Scenes::Clear>();
    clear->scene = configs::GameData::Get<configs::HomeSceneData>(static_cast<korv::ItemId>(12293));
    clear->obstacle = ObjectWithGroup{SceneId{1}, CloudId{1}};
    clear->energy = 1;
    korv::RequestClientExtensions::Run(*clear);
}

// A store exactly at its maximum, or above it, gives false: 30 of 30 is not below, 29 of 30 is.
bool EnergyBelowMax() {
    if (korv::Profile::current() == nullptr) return false;
    const EnergyWrapper energy = Inventory::InstanceReadonly().Energy(configs::EnergyType::Normal);
    return energy.count() < energy.max();
}

TEST_F(NotificationsLocalPlayTest, APauseAfterSpendingEnergySchedulesEnergyFullAndTheTapClaimsItsReward) {
    ClientOptions options = LocalRun(6000);
    const testing::LogLines log;
    enum class Step { Playing, Paused, Away, Back, Done };
    Step step = Step::Playing;
    std::uint64_t mainFreeAt = 0, quitAt = 0;
    std::optional<engine::platform::LocalNotification> scheduled;
    bool spent = false;
    bool shownWhileAway = false, rewardQueued = false, rewardCollected = false;
    std::string energyState;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            // Called on each frame in every step, ahead of the switch: these screens come up at
            // times of their own, and Playing needs the main screen current and in its Normal
            // state.
            testing::CloseStartPopup();
            testing::SkipStartTutorial();
            testing::CloseConversionScreen();
            const std::uint64_t frame = host.Frame();
            engine::platform::LocalNotifications& device = host.Notifications();
            engine::platform::HeadlessPlatform& platform = host.Platform();
            switch (step) {
                case Step::Playing: {
                    auto* main = ScreenController::Current<MainScreen>();
                    if (main == nullptr || main->state() != UIScreen<>::State::Normal || NotificationSystem::Instance() == nullptr) return;
                    // Zero stands for "not seen yet", so only the first free frame is kept. Free
                    // first at frame 900, the step goes on from frame 960.
                    if (mainFreeAt == 0) mainFreeAt = frame;
                    if (frame < mainFreeAt + 60) return;
                    // The flag lets the bush take energy once only; later frames just wait for the
                    // count to fall. The last reading is kept for the failure message after the
                    // run.
                    if (!EnergyBelowMax()) {
                        const EnergyWrapper energy = Inventory::InstanceReadonly().Energy(configs::EnergyType::Normal);
                        energyState = std::to_string(energy.count()) + " of " + std::to_string(energy.max());
                        if (!spent) SpendEnergyOnTheBush();
                        spent = true;
                        return;
                    }
                    platform.Script(platform.Frame(), {engine::loop::PlatformEvent::Kind::Pause});
                    step = Step::Paused;
                    return;
                }
                case Step::Paused: {
                    const auto energyFull = EnergyFullTemplate();
                    // Other notifications may be scheduled too, so the template's id in the intent
                    // data picks the right one. It is copied, as the later steps and the checks
                    // after the run still need it.
                    for (const auto& [id, notification] : device.Scheduled()) {
                        if (energyFull && notification.intentData == energyFull->id()) scheduled = notification;
                    }
                    // Without a fire time there is nothing to wait for: the run ends early and the
                    // empty optional reports it below.
                    if (!scheduled) {
                        host.Loop().app.Quit();
                        return;
                    }
                    // The app stays away until a minute after the notification fired.
                    platform.frameSeconds = scheduled->fireTime - device.Now() + 60;
                    // A single long frame covers the whole absence: with 1800 seconds left to the
                    // fire time it lasts 1860.
                    step = Step::Away;
                    return;
                }
                case Step::Away: {
                    // Set back first, or each later frame would last as long as the absence.
                    platform.frameSeconds = 1.0 / 60;
                    for (const int id : device.Shown()) {
                        // The lookup needs a shown notification to be still listed among the
                        // scheduled ones, since at() throws for an unknown id.
                        if (device.Scheduled().at(id).intentData == scheduled->intentData) {
                            shownWhileAway = true;
                            device.ScriptTap(id);
                        }
                    }
                    // Scripted after the tap, so the tap is already there when the app comes back.
                    // It is scripted even if nothing was shown; shownWhileAway then stays false
                    // and tells of it.
                    platform.Script(platform.Frame(), {engine::loop::PlatformEvent::Kind::Resume});
                    step = Step::Back;
                    return;
                }
                case Step::Back: {
                    // The reward screen may still be waiting in the queue or be open already, and
                    // either counts. The flag stays set once the screen has moved on.
                    for (const auto& screen : AutoScreens::ShowLaterQueue) {
                        if (std::dynamic_pointer_cast<RewardScreen::RewardScreenData>(screen)) rewardQueued = true;
                    }
                    if (ScreenController::Current<RewardScreen>() != nullptr) rewardQueued = true;
                    const auto energyFull = EnergyFullTemplate();
                    if (energyFull && korv::Profile::current() != nullptr &&
                        !modules::Notifications::InstanceReadonly().CanCollectForNotification(energyFull)) {
                        rewardCollected = true;
                    }
                    // The two flags may be set on different frames. Once both are, the run goes on
                    // for 120 frames, so a desync or log line that comes in then still counts.
                    if (rewardQueued && rewardCollected) {
                        step = Step::Done;
                        quitAt = frame + 120;
                    }
                    return;
                }
                case Step::Done:
                    if (frame >= quitAt) host.Loop().app.Quit();
                    return;
            }
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(result.desyncs, 0);
    // An empty reading in this message means the step never got as far as finding the energy full.
    ASSERT_NE(step, Step::Playing) << "the energy never went below its maximum: " << energyState;
    // This has to stop the test on failure, as the lines below dereference the optional.
    ASSERT_TRUE(scheduled.has_value()) << "the pause scheduled no EnergyFull";
    EXPECT_EQ(scheduled->channel, "energy");
    EXPECT_EQ(scheduled->smallIcon, "energy");
    EXPECT_EQ(scheduled->title, "Energy is full") << "the sample locale's text";
    EXPECT_TRUE(shownWhileAway) << "the virtual time never passed the notification";
    EXPECT_TRUE(rewardCollected) << "the notification's reward was never claimed";
    EXPECT_TRUE(rewardQueued) << "no reward screen was queued";
    // The flags above come from the client's own state; the request names in the log cover the
    // exchange with the server.
    const auto logged = [&log](const std::string& text) { return log.Contains(text); };
    EXPECT_TRUE(logged("PushNotificationsOpen")) << "the tap never reached the server";
    EXPECT_TRUE(logged("PushNotificationsShow")) << "the shown notification never reached the server";
    EXPECT_TRUE(logged("Notifications.CollectNotificationReward")) << "the reward claim never reached the server";
}

}  // namespace
}  // namespace tamrows::client
