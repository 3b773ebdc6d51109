// The event behaviour over local play: when a running event offers itself for the automatic
// showing, the event tutorials' marks, what the popup entry shows, and the end of an event whose
// parts fail to dispose.
#include "client/features/events/core/game_event_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/core/tests/support/game_event_system_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client {
namespace {

using modules::GameEvents;

// The time the test world's clock starts at, in seconds; the tests express other moments as
// offsets from it.
constexpr std::int32_t kBehaviourNow = 1'704'067'200;
constexpr std::int32_t kBehaviourHour = 3600;
// Serves both as the event's item id and as its key in the last-auto-show record, which is how
// Recorded() finds the entry.
constexpr std::int32_t kBehaviourEventId = 0x6301;

// A part whose disposal throws, or counts itself.
class BehaviourTestPart final : public GameEventSubsystem {
public:
    // The counter is taken by reference and belongs to the behaviour under test, so the part must
    // not be disposed after that behaviour is gone.
    BehaviourTestPart(GameEventBehaviour& behaviour, bool throws, int& disposed)
        : GameEventSubsystem(behaviour), throws_(throws), disposed_(disposed) {}
    void Dispose() override {
        // Throws before counting, so a broken part adds nothing and a count of 1 can only come
        // from the other part.
        if (throws_) throw std::runtime_error("the part is broken");
        ++disposed_;
    }

private:
    bool throws_;
    int& disposed_;
};

// A behaviour with an event screen that counts its openings and, when asked, a broken part before
// a counting one.
class ScreenCountingBehaviour final : public GameEventBehaviour {
public:
    using GameEventBehaviour::GameEventBehaviour;
    // The base class builds its own subsystems first. Both test parts then go to the front, the
    // later insertion ahead of the earlier one, which gives the order broken, counting, then the
    // base's own.
    void Init(bool initial) override {
        GameEventBehaviour::Init(initial);
        if (!withParts) return;
        subsystems.insert(subsystems.begin(), std::make_shared<BehaviourTestPart>(*this, false, disposed));
        subsystems.insert(subsystems.begin(), std::make_shared<BehaviourTestPart>(*this, true, disposed));
    }
    // Opens no real screen: it counts the call and returns a finished task, so a flow that waits
    // for the screen goes straight on.
    korv::Task<void> ShowEventScreen() override {
        ++screens;
        return korv::Task<void>::Completed();
    }
    bool IsCompleted() const override { return completed; }
    // Static because the system creates the behaviour through the factory, out of the test's
    // reach: a test sets the flags before Start() and the world's destructor clears them.
    static inline bool withParts = false;
    static inline bool completed = false;
    // Counted per instance, so a behaviour built by hand starts from 0 whatever the system's own
    // one has shown.
    int screens = 0;
    int disposed = 0;
};

// The system's world (a player at level 20) with one event "Fair" with a built-in start-up of four
// hours whose behaviour is a ScreenCountingBehaviour.
class BehaviourWorld : public testing::GameEventSystemWorld {
public:
    BehaviourWorld() : GameEventSystemWorld(kBehaviourNow) {
        fair = configs::testing::MakeItem<configs::GameEventData>(kBehaviourEventId, "Fair");
        // A minimum level of 0 keeps the player's level from deciding whether the event starts.
        fair->minLevel = 0;
        auto startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "FairStartup");
        // The tests rely on this length: advancing the clock 3 hours leaves the event running, 5
        // hours takes it past its end.
        startup->duration = korv::Duration::Hours(4);
        fair->elements = {startup};
        world.configs->Reload({world.home, world.lagoon, fair});
        GameEventSystem::AddFactoryRow(GameEventSystem::FactoryRow{
            1, [this](const configs::GameEventData* data) { return data != nullptr && data->itemId == fair->itemId; },
            [](const GameEventSystem::StartupPtr& start, const GameEventSystem::ProgressPtr& progress) -> GameEventSystem::BehaviourPtr {
                // Running() depends on this type, because its downcast gives null for any other
                // behaviour.
                return std::make_shared<ScreenCountingBehaviour>(start, progress);
            }});
    }
    // The factory rows and the two flags outlive the world. The row's predicate captures `this`,
    // so leaving it behind would let a later test call into a destroyed world, and a flag left set
    // would change that test's behaviour.
    ~BehaviourWorld() {
        std::erase_if(GameEventSystem::FactoryRows(), [](const GameEventSystem::FactoryRow& row) { return row.order == 1; });
        ScreenCountingBehaviour::withParts = false;
        ScreenCountingBehaviour::completed = false;
    }
    // The factory row holds this object's address, so a copy would share a row that points at the
    // original.
    BehaviourWorld(const BehaviourWorld&) = delete;
    BehaviourWorld& operator=(const BehaviourWorld&) = delete;

    // Starts the event by a pass of a fresh system; its behaviour.
    std::shared_ptr<ScreenCountingBehaviour> Start() {
        GameEventSystem& system = StartSystem();
        // The event starts in this pass; if it did not, Running() returns null, which the tests
        // assert against.
        Play(system.CheckEvents());
        return Running();
    }
    std::shared_ptr<ScreenCountingBehaviour> Running() const {
        // Looked up on each call, because StartSystem() may have put a fresh system in place since
        // the last one.
        GameEventSystem* system = GameEventSystem::Instance();
        return system != nullptr ? std::dynamic_pointer_cast<ScreenCountingBehaviour>(system->GetEventBehaviour(*fair)) : nullptr;
    }
    // The event's time in the last-auto-show record; Null without one.
    static korv::Timestamp Recorded() {
        const auto& shown = GameEventBehaviour::LastAutoScreenTime::Get();
        // Uses find and not operator[], so that reading the record does not create an entry and
        // spoil the "no record" case.
        const auto found = shown.find(static_cast<korv::ItemId>(kBehaviourEventId));
        return found != shown.end() ? found->second : korv::Timestamp::Null;
    }
    // Counts every mark sent since the world was made, so expectations grow through a test instead
    // of restarting at 0.
    std::size_t Marks() const { return world.Sent<GameEvents::MarkGameEventTutorialAsViewed>().size(); }
    std::size_t Stops() const { return world.Sent<GameEvents::StopGameEvent>().size(); }

    std::shared_ptr<configs::GameEventData> fair;
};

// A tutorial that counts its runs.
DelayedTask CountingTutorial(int& runs) {
    // The counter is held by reference and must outlive the task. The body awaits nothing, so the
    // tutorial ends as soon as it runs.
    ++runs;
    co_return;
}

// Runs each case in a new world and in two phases: a start by the client, then a re-initialisation
// that finds the event running. The last-auto-show record is the evidence in both, since an offer
// writes the current time into it.
TEST(GameEventBehaviourAutoShow, AStartIsAlwaysOfferedARunningEventOncePerCooldown) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> recordedAgo;  // seconds before the re-initialisation; none: no record
        bool offered;
    };
    // With a cooldown of 3600 seconds, a record 1800 seconds old blocks the offer and one 7200
    // seconds old allows it.
    const Case cases[] = {
        {"no record", std::nullopt, true},
        {"shown half an hour ago", kBehaviourHour / 2, false},
        {"shown two hours ago", 2 * kBehaviourHour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BehaviourWorld w;
        // An event started by the client is offered whatever the record says, and noted now.
        GameEventBehaviour::LastAutoScreenTime::Get()[w.fair->itemId] = korv::Timestamp(kBehaviourNow - 60);
        ASSERT_NE(w.Start(), nullptr);
        EXPECT_EQ(BehaviourWorld::Recorded(), korv::Timestamp(kBehaviourNow)) << "An event started by the client (initial = true) is always offered for auto-show";

        // Found running at the next initialisation (the default cooldown is an hour).
        w.clock.Advance(3 * kBehaviourHour);
        auto& shown = GameEventBehaviour::LastAutoScreenTime::Get();
        // The start has just written its own time here, so it is removed first; otherwise the "no
        // record" case would run with a record three hours old.
        shown.erase(w.fair->itemId);
        if (c.recordedAgo) shown[w.fair->itemId] = korv::Timestamp(w.clock.now - *c.recordedAgo);
        // Kept for the case without an offer, where the record must stay as it was: half an hour
        // before the clock's time.
        const korv::Timestamp before = BehaviourWorld::Recorded();
        w.StartSystem();
        ASSERT_NE(w.Running(), nullptr);
        // Shows that the second system picked up the running event and did not start it again,
        // which would be offered regardless of the cooldown.
        EXPECT_FALSE(w.Running()->eventJustStarted());
        EXPECT_EQ(BehaviourWorld::Recorded(), c.offered ? korv::Timestamp(w.clock.now) : before);
    }
}

TEST(GameEventBehaviourAutoShow, AKindThatMayNotShowItselfIsNeverOfferedNorRecorded) {
    BehaviourWorld w;
    // Set before Start(), because the offer under test is made while the event starts.
    ScreenCountingBehaviour::completed = true;
    ASSERT_NE(w.Start(), nullptr);
    EXPECT_EQ(BehaviourWorld::Recorded(), korv::Timestamp::Null) << "not even on its start";
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    EXPECT_EQ(w.Running()->screens, 0);
}

TEST(GameEventBehaviourTutorials, MarksAreSentOnceAndOnlyForTheThirtyTwoRecordedTutorials) {
    BehaviourWorld w;
    const auto behaviour = w.Start();
    ASSERT_NE(behaviour, nullptr);
    // Valid indices run from 0 to 31, so 32 is the first one too high and -1 the first one too
    // low.
    for (const std::int32_t index : {32, -1, 40}) {
        try {
            // Called in a try block so that the message can be compared too; reaching the next
            // line means the index was accepted.
            behaviour->MarkTutorialCompleted(index);
            ADD_FAILURE() << index << " was accepted";
        } catch (const korv::NotSupportedException& error) {
            EXPECT_STREQ(error.what(), "Only 32 tutorials are supported per event");
        }
    }
    behaviour->MarkTutorialCompleted(31);
    // A count of exactly 1 also proves that the three refused indices sent nothing.
    ASSERT_EQ(w.Marks(), 1u);
    EXPECT_EQ(w.world.Sent<GameEvents::MarkGameEventTutorialAsViewed>().front()->tutorialIndex, 31);
    // The mark has to be played before the tutorial counts as seen; the repeated call below
    // depends on that.
    w.PlayRequests();
    EXPECT_TRUE(behaviour->IsTutorialCompleted(31));
    behaviour->MarkTutorialCompleted(31);
    EXPECT_EQ(w.Marks(), 1u) << "a seen tutorial is not marked again";

    struct Case {
        const char* what;
        std::int32_t index;
        std::size_t marks;
    };
    // The cases share one behaviour and must run in this order. The count starts at 1 from
    // tutorial 31, stays at 1 for index -1, rises to 2 for tutorial 3 and stays at 2 when that one
    // is repeated.
    const Case cases[] = {
        {"an unrecorded tutorial", -1, 1},
        {"a new tutorial", 3, 2},
        {"the same tutorial, seen", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        // Index -1 is accepted here, unlike in MarkTutorialCompleted: the tutorial completes and
        // no mark is sent.
        korv::Task<void> run = behaviour->StartTutorialNow(CountingTutorial(runs), c.index, {});
        w.PlayRequests();
        w.world.Frames(1);
        EXPECT_TRUE(run.IsCompleted());
        EXPECT_EQ(w.Marks(), c.marks);
    }
    EXPECT_TRUE(behaviour->IsTutorialCompleted(3));
}

TEST(GameEventBehaviourScreen, TheStartShowsTheScreenOnceAndAReOfferWhileTheEventRuns) {
    BehaviourWorld w;
    ASSERT_NE(w.Start(), nullptr);
    const GameEventSystem::ProgressPtr progress = w.Running()->progress;
    // Built by hand from the running event's start-up and progress, so its screen count is free of
    // whatever the system's automatic showing did.
    auto behaviour = std::make_shared<ScreenCountingBehaviour>(w.Running()->startup, progress);

    behaviour->setEventJustStarted(true);
    w.Play(behaviour->ShowScreen());
    EXPECT_EQ(behaviour->screens, 1) << "no cutscene and no start tutorial: straight to the screen";
    // ShowScreen() has used up the flag, so the next call is a plain re-offer and not a second
    // start.
    EXPECT_FALSE(behaviour->eventJustStarted());

    w.Play(behaviour->ShowScreen());
    EXPECT_EQ(behaviour->screens, 2) << "a re-offer opens the screen while the event runs";

    // Five hours exceed the event's four. From here an invalid task, as opposed to a completed
    // one, means that there was nothing to show.
    w.clock.Advance(5 * kBehaviourHour);
    EXPECT_FALSE(behaviour->ShowScreen().IsValid()) << "an ended event shows nothing";
    // The flag is raised again to show that the event's end takes precedence over a start that was
    // still owed.
    behaviour->setEventJustStarted(true);
    EXPECT_FALSE(behaviour->ShowScreen().IsValid()) << "nor owes its start sequence";
    EXPECT_EQ(behaviour->screens, 2);
}

TEST(GameEventBehaviourClose, ABrokenPartStillEndsTheEventAndASecondCloseSendsNothing) {
    BehaviourWorld w;
    // Must be set before Start(), since Init() reads it when the system creates the behaviour.
    ScreenCountingBehaviour::withParts = true;
    const auto behaviour = w.Start();
    ASSERT_NE(behaviour, nullptr);

    w.clock.Advance(5 * kBehaviourHour);
    // The pass finds the event past its end and closes it, which disposes the parts with the
    // broken one at the front.
    w.Play(GameEventSystem::Instance()->CheckEvents());
    EXPECT_TRUE(w.world.Logged("[GameEventBehaviour] Disposing a part of Fair failed: the part is broken"));
    EXPECT_EQ(behaviour->disposed, 1) << "the parts after the broken one are disposed";
    EXPECT_EQ(w.Stops(), 1u) << "a throwing Dispose still ends the event";
    EXPECT_EQ(w.events.GetProgress(*w.fair)->state, configs::GameEventProgressState::Completed);
    // The system has let go of the behaviour; the test's own shared pointer keeps it alive for the
    // checks that follow.
    EXPECT_EQ(w.Running(), nullptr);
    EXPECT_TRUE(TemporaryEventSystem::Current().GetVisibleEvents().empty());

    korv::Task<void> again = behaviour->Close();
    EXPECT_TRUE(again.IsCompleted());
    // Plays anything the second Close() might have sent, so the unchanged counts below are checked
    // after the requests have been handled.
    w.PlayRequests();
    EXPECT_EQ(w.Stops(), 1u) << "a second Close() sends no second stop";
    EXPECT_EQ(behaviour->disposed, 1);
}

}  // namespace
}  // namespace tamrows::client
