/*
 * Checks when a notification's reward may be collected, how a refusal reads and how collection
 * times survive storage. Each test builds its own world, adds two notifications to the loaded
 * configs and sends collection requests to the module of the current profile. Time moves only
 * through the profile's clock, so elapsed times are exact to the second.
 */
#include "shared/modules/social/notifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/social/tests/support/social_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::LocalNotificationData;
using configs::testing::FailureOf;
using configs::testing::MakeComponent;
using korv::Duration;

// A notification paying 5 Money at most once a day, and one without a delay.
class NotificationsTest : public ::testing::Test {
protected:
    // The templates must be filled before `Load`, which reloads the configs with `extraItems` and
    // starts a fresh profile.
    NotificationsTest() {
        daily->reward = {ItemStack::Money(5)};
        daily->minDelayBetweenRewards = Duration::Days(1);
        instant->reward = {ItemStack::Cash(1)};
        templates->elements = {daily, instant};
        world.extraItems = {templates};
        world.Load();
    }
    // Looked up on each call because `Load` replaces the profile; a reference kept across it would
    // dangle.
    Notifications& notifications() { return world.profile->GetModule<Notifications>(false); }
    // Returns the refusal's text, or an empty string when the reward was paid.
    std::string Collect(const std::shared_ptr<LocalNotificationData>& notification) {
        Notifications::CollectNotificationReward request;
        request.notification = notification;
        return FailureOf([&] { world.Answer<Inventory::RewardsResponse>(request, notifications()); });
    }

    SocialWorld world;
    std::shared_ptr<LocalNotificationData> daily = MakeComponent<LocalNotificationData>(1, "daily");
    std::shared_ptr<LocalNotificationData> instant = MakeComponent<LocalNotificationData>(2, "instant");
    std::shared_ptr<configs::NotificationConfig> templates = MakeItem<configs::NotificationConfig>(0x400, "notifications");
};

// A reward collected exactly the delay after the last one is refused; a second later it is paid.
TEST_F(NotificationsTest, ARewardComesBackOnlyAfterItsDelayHasPassed) {
    EXPECT_EQ(Collect(daily), "");
    EXPECT_EQ(world.inventory().money(), 5);
    EXPECT_EQ(notifications().lastNotificationRewards[daily], SocialWorld::start);
    struct Case {
        const char* name;
        Duration wait;
        bool paid;
    };
    // The waits add up: the attempts fall at 0, at 1 day and at 1 day 1 second after the first
    // collection. The last one is paid only because the refused attempts leave the stored time
    // alone.
    const Case cases[] = {
        {"at once", Duration(), false},
        {"exactly the delay", Duration::Days(1), false},
        {"a second later", Duration::Seconds(1), true},
    };
    // Starts at 5 because the collection above has already paid once.
    std::int32_t money = 5;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        world.profile->AdvanceTime(row.wait);
        const std::string failure = Collect(daily);
        if (row.paid) money += 5;
        EXPECT_EQ(failure.empty(), row.paid) << failure;
        EXPECT_EQ(world.inventory().money(), money);
    }
    EXPECT_EQ(notifications().lastNotificationRewards[daily], SocialWorld::start + Duration::Days(1) + Duration::Seconds(1));
    EXPECT_EQ(Collect(instant), "");
    EXPECT_NE(Collect(instant), "") << "no delay, but no time has passed";
    world.profile->AdvanceTime(Duration::Seconds(1));
    EXPECT_EQ(Collect(instant), "");
    EXPECT_FALSE(notifications().CanCollectForNotification(nullptr));
    // Without a notification the message ends after its prefix.
    EXPECT_EQ(Collect(nullptr), "Cannot collect for notification ");
}

// The refusal names the notification.
TEST_F(NotificationsTest, ARefusalNamesTheNotification) {
    // Only starts the delay, so that the next attempt is refused.
    Collect(daily);
    EXPECT_EQ(Collect(daily), "Cannot collect for notification " + daily->ToString());
}

// The collection times are stored under the notification's packed id; a stored entry of a
// notification that is no longer configured is dropped on reading.
TEST_F(NotificationsTest, CollectionTimesAreKeyedByTheNotification) {
    Collect(daily);
    Collect(instant);
    // Serialized before `Load` discards the profile that owns this module.
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(notifications());
    templates->elements = {instant};
    world.extraItems = {templates};
    world.Load();
    Notifications read;
    // Must follow the reload: the ids are resolved against the configs loaded now, where `daily`
    // is gone, so one of the two stored entries remains.
    korv::Serialization::Deserialize(bytes, read);
    EXPECT_EQ(read.lastNotificationRewards.Count(), 1);
    EXPECT_TRUE(read.lastNotificationRewards.ContainsKey(instant));
}

}  // namespace
}  // namespace tamrows::modules::testing
