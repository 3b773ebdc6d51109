// The game event system's passes over local play: which event a pass ends or starts, the timers a
// blocked start-up arms, the administrator start-ups, and the records found at initialisation.
#include "client/features/events/core/game_event_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_completed_screen.h"
#include "client/features/events/core/tests/support/game_event_system_world.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client {
namespace {

using modules::GameEvents;

constexpr std::int32_t kNow = 1'704'067'200;
constexpr std::int32_t kHour = 3600;

// The system's world (a player at level 20) with two events, "First" and "Second", each with one
// built-in start-up of an hour; the test adds more configs before it loads them.
class LiveEventsWorld : public testing::GameEventSystemWorld {
public:
    LiveEventsWorld() : GameEventSystemWorld(kNow) {
        first = Event(0x6101, "First");
        second = Event(0x6102, "Second");
    }

    // An event with a built-in start-up of an hour, open to every level.
    static std::shared_ptr<configs::GameEventData> Event(std::int32_t id, const char* name) {
        auto gameEvent = configs::testing::MakeItem<configs::GameEventData>(id, name);
        gameEvent->minLevel = 0;
        auto startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, std::string(name) + "Startup");
        startup->duration = korv::Duration::Hours(1);
        gameEvent->elements = {startup};
        return gameEvent;
    }
    static std::shared_ptr<configs::GameEventStartup> StartupOf(const std::shared_ptr<configs::GameEventData>& gameEvent) {
        return gameEvent->GetComponents<configs::GameEventStartup>().front();
    }
    // Loads the configs: the two events, then `more`.
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> more = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {world.home, world.lagoon, first, second};
        items.insert(items.end(), more.begin(), more.end());
        world.configs->Reload(items);
    }
    // One pass of the system, played to its end; false when the pass had nothing to do.
    bool Pass() {
        korv::Task<void> task = GameEventSystem::Instance()->CheckEvents();
        if (!task.IsValid()) return false;
        Play(std::move(task));
        return true;
    }
    configs::GameEventProgressState State(const std::shared_ptr<configs::GameEventData>& gameEvent) {
        const configs::GameEventProgress* record = events.GetProgress(*gameEvent);
        return record != nullptr ? record->state : configs::GameEventProgressState::None;
    }
    std::vector<std::string> Stopped() const {
        std::vector<std::string> names;
        for (auto* stop : world.Sent<GameEvents::StopGameEvent>()) names.push_back(stop->gameEvent->name());
        return names;
    }

    std::shared_ptr<configs::GameEventData> first, second;
};

TEST(GameEventPasses, OnePassEndsOneEventInRunningOrder) {
    LiveEventsWorld w;
    w.Load();
    GameEventSystem& system = w.StartSystem();
    // Each pass starts one event: the first in config order, then the other.
    ASSERT_TRUE(w.Pass());
    ASSERT_TRUE(w.Pass());
    ASSERT_EQ(system.AllActiveEvents().size(), 2u);
    EXPECT_EQ(system.AllActiveEvents()[0]->data, w.first);
    EXPECT_EQ(w.world.Sent<GameEvents::StartGameEvent>().size(), 2u);
    EXPECT_TRUE(w.world.Logged("Initializing game event First"));
    EXPECT_EQ(TemporaryEventSystem::Current().GetVisibleEvents().size(), 2u) << "each event has its side icon";

    // A running event is never started again: the pass arms the completion timer at the earliest end.
    EXPECT_FALSE(w.Pass());
    EXPECT_EQ(w.world.Sent<GameEvents::StartGameEvent>().size(), 2u);
    EXPECT_EQ(system.nextEventCompletionTimer().curTime(), korv::Timestamp(kNow + kHour));

    // Both ends pass: one pass ends the first, the next the second.
    w.clock.Advance(2 * kHour);
    ASSERT_TRUE(w.Pass());
    EXPECT_EQ(w.Stopped(), std::vector<std::string>{"First"});
    EXPECT_EQ(w.State(w.first), configs::GameEventProgressState::Completed);
    EXPECT_EQ(w.State(w.second), configs::GameEventProgressState::Active);
    ASSERT_EQ(system.AllActiveEvents().size(), 1u);
    ASSERT_TRUE(w.Pass());
    EXPECT_EQ(w.Stopped(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(system.AllActiveEvents().empty());
    EXPECT_TRUE(TemporaryEventSystem::Current().GetVisibleEvents().empty());
    // Ended runs of built-in start-ups do not launch again.
    EXPECT_FALSE(w.Pass());
}

// A blocked start-up: a time requirement arms the start timer at its time, any other arms nothing.
TEST(GameEventPasses, BlockedStartupsArmTheStartTimerOnlyForTime) {
    struct Case {
        const char* name;
        bool calendarInFuture;
        std::int32_t minLevel;
        korv::Timestamp timer;
    };
    const Case cases[] = {
        {"a calendar start-up opening in two hours", true, 0, korv::Timestamp(kNow + 2 * kHour)},
        {"a level above the player's", false, 30, korv::Timestamp::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveEventsWorld w;
        auto blocked = configs::testing::MakeItem<configs::GameEventData>(0x6103, "Blocked");
        blocked->minLevel = c.minLevel;
        if (c.calendarInFuture) {
            auto calendar = configs::testing::MakeComponent<configs::CalendarGameEventStartup>(1, "Calendar");
            calendar->startDate = korv::Timestamp(kNow + 2 * kHour);
            calendar->endDate = korv::Timestamp(kNow + 30 * kHour);
            blocked->elements = {calendar};
        } else {
            blocked->elements = LiveEventsWorld::Event(0x6104, "Levelled")->elements;
        }
        w.first = blocked;
        w.second = LiveEventsWorld::Event(0x6105, "Unused");
        w.second->minLevel = 99;
        w.Load();
        GameEventSystem& system = w.StartSystem();
        EXPECT_FALSE(w.Pass());
        EXPECT_TRUE(w.world.Sent<GameEvents::StartGameEvent>().empty());
        EXPECT_EQ(system.nextEventStartTimer().curTime(), c.timer);
    }
}

TEST(GameEventPasses, FinishingAnEventThatDoesNotRunSendsNothing) {
    LiveEventsWorld w;
    w.Load();
    GameEventSystem& system = w.StartSystem();
    ASSERT_TRUE(w.Pass());
    korv::Task<GameEventSystem::StartupPtr> finish = system.FinishEvent(w.second);
    ASSERT_TRUE(finish.IsCompleted());
    EXPECT_EQ(finish.GetResult(), nullptr);
    EXPECT_TRUE(w.world.Sent<GameEvents::StopGameEvent>().empty());
    EXPECT_EQ(system.AllActiveEvents().size(), 1u);
}

// The end of an event: it leaves the running list and the side list before the stop is answered,
// and the completion screen sees the stop's answer.
TEST(GameEventPasses, AnEndingEventLeavesBeforeTheStopIsAnswered) {
    LiveEventsWorld w;
    w.Load();
    GameEventSystem& system = w.StartSystem();
    ASSERT_TRUE(w.Pass());
    // The completion screen as its scene holds it, on a screen stack.
    GUIProvider::Reset();
    w.world.table().Create("Screen controller").Add<ScreenController>();
    w.first->caption = korv::localization::Lkey<>("Первая ярмарка");
    auto& completed = testing::ReadScreen<GameEventCompletedScreen>(
        w.world.table(), "GameEventCompletedScreen", [&](GameEventCompletedScreen& s, engine::core::SceneObject& o) {
            s.header = &w.world.table().Create("Header", &o).Add<LText>();
        });
    const auto showsCaption = [&] {
        const auto* shown = completed.header.Get() != nullptr ? dynamic_cast<const korv::localization::Lkey<>*>(completed.header->text().get()) : nullptr;
        return completed.visible() && shown != nullptr && shown->SameKey(w.first->caption);
    };
    korv::Task<GameEventSystem::StartupPtr> finish = system.FinishEvent(w.first);
    EXPECT_TRUE(system.AllActiveEvents().empty());
    EXPECT_TRUE(TemporaryEventSystem::Current().GetVisibleEvents().empty());
    w.world.Frames(2);
    EXPECT_FALSE(showsCaption()) << "the screen waits for the stop's answer";
    EXPECT_EQ(system.FinishEvent(w.first).GetResult(), nullptr) << "a second finish during the first sends nothing";
    w.world.PlayNextLocally();
    w.world.Frames(5);
    EXPECT_TRUE(showsCaption());
    EXPECT_FALSE(finish.IsCompleted()) << "the end waits for the completion screen";
    completed.Close();
    w.world.Frames(5);
    ASSERT_TRUE(finish.IsCompleted());
    EXPECT_EQ(finish.GetResult(), nullptr);
    EXPECT_EQ(w.Stopped(), std::vector<std::string>{"First"});
    GUIProvider::Reset();
}

// What an initialisation makes of the records: an Active record gets its behaviour (not started
// again); an Active record whose start-up is gone is stopped without a screen; others get nothing.
TEST(GameEventPasses, InitialisationFollowsTheActiveRecords) {
    LiveEventsWorld w;
    auto calendar = configs::testing::MakeComponent<configs::CalendarGameEventStartup>(1, "Calendar");
    calendar->startDate = korv::Timestamp(kNow - kHour);
    calendar->endDate = korv::Timestamp(kNow + kHour);
    calendar->extra.overrideLaunchId = true;
    calendar->extra.overriddenLaunchId = 5;
    w.second->elements = {calendar};
    w.Load();
    w.StartSystem();
    ASSERT_TRUE(w.Pass());
    ASSERT_TRUE(w.Pass());
    // The second record no longer finds its start-up (none stored, no launch id of its config).
    configs::GameEventProgress* record = w.events.GetProgress(*w.second);
    ASSERT_NE(record, nullptr);
    record->startup = nullptr;
    record->relaunchId = 99;
    GameEventSystem& system = w.StartSystem();
    ASSERT_EQ(system.AllActiveEvents().size(), 1u);
    EXPECT_EQ(system.AllActiveEvents()[0]->data, w.first);
    EXPECT_FALSE(system.AllActiveEvents()[0]->eventJustStarted());
    EXPECT_EQ(w.Stopped(), std::vector<std::string>{"Second"});
    EXPECT_EQ(w.world.Sent<GameEvents::StartGameEvent>().size(), 2u);
}

TEST(GameEventFactory, AnOwnerlessStartupGetsTheBaseBehaviour) {
    LiveEventsWorld w;
    w.Load();
    auto orphan = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(7, "Orphan");
    auto progress = std::make_shared<configs::GameEventProgress>();
    progress->key = w.first;
    const auto behaviour = GameEventSystem::ClientEventFactory(progress, orphan);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(typeid(*behaviour), typeid(GameEventBehaviour));
    EXPECT_EQ(behaviour->data, w.first) << "the record names the event";
}

// The administrator start-ups: an unregistered one is governed by its own (always closed)
// requirement; a registered one by its entry's, and its start carries the entry's id.
TEST(GameEventAdmin, RegisteredEntriesGovernAdministratorStartups) {
    LiveEventsWorld w;
    auto admin = configs::testing::MakeItem<configs::GameEventData>(0x6106, "Admin");
    admin->minLevel = 0;
    admin->elements = {configs::testing::MakeComponent<configs::AdminGameEventStartup>(1, "AdminStartup")};
    w.first->minLevel = 99;
    w.second->minLevel = 99;
    w.Load({admin});
    GameEventSystem& system = w.StartSystem();
    const auto startup = std::dynamic_pointer_cast<configs::AdminGameEventStartup>(LiveEventsWorld::StartupOf(admin));
    ASSERT_NE(startup, nullptr);

    struct Case {
        const char* name;
        bool registered;
        std::int32_t from;
        bool starts;
    };
    const Case cases[] = {
        {"unregistered", false, 0, false},
        {"registered, its window not open yet", true, kHour, false},
        {"registered and open", true, -kHour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<const AdminEventStartup>> entries;
        configs::ClientAdminOffer entry;
        entry.id = *korv::ObjectId::TryParse("65a1b2c3d4e5f60718293a4b");
        entry.offer = admin->itemId;
        entry.from = korv::Timestamp(kNow + c.from);
        entry.to = korv::Timestamp(kNow + 24 * kHour);
        if (c.registered) entries.push_back(std::make_shared<AdminEventStartup>(entry, startup));
        system.RegisterAdminStartups(entries);

        GameEventSystem::ParametersPtr parameters;
        const Requirement requirement = system.GetStartupRequirement(*startup, parameters);
        EXPECT_EQ(parameters != nullptr, c.registered);
        EXPECT_EQ(requirement.met(), c.starts);
        const std::size_t before = w.world.Sent<GameEvents::StartGameEvent>().size();
        korv::Task<void> pass = system.CheckEvents();
        EXPECT_EQ(pass.IsValid(), c.starts);
        const auto starts = w.world.Sent<GameEvents::StartGameEvent>();
        ASSERT_EQ(starts.size(), before + (c.starts ? 1 : 0));
        if (c.starts) {
            ASSERT_NE(starts.back()->startParameters, nullptr);
            EXPECT_EQ(starts.back()->startParameters->adminStartupId, entry.id);
            EXPECT_EQ(starts.back()->startup, LiveEventsWorld::StartupOf(admin));
        } else if (c.registered) {
            EXPECT_EQ(system.nextEventStartTimer().curTime(), korv::Timestamp(kNow + c.from)) << "the entry's window opens then";
        }
    }
}

}  // namespace
}  // namespace tamrows::client
