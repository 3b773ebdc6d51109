/*
 * Checks which notifications the provider plans for a given player, when they fire and what they
 * link to. The fixture builds a profile with a fixed game clock, so expected times can be worked
 * out by hand from the energy, events and records a test sets. A test prepares configuration items
 * and player state, then asks a provider either for one trigger's time through MakeTrigger or for
 * the whole schedule through GetNotifications. The timed-gift test uses an expedition world
 * instead, because its timers start by playing nodes. Logger, economy balance and low-memory time
 * are shared by the process, so they are put back after use.
 */
#include "client/account/notifications/local_notification_provider.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/account/notifications/push_icons_cache.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/startup/initialization.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

using configs::LocalNotificationData;
using configs::NotificationTrigger;
using configs::testing::MakeComponent;
using configs::testing::MakeItem;
using korv::Duration;
using korv::Timestamp;

// Day 20000 since 1970, 12:00 UTC.
constexpr std::int32_t kNoon = 20000 * 86400 + 12 * 3600;

// The two placeholders differ so that a failed comparison tells a missing text or key source from
// a source without a key.
std::string KeyOf(const korv::localization::LStringPtr& text) {
    if (text == nullptr || text->keySource() == nullptr) return "(none)";
    return text->keySource()->key().value_or("(no key)");
}

// A loaded client profile with the modules the triggers read, the notification templates of the
// case, the daily bonus and an energy of 100 restoring one unit a minute; the game time is noon.
class ProviderWorld : public ::testing::Test {
protected:
    // The modules are members of the fixture and are registered here, so a test changes the player
    // simply by writing to them. The profile is created at noon of the day before, which makes the
    // player no night user unless a test says otherwise.
    ProviderWorld() {
        profile.Add(status);
        profile.Add(events);
        profile.Add(dailyBonus);
        profile.Add(scenes);
        profile.Add(expedition);
        status.created = Timestamp(kNoon - 86400);
        status.currentBuild = korv::BuildVersion::Build::Global;
        korv::Logger::SetCurrent(logger);
        balance->energy.cap = 100;
    }
    ~ProviderWorld() override {
        // The logger and the balance are globals pointing at objects of this fixture; they are
        // reset here, before the members are destroyed. Removing the folder is harmless for tests
        // that never made it.
        korv::Logger::SetCurrent(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
    // Loads the templates with the daily bonus and the events.
    void Load(std::vector<std::shared_ptr<LocalNotificationData>> templates) {
        config->elements = std::move(templates);
        // The three events are always part of the configuration, but none of them runs until a
        // test calls Running. The items are passed as shared pointers, so a test can still set
        // dates on a start-up afterwards.
        std::vector<std::shared_ptr<korv::GameItemBase>> items{config, dailyBonusData, chainEvent, regularEvent, endedEvent};
        configs = std::make_unique<configs::testing::LoadedConfigs>(items);
        // Installed after the configs are built. A test that builds its own LoadedConfigs instead
        // of calling Load has to install the balance itself when it needs one.
        IEconomyBalance::SetCurrent(balance);
    }
    // The name serves both as component name and as editorName, which the tests list and which
    // appears in the text keys. With options at 0 the template has no text at all.
    static std::shared_ptr<LocalNotificationData> Template(std::int32_t fileId, const std::string& name, NotificationTrigger trigger,
                                                           std::int32_t options = 1) {
        auto data = MakeComponent<LocalNotificationData>(fileId, name);
        data->editorName = name;
        data->notificationTrigger = trigger;
        for (std::int32_t i = 0; i < options; ++i) {
            // The third value is the name of the large icon, the same one ReadyIcons puts on disk.
            // The numbered texts keep the options apart.
            data->textOptions.push_back({"Header " + std::to_string(i), "Message " + std::to_string(i), "energy"});
        }
        return data;
    }
    // The daily bonus step of a running new-player experience, not completed yet.
    void DailyBonusStepPending() {
        scenes.npeActive = true;
        scenes.currentNpe = std::make_shared<configs::NewPlayerExperienceConfig>();
        // One more than the step's number, so that the last slot is the step itself: a step
        // numbered n needs n + 1 slots, and back() is slot n. The slots before it stay null.
        scenes.currentNpe->progressionNodes.resize(static_cast<std::size_t>(configs::NewPlayerExperienceProgression::DailyBonus) + 1);
        scenes.currentNpe->progressionNodes.back() = std::make_shared<configs::ExpeditionNode>();
    }
    // An active record of the event started by the start-up, ending at `end`.
    void Running(const std::shared_ptr<configs::TimepressingExpeditionEventData>& event,
                 const std::shared_ptr<configs::GameEventStartup>& startup, Timestamp end) {
        // The end is used for chain start-ups only, which keep a duration in the record. A
        // calendar start-up has its end in its own endDate, which the test must set as well.
        auto record = std::make_shared<configs::GameEventProgress>();
        record->key = event;
        record->state = configs::GameEventProgressState::Active;
        // Every record starts an hour before noon, so an event is already under way when the
        // provider looks.
        record->timeStart = Timestamp(kNoon - 3600);
        record->startup = startup;
        if (auto chain = std::dynamic_pointer_cast<configs::ChainGameEventStartup>(startup)) {
            // For an end at 14:00 and the start at 11:00 the stored duration is three hours. The
            // storage is looked up by the start-up's file id, so it belongs to this start-up
            // within the record.
            record->GetComponentStorage(chain->fileId)->GetOrCreateNew<configs::ChainGameEventStartup::ChainStartupStorage>().eventDuration =
                end - record->timeStart;
        }
        events.events.Set(event, record);
    }
    // A cache over a folder that already holds the icon "energy": ready at once.
    std::shared_ptr<PushIconsCache> ReadyIcons() {
        // The folder has to exist first, as opening a file stream does not create it.
        std::filesystem::create_directories(root / "PushIconsCache");
        // The content does not matter: the cache goes by the file's name and does not read it.
        std::ofstream(root / "PushIconsCache" / "energy.png") << "png";
        PushIconsCache::Sources sources;
        sources.dataFolder = root.string();
        sources.names = [] { return std::vector<std::string>{"PushIcons/energy"}; };
        // Not called here, since the only listed icon is already on disk. That is also why the
        // cache is ready when its constructor returns.
        sources.load = [](const std::string&) { return korv::Task<std::vector<std::uint8_t>>::FromResult(std::vector<std::uint8_t>()); };
        return std::make_shared<PushIconsCache>(std::move(sources));
    }
    LocalNotificationProvider Provider(std::shared_ptr<PushIconsCache> icons = nullptr) {
        // Replaces the choice among a template's text options by a fixed one, the last: of two
        // options it takes index 1, of one option index 0. Without it the expected text keys would
        // not be fixed.
        return LocalNotificationProvider(std::move(icons), [](std::int32_t count) { return count - 1; });
    }

    // Declared before the clock, which takes it in its constructor; members are built in this
    // order and destroyed in reverse.
    WidgetProfile profile;
    TestGameClock clock{profile, kNoon};
    Status status;
    modules::GameEvents events;
    modules::DailyBonus dailyBonus;
    modules::Scenes scenes;
    modules::Expedition expedition;
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    std::shared_ptr<configs::NotificationConfig> config = MakeItem<configs::NotificationConfig>(0x500, "notifications");
    std::shared_ptr<configs::DailyBonusData> dailyBonusData = MakeItem<configs::DailyBonusData>(0x501, "daily bonus");
    // The start-ups stand above the events because the events' initialisers below put them into
    // their element lists. One is a chain start-up and two are calendar ones, the distinction the
    // event-end triggers make.
    std::shared_ptr<configs::ChainGameEventStartup> chainStartup = MakeComponent<configs::ChainGameEventStartup>(1, "chain");
    std::shared_ptr<configs::CalendarGameEventStartup> regularStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "calendar");
    std::shared_ptr<configs::CalendarGameEventStartup> endedStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "ended");
    std::shared_ptr<configs::TimepressingExpeditionEventData> chainEvent = Event(0x502, "chainEvent", chainStartup);
    std::shared_ptr<configs::TimepressingExpeditionEventData> regularEvent = Event(0x503, "regularEvent", regularStartup);
    std::shared_ptr<configs::TimepressingExpeditionEventData> endedEvent = Event(0x504, "endedEvent", endedStartup);
    std::unique_ptr<configs::testing::LoadedConfigs> configs;
    // Counts the fixtures of this process. Together with the process id it gives every test a
    // folder of its own, also when several test processes run at once.
    inline static int made = 0;
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("notification_provider_" + std::to_string(::getpid()) + "_" + std::to_string(++made));

private:
    static std::shared_ptr<configs::TimepressingExpeditionEventData> Event(std::int32_t id, const std::string& name,
                                                                           std::shared_ptr<configs::GameEventStartup> startup) {
        auto event = MakeItem<configs::TimepressingExpeditionEventData>(id, name);
        // The start-up becomes an element of its event, in the same way as the tests attach their
        // own.
        event->elements = {std::move(startup)};
        return event;
    }
};

// The night-user flag follows the hour of the profile's creation in the player's timezone.
TEST_F(ProviderWorld, ANightUserIsOneWhoseProfileWasCreatedLateAtNight) {
    // No templates are needed, as only the profile's status is read here.
    Load({});
    struct Case {
        const char* name;
        std::int32_t createdHourUtc;
        std::int32_t createdMinute;
        Duration timezone;
        bool night;
        std::int32_t from;
        std::int32_t to;
    };
    // The rows sit on both sides of the limits: 22:59 is day and 23:10 night, 5:59 is night and
    // 6:00 day. The last row is day by UTC and night only in the player's timezone, so it fails if
    // the timezone is ignored.
    const Case cases[] = {
        {"23:10", 23, 10, Duration(), true, 11, 22},
        {"5:59", 5, 59, Duration(), true, 11, 22},
        {"6:00", 6, 0, Duration(), false, 9, 20},
        {"22:59", 22, 59, Duration(), false, 9, 20},
        {"20:30 UTC is 23:30 three hours ahead", 20, 30, Duration::Hours(3), true, 11, 22},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Counts from midnight of the day before the clock's noon: 23:10 is 23 * 3600 + 10 * 60 =
        // 83400 seconds after it.
        status.created = Timestamp(20000 * 86400 - 86400 + row.createdHourUtc * 3600 + row.createdMinute * 60);
        status.timezone = row.timezone;
        // Made anew for each row, after the status is set, so the result does not depend on when
        // the provider reads it.
        const LocalNotificationProvider provider = Provider();
        EXPECT_EQ(provider.userIsNightUser(), row.night);
        // Neither limit is 0 in any row, so an output left unwritten shows up as a failure.
        std::int32_t from = 0;
        std::int32_t to = 0;
        provider.GetAllowedHours(from, to);
        EXPECT_EQ(from, row.from);
        EXPECT_EQ(to, row.to);
    }
}

// What each trigger yields for this player, with its texts' argument and its link parameter.
TEST_F(ProviderWorld, EachTriggerYieldsItsTimeFromThePlayersState) {
    Load({});
    // Ends at 14:00, an hour before the calendar event. If the regular trigger did not leave chain
    // events out, it would return this one.
    Running(chainEvent, chainStartup, Timestamp(kNoon + 2 * 3600));
    Running(regularEvent, regularStartup, Timestamp(kNoon + 3 * 3600));
    // The record is still active although its end was at 11:59, so only the comparison with the
    // clock can leave it out.
    Running(endedEvent, endedStartup, Timestamp(kNoon - 60));
    regularStartup->endDate = Timestamp(kNoon + 3 * 3600);
    endedStartup->endDate = Timestamp(kNoon - 60);
    // 60 units are missing at one a minute, so the energy is full at 13:00. The time stamp at noon
    // means no part of a minute has been earned yet.
    profile.inventory.energy[configs::EnergyType::Normal]->amount = 40;
    profile.inventory.energy[configs::EnergyType::Normal]->ts = Timestamp(kNoon);
    struct Case {
        const char* name;
        NotificationTrigger trigger;
        Timestamp time;
        std::string link;
    };
    // The daily bonus row reads its expected time from the module while the table is built, so the
    // module's state must not change before the loop.
    const Case cases[] = {
        {"a chain-started event ends: only the chain trigger", NotificationTrigger::EventChainTPEEnd,
         Timestamp(kNoon + 2 * 3600), "chainEvent"},
        {"any other event ends, the one already over left out", NotificationTrigger::RegularTPEEnd,
         Timestamp(kNoon + 3 * 3600), "regularEvent"},
        {"energy 40 of 100, a unit a minute", NotificationTrigger::EnergyRestored, Timestamp(kNoon + 60 * 60), ""},
        {"reconversion: now", NotificationTrigger::Reconversion, Timestamp(kNoon), ""},
        {"no chain configured", NotificationTrigger::EventChainTPEStart, Timestamp::Null, ""},
        {"no time-pressing start ahead", NotificationTrigger::RegularTPEStart, Timestamp::Null, ""},
        {"no running expedition with a timed gift", NotificationTrigger::TimerGiftReady, Timestamp::Null, ""},
        {"the daily bonus: the next bonus day", NotificationTrigger::DailyBonus, dailyBonus.nextRewardTime(), ""},
        {"the season pass start has no rule", NotificationTrigger::BattlePassStart, Timestamp::Null, ""},
    };
    const LocalNotificationProvider provider = Provider();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Filled beforehand to prove that the link is overwritten in every case, also when the
        // trigger has no time. A stale value would otherwise pass from one template to the next.
        std::string localeParam = "left over";
        std::string linkParam = "left over";
        EXPECT_EQ(provider.MakeTrigger(row.trigger, localeParam, linkParam), row.time);
        EXPECT_EQ(linkParam, row.link);
    }
    // A trigger without a rule gives no time and leaves this message in the log instead of
    // failing.
    EXPECT_TRUE(logger->Contains("[NotificationSystem] Unknown push trigger BattlePassStart"));

    // The same provider is asked again after the change, so it has to read the energy at each call
    // and not keep what it saw earlier.
    profile.inventory.energy[configs::EnergyType::Normal]->amount = 100;
    std::string localeParam;
    std::string linkParam;
    EXPECT_TRUE(provider.MakeTrigger(NotificationTrigger::EnergyRestored, localeParam, linkParam).IsNull()) << "full energy";
    // Done last, because a pending step would also take the time from the daily bonus row of the
    // table above.
    DailyBonusStepPending();
    EXPECT_TRUE(provider.MakeTrigger(NotificationTrigger::DailyBonus, localeParam, linkParam).IsNull())
        << "the daily bonus prerequisite is not met";
}

// Ties between events: among equal ends the event found last in the module's list, among equal
// upcoming starts the event found first in the configuration; an event whose level is not reached
// yet is no upcoming start.
TEST_F(ProviderWorld, EqualEventTimesFollowTheirTieRules) {
    auto laterStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "later");
    auto later = MakeItem<configs::TimepressingExpeditionEventData>(0x505, "laterEvent");
    later->elements = {laterStartup};
    auto upcomingFirstStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "first");
    auto upcomingFirst = MakeItem<configs::TimepressingExpeditionEventData>(0x506, "upcomingFirst");
    upcomingFirst->elements = {upcomingFirstStartup};
    auto upcomingSecondStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "second");
    auto upcomingSecond = MakeItem<configs::TimepressingExpeditionEventData>(0x507, "upcomingSecond");
    upcomingSecond->elements = {upcomingSecondStartup};
    auto tooHighStartup = MakeComponent<configs::CalendarGameEventStartup>(1, "too high");
    auto tooHigh = MakeItem<configs::TimepressingExpeditionEventData>(0x508, "tooHigh");
    tooHigh->elements = {tooHighStartup};
    // The player is at level 20, so this event is out of reach. It starts at 16:00, before the two
    // at 17:00, and would win if the level were not checked.
    tooHigh->minLevel = 50;
    // Identical dates leave the order in the configuration as the only thing that can decide
    // between the two.
    for (const auto& startup : {upcomingFirstStartup, upcomingSecondStartup}) {
        startup->startDate = Timestamp(kNoon + 5 * 3600);
        startup->endDate = Timestamp(kNoon + 10 * 3600);
    }
    tooHighStartup->startDate = Timestamp(kNoon + 4 * 3600);
    tooHighStartup->endDate = Timestamp(kNoon + 10 * 3600);
    profile.inventory.level = 20;
    config->elements = {};
    // The order of this list is part of the test: upcomingFirst stands before upcomingSecond, and
    // swapping them would change the expected link.
    configs = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{
        config, dailyBonusData, chainEvent, regularEvent, endedEvent, later, tooHigh, upcomingFirst, upcomingSecond});
    IEconomyBalance::SetCurrent(balance);
    // Both running events end at 15:00. The dates are set on the start-ups because Running does
    // not pass its end on to calendar ones.
    regularStartup->endDate = Timestamp(kNoon + 3 * 3600);
    laterStartup->endDate = Timestamp(kNoon + 3 * 3600);
    // Recorded in this order on purpose: the later record is the one found last, and that one wins
    // the tie.
    Running(regularEvent, regularStartup, Timestamp(kNoon + 3 * 3600));
    Running(later, laterStartup, Timestamp(kNoon + 3 * 3600));

    const LocalNotificationProvider provider = Provider();
    std::string localeParam;
    std::string linkParam;
    EXPECT_EQ(provider.MakeTrigger(NotificationTrigger::RegularTPEEnd, localeParam, linkParam), Timestamp(kNoon + 3 * 3600));
    // The winner differs by trigger: last found for ends, first found for starts. A single common
    // rule would fail one of the two checks.
    EXPECT_EQ(linkParam, "laterEvent");
    EXPECT_EQ(provider.MakeTrigger(NotificationTrigger::RegularTPEStart, localeParam, linkParam), Timestamp(kNoon + 5 * 3600));
    EXPECT_EQ(linkParam, "upcomingFirst");
}

// The shared event chain announces its next start within the teaser time: the start comes from
// the chain, the texts' argument is the started event's caption and the link its name.
TEST_F(ProviderWorld, TheChainsAnnouncedStartTriggersWithItsEvent) {
    // A second start-up for chainEvent, with file id 2 because the event already holds one with id
    // 1. It only fills the first place in the chain.
    auto filler = MakeComponent<configs::ChainGameEventStartup>(2, "filler");
    auto nextStartup = MakeComponent<configs::ChainGameEventStartup>(1, "next");
    auto next = MakeItem<configs::TimepressingExpeditionEventData>(0x509, "nextEvent");
    next->elements = {nextStartup};
    next->caption = korv::localization::Lkey<>(std::string("Events.Next.Caption"), "Spring fair");
    // Attached before the configs are built below, so that the chain's item belongs to an event in
    // the loaded configuration.
    chainEvent->elements.push_back(filler);
    auto chain = MakeItem<configs::TimepressingEventChain>(0x50a, "chain");
    chain->teaserDuration = Duration::Days(1);
    // The chain began ten seconds before noon and its first item lasts 60 seconds, so the second
    // item starts 50 seconds after noon. That is well within the teaser time of one day.
    chain->startTime = Timestamp(kNoon - 10);
    chain->endDate = Timestamp::Null;
    chain->defaultChain.items = {{filler, Duration(60)}, {nextStartup, Duration(60)}};
    config->elements = {};
    configs = std::make_unique<configs::testing::LoadedConfigs>(
        std::vector<std::shared_ptr<korv::GameItemBase>>{config, dailyBonusData, chainEvent, next, chain});
    // Kept at zero, so the expected start follows from the configured times alone.
    events.chainShift = Duration();

    const LocalNotificationProvider provider = Provider();
    std::string localeParam;
    std::string linkParam;
    EXPECT_EQ(provider.MakeTrigger(NotificationTrigger::EventChainTPEStart, localeParam, linkParam), Timestamp(kNoon + 50));
    EXPECT_EQ(linkParam, "nextEvent");
    // Compared through the caption's own ToString, so the check does not depend on the language in
    // use.
    EXPECT_EQ(localeParam, next->caption.ToString());
}

// The built notifications: the template's id as id and intent data, the chosen option's keys,
// the energy channel and icon for energy, the cached large icon; templates without a time or
// without text give none, and debug mode lists them with their reasons.
TEST_F(ProviderWorld, TheScheduleHoldsTheTemplatesThatHaveATimeAndText) {
    // Two options, so that the picked index 1 can be told from a default of 0 in the text keys.
    auto energy = Template(1, "EnergyFull", NotificationTrigger::EnergyRestored, 2);
    energy->shiftFromBaseTime = Duration::Hours(1);
    auto bonus = Template(2, "DailyBonus", NotificationTrigger::DailyBonus);
    // Has a time, since reconversion fires now, but no text option; this is the case dropped for
    // its missing text alone.
    auto silent = Template(3, "Silent", NotificationTrigger::Reconversion, 0);
    // Has text but a trigger without a rule, so it drops out for its missing time.
    auto season = Template(4, "Season", NotificationTrigger::BattlePassEnd);
    Load({energy, bonus, silent, season});
    DailyBonusStepPending();
    // 30 units are missing, so the energy is full at 12:30; the template's shift of an hour moves
    // the notification to 13:30.
    profile.inventory.energy[configs::EnergyType::Normal]->amount = 70;
    profile.inventory.energy[configs::EnergyType::Normal]->ts = Timestamp(kNoon);
    const LocalNotificationProvider provider = Provider(ReadyIcons());

    const auto schedule = provider.GetNotifications(false);
    // Stops the test here if the size is wrong, since the next line reads the first entry.
    ASSERT_EQ(schedule.size(), 1u);
    const configs::Notification& notification = *schedule[0];
    EXPECT_EQ(notification.time, Timestamp(kNoon + 30 * 60 + 3600));
    EXPECT_EQ(notification.id, energy->id());
    EXPECT_EQ(notification.userdata, energy->id());
    // The key is made of the template's name, the index of the chosen option and the part of the
    // text.
    EXPECT_EQ(KeyOf(notification.header), "push.local.EnergyFull.1.header");
    EXPECT_EQ(KeyOf(notification.text), "push.local.EnergyFull.1.message");
    EXPECT_EQ(notification.androidChannelId, "energy");
    EXPECT_EQ(notification.androidIconName, "energy");
    // The template names only the icon; the full path comes from the cache, which gives it because
    // it is ready.
    EXPECT_EQ(notification.largeIconPath, (root / "PushIconsCache" / "energy.png").string());
    EXPECT_EQ(notification.data, energy);
    EXPECT_TRUE(logger->Contains("[NotificationSystem] Unknown push trigger BattlePassEnd"));

    const auto dump = provider.GetNotifications(true);
    std::vector<std::string> listed;
    for (const auto& entry : dump) listed.push_back(entry->data->editorName + ": " + entry->debugInfo);
    // The silent template is missing even from the debug list. The entries without a time come
    // before EnergyFull, although it is first in the configuration, and each carries two reasons,
    // because a missing time also counts as too close to the exit.
    EXPECT_EQ(listed, (std::vector<std::string>{"DailyBonus: No event. Time too close to exit. ", "Season: No event. Time too close to exit. ",
                                                "EnergyFull: "}));
    // The first entry is the daily bonus, which shows the channel and icon of a notification that
    // is not about energy.
    EXPECT_EQ(dump[0]->androidChannelId, "other");
    EXPECT_EQ(dump[0]->androidIconName, "def");
}

// Within 30 s of the engine's low-memory notice only the templates allowed in low memory are
// planned; debug mode lists the others with the reason.
TEST_F(ProviderWorld, LowMemoryKeepsOnlyTheTemplatesAllowedInIt) {
    auto allowed = Template(1, "Allowed", NotificationTrigger::Reconversion);
    allowed->allowedInLowMemory = true;
    // Reconversion fires now, which would be too close to the exit, so the shifts move the two to
    // 14:00 and 16:00. The different times also fix their order in the list.
    allowed->shiftFromBaseTime = Duration::Hours(2);
    auto blocked = Template(2, "Blocked", NotificationTrigger::Reconversion);
    blocked->shiftFromBaseTime = Duration::Hours(4);
    Load({allowed, blocked});
    const LocalNotificationProvider provider = Provider();
    // Puts name and rejection reason into one string, so that a comparison shows which templates
    // came back and why one was refused.
    const auto names = [&](bool debug) {
        std::vector<std::string> out;
        for (const auto& entry : provider.GetNotifications(debug)) out.push_back(entry->data->editorName + ": " + entry->debugInfo);
        return out;
    };
    // Both are planned before the notice, which proves that the later loss of one comes from low
    // memory and not from its time.
    EXPECT_EQ(names(false), (std::vector<std::string>{"Allowed: ", "Blocked: "}));
    Initialization::OnLowMemory();
    EXPECT_EQ(names(false), (std::vector<std::string>{"Allowed: "}));
    EXPECT_EQ(names(true), (std::vector<std::string>{"Allowed: ", "Blocked: Blocked by low memory. "}));
    // The time of the notice is static and outlives the fixture. Minus infinity puts it infinitely
    // long ago, so tests that follow in this process are not within the 30 seconds.
    Initialization::lastReceivedLowMemoryNotification = -std::numeric_limits<double>::infinity();
}

// The timed gifts of the running expedition, as the expedition system runs them: the earliest
// completion still ahead, equal ones taking the node found last, with that node's text id as link.
TEST(NotificationTimerGiftTest, TheEarliestRunningGiftTriggersWithItsNodesTextId) {
    ExpeditionWorld w;
    auto later = configs::testing::MakeNode<configs::ENodeTimerGift>(1, "later");
    auto soon = configs::testing::MakeNode<configs::ENodeTimerGift>(2, "soon");
    auto alsoSoon = configs::testing::MakeNode<configs::ENodeTimerGift>(3, "also soon");
    // One gift is clearly later and two are equal: the pair tests the tie, and the single one is
    // what remains once the pair is over.
    later->duration = Duration(600);
    soon->duration = Duration(300);
    alsoSoon->duration = Duration(300);
    w.Run({later, soon, alsoSoon});
    // Closes an hour ahead, so the expedition is still running after the 300 seconds the test lets
    // pass.
    w.running->closeTimer = Timestamp(static_cast<std::int32_t>(w.clock.now + 3600));
    w.Start({w.data});
    // The gifts' timers run from here, so the expected completion below is computed after it.
    w.PlayAll();
    const Timestamp ready(static_cast<std::int32_t>(w.clock.now + 300));
    // Makes sure that the two gifts really complete at the same moment; otherwise the check of the
    // tie rule would prove nothing.
    ASSERT_EQ(w.Record(*soon).t, ready);
    ASSERT_EQ(w.Record(*alsoSoon).t, ready);

    const LocalNotificationProvider provider(nullptr);
    std::string localeParam;
    std::string linkParam;
    EXPECT_EQ(provider.MakeTrigger(NotificationTrigger::TimerGiftReady, localeParam, linkParam), ready);
    // Both gifts have the earliest time, so the link alone shows which node was taken.
    EXPECT_EQ(linkParam, alsoSoon->id());
    EXPECT_EQ(localeParam, "");

    // The clock now stands exactly at the completion of the pair, and they no longer count: a time
    // equal to now is already past. The 600-second gift has 300 seconds left, which gives the
    // expected time.
    w.Advance(300);
    EXPECT_EQ(provider.MakeTrigger(NotificationTrigger::TimerGiftReady, localeParam, linkParam),
              Timestamp(static_cast<std::int32_t>(w.clock.now + 300)))
        << "the ones whose time has come count no more";
    EXPECT_EQ(linkParam, later->id());
}

}  // namespace
}  // namespace tamrows::client::testing
