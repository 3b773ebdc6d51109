// The reward of a shown notification in the client's window: the sample's "EnergyFull" stands in
// the stored schedule as fired a minute ago, the app comes back, the reward is claimed from the
// local server and its queued reward screen opens over the home under "Unexpected gift".
#include <gtest/gtest.h>

#include <string>

#include "client/account/notifications/notification_system.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/kernel/frame_schedule.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {
namespace {

// Puts the sample's energy notification into the stored schedule as shown a minute ago and
// resumes the app; false while the configuration has no such template.
bool ResumeAfterTheEnergyNotification() {
    const configs::NotificationConfig* config = configs::NotificationConfig::Instance();
    if (config == nullptr || NotificationSystem::Instance() == nullptr) return false;
    for (const auto& data : config->elements) {
        if (data->editorName != "EnergyFull") continue;
        NotificationSystem::ScheduledNotificationStorage::Get().push_back(
            {data->id(), std::nullopt, korv::Timestamp::Now() - korv::Duration::Minutes(1)});
        FrameSchedule::Get().FakePause(false);
        return true;
    }
    return false;
}

class NotificationRewardWindowTest : public testing::ScreenWindowTest {
protected:
    NotificationRewardWindowTest() : ScreenWindowTest("notification-reward-window") {}
};

TEST_P(NotificationRewardWindowTest, TheQueuedRewardScreenOpensUnderItsHeader) {
    testing::RunScreenCase({"notification_reward", ResumeAfterTheEnergyNotification, testing::TopScreen<RewardScreen>,
                            {"Unexpected gift"}},
                           folder, "TAMROWS_NOTIFICATION_REWARD_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Window, NotificationRewardWindowTest, ::testing::Values(0));

}  // namespace
}  // namespace tamrows::client
