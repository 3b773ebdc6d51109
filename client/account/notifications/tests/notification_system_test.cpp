#include "client/account/notifications/notification_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/account/notifications/tests/support/notification_world.h"
#include "shared/configs/catalog/tests/support/push_step_experience.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/timing_clock.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using korv::Duration;

constexpr std::int32_t kHour = 3600;

// Two templates with rewards: "first" (5 coins) two hours and "second" (2 cash) three hours after
// the pause.
std::pair<std::shared_ptr<configs::LocalNotificationData>, std::shared_ptr<configs::LocalNotificationData>> TwoRewarded(
    NotificationWorld& w) {
    const auto first = w.Template(1, "first", Duration::Hours(2));
    first->reward = {ItemStack::Money(5)};
    const auto second = w.Template(2, "second", Duration::Hours(3));
    second->reward = {ItemStack::Cash(2)};
    return {first, second};
}

// The device as a pause leaves it: each notification fires at the device's clock plus its time
// left, on its channel with its small icon, the template's text id as intent data and its texts;
// once virtual time has passed one it counts as shown, and the next resume reports exactly the
// shown ones.
TEST(NotificationSystem, APauseHandsTheScheduleToTheDeviceAndTheNextResumeReportsWhatWasShown) {
    NotificationWorld w;
    const auto early = w.Template(1, "early", Duration::Hours(2));
    const auto late = w.Template(2, "late", Duration::Hours(5));
    w.Load();
    w.Start();
    const std::vector<engine::platform::NotificationChannel> channels = w.phone().Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id, "energy");
    EXPECT_EQ(channels[0].importance, engine::platform::NotificationImportance::Default);
    EXPECT_EQ(channels[0].name, channels[0].description);
    EXPECT_EQ(channels[1].id, "other");
    EXPECT_EQ(channels[1].importance, engine::platform::NotificationImportance::Low);
    EXPECT_EQ(channels[1].name, channels[1].description);

    const double deviceAtPause = w.phone().Now();
    w.Pause(true);
    const std::vector<engine::platform::LocalNotification> scheduled = w.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    struct Row {
        std::shared_ptr<configs::LocalNotificationData> data;
        std::int32_t left;
    };
    const Row rows[] = {{early, 2 * kHour}, {late, 5 * kHour}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].data->editorName);
        const engine::platform::LocalNotification& shown = scheduled[i];
        EXPECT_NEAR(shown.fireTime, deviceAtPause + rows[i].left, 0.1);
        EXPECT_EQ(shown.channel, "other");
        EXPECT_EQ(shown.smallIcon, "def");
        EXPECT_EQ(shown.intentData, rows[i].data->id());
        EXPECT_TRUE(shown.bigTextStyle);
    }
    EXPECT_EQ(NotificationWorld::Stored(), (std::vector<std::string>{early->id(), late->id()}));

    w.Pass(3 * kHour);
    EXPECT_EQ(w.phone().Shown().size(), 1u) << "the early one only";
    w.Pause(false);
    EXPECT_TRUE(w.phone().Scheduled().empty()) << "the resume cancels what is pending";
    const std::vector<std::string> shows = w.Events("PushNotificationsShow");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NE(shows[0].find("\"" + early->id() + "\""), std::string::npos) << shows[0];
    EXPECT_NE(shows[0].find(std::to_string(NotificationWorld::kMorning + 2 * kHour)), std::string::npos) << "its time: " << shows[0];
    EXPECT_EQ(shows[0].find(late->id()), std::string::npos) << "never shown: " << shows[0];
    EXPECT_TRUE(NotificationWorld::Stored().empty());
    EXPECT_TRUE(w.Events("PushNotificationsOpen").empty());
}

// The channels' fields of one notification as AndroidNotifications hands it over: energy
// notifications go to "energy" with the small icon "energy", the rest to "other" with "def"; the
// large icon path is passed on.
TEST(AndroidNotifications, EachNotificationKeepsItsChannelIconsAndIntentData) {
    NotificationWorld w;
    w.Load();
    AndroidNotifications service([&w] { return &w.phone(); });
    service.Initialize();
    struct Case {
        const char* name;
        std::optional<std::string> channel;
        std::string largeIcon;
        std::int32_t left;
        std::string wantChannel;
    };
    const Case cases[] = {
        {"energy", std::string("energy"), "/icons/energy.png", 600, "energy"},
        {"other", std::nullopt, "", 7200, "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configs::Notification notification(nullptr, std::make_shared<FixedText>(std::string(c.name) + " text"),
                                           std::make_shared<FixedText>(std::string(c.name) + " title"), korv::Timestamp(w.now + c.left),
                                           std::string("tpl.") + c.name, c.largeIcon, "", c.channel, c.channel);
        w.phone().Clear();
        service.Schedule(notification);
        ASSERT_EQ(w.Scheduled().size(), 1u);
        const engine::platform::LocalNotification shown = w.Scheduled()[0];
        EXPECT_EQ(shown.channel, c.wantChannel);
        EXPECT_EQ(shown.smallIcon, c.channel ? "energy" : "def");
        EXPECT_EQ(shown.largeIconPath, c.largeIcon);
        EXPECT_EQ(shown.intentData, std::string("tpl.") + c.name);
        EXPECT_EQ(shown.title, std::string(c.name) + " title");
        EXPECT_EQ(shown.text, std::string(c.name) + " text");
        EXPECT_TRUE(shown.bigTextStyle);
        EXPECT_NEAR(shown.fireTime, w.phone().Now() + c.left, 0.1);
    }
    // One tap is reported once, also by the service after the device's own report.
    const int id = w.phone().Scheduled().begin()->first;
    ASSERT_TRUE(w.phone().ScriptTap(id));
    std::optional<std::string> userdata;
    EXPECT_TRUE(service.TryGetLastClickedNotification(userdata));
    EXPECT_EQ(userdata, std::optional<std::string>("tpl.other"));
    EXPECT_FALSE(service.TryGetLastClickedNotification(userdata));
    EXPECT_FALSE(userdata.has_value());
}

// The permission is asked once per profile: the flag goes first, the answer is polled each engine
// second and reported as "allow" or "deny"; a profile that has the flag is not asked.
TEST(NotificationSystem, ThePermissionIsAskedOnceAndItsAnswerReported) {
    struct Case {
        const char* name;
        bool flagSet;
        engine::platform::PermissionStatus answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"allowed", false, engine::platform::PermissionStatus::Allowed, {"allow"}},
        {"denied", false, engine::platform::PermissionStatus::Denied, {"deny"}},
        {"asked before", true, engine::platform::PermissionStatus::Allowed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationWorld w;
        w.extra.SetFlag(ProfileFlag::PushNotificationsRequested, c.flagSet);
        w.Load();
        w.Start();
        EXPECT_EQ(w.world.Sent<ProfileExtra::SetFlagRequest>().size(), c.flagSet ? 0u : 1u);
        w.world.Frames(3, 1.0f);
        EXPECT_TRUE(w.Events("PushNotificationRequestPermissions").empty()) << "still pending";
        w.phone().ScriptPermission(c.answer);
        w.world.Frames(2, 1.0f);
        EXPECT_EQ(w.Events("PushNotificationRequestPermissions"), c.events);
        EXPECT_TRUE(w.extra.HasFlag(ProfileFlag::PushNotificationsRequested));
    }
}

// A schedule longer than the caps: the cap plus one are scheduled and stored, then the warning;
// a weak device (the ads controller's low-memory test) has a cap of its own.
TEST(NotificationSystem, ACappedScheduleHoldsTheCapPlusOneAndWarns) {
    struct Case {
        const char* name;
        std::int32_t ramMb;
        std::size_t scheduled;
        const char* warning;
    };
    const Case cases[] = {
        {"ordinary device", 4096, 7, "Too many notifications scheduled: 7 of 9 notifications (is weak device False)"},
        {"weak device", 512, 3, "Too many notifications scheduled: 3 of 9 notifications (is weak device True)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationWorld w;
        w.config->androidLowDeviceRam = 1024;
        w.device.ramMb = c.ramMb;
        // maxNotificationsDefault (6) + 3 notifications, an hour apart.
        for (std::int32_t i = 0; i < 9; ++i) w.Template(10 + i, "n" + std::to_string(i), Duration::Hours(1) + Duration::Minutes(30 * i));
        w.Load();
        w.Start();
        w.Pause(true);
        EXPECT_EQ(w.Scheduled().size(), c.scheduled);
        EXPECT_EQ(NotificationWorld::Stored().size(), c.scheduled);
        EXPECT_TRUE(w.world.Logged(c.warning));
    }
}

// The scheduling loop stops once it has taken longer than maxScheduleDurationMs, keeping what it
// scheduled.
TEST(NotificationSystem, ASlowScheduleStopsWithItsWarning) {
    NotificationWorld w;
    for (std::int32_t i = 0; i < 4; ++i) w.Template(10 + i, "n" + std::to_string(i), Duration::Hours(1 + i));
    w.templates->maxScheduleDurationMs = 250;
    w.Load();
    w.Start();
    std::int64_t clock = 0;
    // Each reading of the timing clock is 100 ms later.
    korv::TimingClock::Use([&clock] { return clock += 100'000'000; });
    w.Pause(true);
    korv::TimingClock::Use({});
    EXPECT_EQ(w.Scheduled().size(), 3u);
    EXPECT_TRUE(w.world.Logged("[NotificationSystem] Scheduling took too long: 300ms, scheduled 3 of 4 notifications"));
}

// Over maxNotificationsPerDay on a day the most important (lowest priority value) stay; a
// notification on the next day counts toward that day's cap.
TEST(NotificationSystem, ThePerDayCapKeepsTheMostImportantOfEachDay) {
    NotificationWorld w;
    w.templates->maxNotificationsPerDay = 2;
    w.Template(1, "a", Duration::Hours(8), 3);                  // 18:00
    const auto b = w.Template(2, "b", Duration::Hours(9), 1);   // 19:00
    const auto c = w.Template(3, "c", Duration::Hours(10), 2);  // 20:00
    const auto d = w.Template(4, "d", Duration::Hours(24), 4);  // 10:00 of the next day
    w.Load();
    w.Start();
    w.Pause(true);
    EXPECT_EQ(w.ScheduledIds(), (std::vector<std::string>{b->id(), c->id(), d->id()}));
}

// With notifications switched off by the player a pause schedules nothing and keeps the stored
// list; the cancel on resume still runs.
TEST(NotificationSystem, SwitchedOffNotificationsScheduleNothing) {
    NotificationWorld w;
    w.Template(1, "a", Duration::Hours(2));
    w.Load();
    w.Start();
    w.Pause(true);
    ASSERT_EQ(NotificationWorld::Stored().size(), 1u);
    w.Pause(false);
    w.extra.SetFlag(ProfileFlag::PushNotificationsDisabled, true);
    NotificationSystem::ScheduledNotificationStorage::Get().push_back({"kept", std::nullopt, korv::Timestamp(w.now + kHour)});
    w.Pause(true);
    EXPECT_TRUE(w.Scheduled().empty());
    EXPECT_EQ(NotificationWorld::Stored(), std::vector<std::string>{"kept"});
}

// A start right after the player tapped a notification: the open event goes out and the
// template's action runs with the parameter stored on disk, once, and the shown entry is
// reported; a second resume without a new tap reports no tap.
TEST(NotificationSystem, AStartAfterATapReportsItAndRunsTheActionOnce) {
    NotificationWorld w;
    const auto tapped = w.Template(1, "tapped", Duration::Hours(2));
    auto action = std::make_shared<RecordingNotificationAction>();
    tapped->action = action;
    w.Load();
    w.Start();
    w.Pause(true);
    ASSERT_EQ(w.phone().Scheduled().size(), 1u);
    NotificationSystem::ScheduledNotificationStorage::Get().front().parameter = "from the link";
    LocalStorage::Save();
    w.Pass(3 * kHour);
    ASSERT_TRUE(w.phone().ScriptTap(w.phone().Scheduled().begin()->first));
    // The app was closed (its local storage saved by the pause) and starts again: the stored list
    // comes from the file, and the start handles the tap.
    NotificationSystem::Instance()->Dispose();
    LocalStorage::Unload();
    w.Start();
    EXPECT_EQ(w.Events("PushNotificationsOpen"), std::vector<std::string>{tapped->id()});
    ASSERT_EQ(action->runs.size(), 1u);
    EXPECT_EQ(action->runs[0], (ActionValues{std::string("from the link")}));
    EXPECT_TRUE(w.world.Logged("[NotificationSystem] Notification " + tapped->id() + " was clicked"));
    EXPECT_EQ(w.Events("PushNotificationsShow").size(), 1u);
    w.Pause(true);
    w.Pause(false);
    EXPECT_EQ(w.Events("PushNotificationsOpen").size(), 1u);
    EXPECT_EQ(action->runs.size(), 1u);
}

// A resume when every stored notification lies in the future: nothing is reported, the stored
// list ends empty and the pending notifications are cancelled.
TEST(NotificationSystem, AResumeBeforeAnythingFiredReportsNothing) {
    NotificationWorld w;
    w.Template(1, "a", Duration::Hours(2));
    w.Template(2, "b", Duration::Hours(4));
    w.Load();
    w.Start();
    w.Pause(true);
    ASSERT_EQ(w.phone().Scheduled().size(), 2u);
    w.Pass(kHour);
    w.Pause(false);
    EXPECT_TRUE(w.Events("PushNotificationsShow").empty());
    EXPECT_TRUE(NotificationWorld::Stored().empty());
    EXPECT_TRUE(w.phone().Scheduled().empty());
}

// Two shown notifications with rewards: the later one is rewarded first and each reward queues
// its own reward screen under "Неожиданный подарочек"; one still within its minimum delay since
// its last reward is dropped without a request.
TEST(NotificationSystem, ShownNotificationsPayTheirRewardsLatestFirst) {
    NotificationWorld w;
    const auto [first, second] = TwoRewarded(w);
    const auto waiting = w.Template(3, "waiting", Duration::Hours(4));
    waiting->reward = {ItemStack::Cash(7)};
    waiting->minDelayBetweenRewards = Duration::Days(1);
    w.Load();
    w.notifications.lastNotificationRewards.Set(waiting, korv::Timestamp(w.now));
    w.Start();
    w.Pause(true);
    w.Pass(5 * kHour);
    w.Pause(false);
    const std::vector<modules::Notifications::CollectNotificationReward*> collected =
        w.world.Sent<modules::Notifications::CollectNotificationReward>();
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0]->notification, second);
    EXPECT_EQ(collected[1]->notification, first);
    const auto screens = NotificationWorld::QueuedRewards();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0]->rewards, (std::vector<ItemStack>{ItemStack::Cash(2)}));
    EXPECT_EQ(screens[1]->rewards, (std::vector<ItemStack>{ItemStack::Money(5)}));
    for (const auto& screen : screens) {
        const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(screen->header.get());
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->SameKey(NotificationSystem::UnexpectedReward));
        EXPECT_EQ(header->placeholder(), "Неожиданный подарочек");
    }
    EXPECT_EQ(w.profile.inventory.money(), 5);
    EXPECT_TRUE(NotificationWorld::Stored().empty());
}

// A pause while a reward request is out ends the hand-out before the next entry, and the stored
// list the pause wrote is left as it is.
TEST(NotificationSystem, APauseDuringTheRewardsEndsThemBeforeTheNextEntry) {
    NotificationWorld w;
    TwoRewarded(w);
    w.Load();
    w.Start();
    w.Pause(true);
    w.Pass(5 * kHour);
    w.world.sender->runLocally = false;
    w.Pause(false);
    ASSERT_EQ(w.world.Sent<modules::Notifications::CollectNotificationReward>().size(), 1u);
    w.Pause(true);
    const std::vector<std::string> rewritten = NotificationWorld::Stored();
    ASSERT_EQ(rewritten.size(), 2u);
    w.world.AnswerRequests();
    w.Frames();
    EXPECT_EQ(w.world.Sent<modules::Notifications::CollectNotificationReward>().size(), 1u);
    EXPECT_EQ(NotificationWorld::Stored(), rewritten);
}

// The permission step completes during play: the request comes with the next change of the
// Expedition module, exactly once.
TEST(NotificationSystem, ThePermissionWaitsForItsNewPlayerStep) {
    NotificationWorld w;
    const configs::testing::PushStepExperience experience;
    const auto& [tutorial, step, npe] = experience;
    w.Load({tutorial, npe});
    w.scenes.SetCurrentNpe(npe);
    w.scenes.SetNpeActive(true);
    auto progress = std::make_shared<configs::ExpeditionProgress>();
    w.expedition.expeditions.Set(tutorial, progress);
    NotificationSystem& system = w.Start();
    EXPECT_TRUE(system.waitingForPermissionStep());
    w.expedition.NotifyChanges();
    EXPECT_TRUE(w.world.Sent<ProfileExtra::SetFlagRequest>().empty());
    progress->completed.Set(korv::FileId(1), true);
    w.expedition.NotifyChanges();
    w.expedition.NotifyChanges();
    EXPECT_EQ(w.world.Sent<ProfileExtra::SetFlagRequest>().size(), 1u);
    EXPECT_FALSE(system.waitingForPermissionStep());
    w.phone().ScriptPermission(engine::platform::PermissionStatus::Allowed);
    w.world.Frames(2, 1.0f);
    EXPECT_EQ(w.Events("PushNotificationRequestPermissions"), std::vector<std::string>{"allow"});
}

// The debug compression squeezes the schedule into the hour after now + 5 minutes, in debug
// builds only; a schedule whose latest time is the base changes nothing.
TEST(NotificationSystem, TheDebugCompressionSqueezesTheScheduleIntoAnHour) {
    NotificationWorld w;
    w.Load();
    const korv::Timestamp base = korv::Timestamp(w.now) + Duration::Minutes(5);
    const auto make = [](korv::Timestamp time) {
        return std::make_shared<configs::Notification>(nullptr, nullptr, nullptr, time, "n", "", "", std::nullopt, std::nullopt);
    };
    std::vector<std::shared_ptr<configs::Notification>> schedule{make(base + Duration::Hours(2)), make(base + Duration::Hours(8))};
    NotificationSystem::CompressTimes(schedule, false);
    EXPECT_EQ(schedule[1]->time, base + Duration::Hours(8)) << "not a debug build";
    NotificationSystem::CompressTimes(schedule, true);
    EXPECT_EQ(schedule[0]->time, base + Duration::Minutes(15));
    EXPECT_EQ(schedule[1]->time, base + Duration::Hours(1));
    std::vector<std::shared_ptr<configs::Notification>> flat{make(base)};
    NotificationSystem::CompressTimes(flat, true);
    EXPECT_EQ(flat[0]->time, base);
}

}  // namespace
}  // namespace tamrows::client::testing
