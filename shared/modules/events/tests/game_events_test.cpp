/*
 * Follows an event's run from start to stop and restart, and checks which events a dispatched
 * server event reaches. Two small components serve as probes: one counts the events delivered to
 * it, the other writes into its storage at the start of a run. The tests read the progress record
 * that the module keeps for an event; it outlives the run, while the storages in it do not.
 */
#include "shared/modules/events/game_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/modules/events/tests/support/game_events_test_fixture.h"

// The game-events module's runs and the events they receive (its requests on running events:
// game_events_requests_test.cpp).
namespace tamrows::modules {
namespace {

using configs::GameEventProgressState;
using configs::testing::FailureOf;
using configs::testing::InRequest;
using testing::GameEventsTest;
using testing::MakeComponent;
using testing::MakeEvent;
using testing::Ping;

// Counts the pings it receives while its event runs.
class PingCounter : public configs::GameEventComponent, public configs::IGameEventEventListener<Ping> {
public:
    // Mutable because the listener method is const, while the test needs a count that grows with
    // each delivery.
    mutable std::int32_t received = 0;
    void CheckEvent(configs::GameEventProgress&, const Ping&, bool& changed) const override {
        ++received;
        changed = true;
    }
};

// Writes a value into its own storage when its run starts.
class MarkingComponent : public configs::GameEventComponent {
public:
    // The slot for this file id must exist before EventStarted is called, since the pointer is
    // used without a check.
    void EventStarted(configs::GameEventProgress& progress) const override {
        progress.GetComponentStorage(fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>().score = 7;
    }
};

TEST_F(GameEventsTest, ALaunchIdRunsOnceAndAHigherOneRestartsFromFreshStorages) {
    auto first = world.Calendar(1, 5);
    // Calendar takes the file id and then the launch id, so this startup belongs to the same event
    // with launch id 6 after 5.
    auto next = world.Calendar(2, 6);
    auto marking = MakeComponent<MarkingComponent>(3, "marking");
    auto gameEvent = world.AddEvent(MakeEvent(0x500, {first, next, marking}));

    world.StartEvent(first);
    // Kept across the stop and the second start: the restart reuses this record and replaces what
    // is in it.
    configs::GameEventProgress* record = world.events().GetProgress(*gameEvent);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->relaunchId, 5);
    EXPECT_EQ(record->startup, first);
    EXPECT_EQ(FailureOf([&] { world.StartEvent(first); }), "Event cannot be relaunched") << "while the run is Active";
    world.StopEvent(gameEvent);
    EXPECT_EQ(FailureOf([&] { world.StartEvent(first); }), "Event cannot be relaunched") << "the launch id was used";

    // Something the completed run left behind must not survive into the next run.
    auto leftover = std::make_shared<korv::AnyObjectWrapper>();
    leftover->GetOrCreateNew<configs::LeaderboardSystemStorage>().score = 99;
    record->comps.Set(marking->fileId, leftover);
    world.StartEvent(next);
    EXPECT_EQ(record->state, GameEventProgressState::Active);
    EXPECT_EQ(record->relaunchId, 6);
    EXPECT_EQ(record->startup, next);
    // The two startups and the marking component make 3; a startup that did not launch this run
    // has a slot as well.
    EXPECT_EQ(record->comps.Count(), 3) << "one fresh slot per component";
    // The leftover held 99, so 7 shows that EventStarted ran again for the new run.
    EXPECT_EQ(record->GetComponentStorage(marking->fileId)->TryGetPtr<configs::LeaderboardSystemStorage>()->score, 7);
    // Of the four attempts above the two refused ones raise no start event.
    EXPECT_EQ(world.TakeEvents("Game event start").size(), 2u);
}

TEST_F(GameEventsTest, StoppingCompletesTheRunAndDropsEveryStorage) {
    auto startup = world.Calendar(1, 5);
    auto marking = MakeComponent<MarkingComponent>(2, "marking");
    auto gameEvent = world.AddEvent(MakeEvent(0x501, {startup, marking}));
    EXPECT_EQ(FailureOf([&] { world.StopEvent(gameEvent); }), "Event is not active") << "never started";

    world.StartEvent(startup);
    configs::GameEventProgress& record = *world.events().GetProgress(*gameEvent);
    // Shows that the slot was there during the run, so the null found after the stop is the stop's
    // doing.
    ASSERT_NE(record.GetComponentStorage(marking->fileId), nullptr);
    world.StopEvent(gameEvent);
    EXPECT_EQ(record.state, GameEventProgressState::Completed);
    // Covers the startup's slot too, since a startup is one of the event's elements.
    for (const auto& component : gameEvent->elements) {
        EXPECT_EQ(record.GetComponentStorage(component->fileId), nullptr) << static_cast<int>(component->fileId);
    }
    EXPECT_FALSE(record.extra.HasValue());
    EXPECT_EQ(FailureOf([&] { world.StopEvent(gameEvent); }), "Event is not active") << "already completed";
}

TEST_F(GameEventsTest, TutorialMarksTakeTheIndexModuloThirtyTwo) {
    auto startup = world.Calendar(1, 5);
    auto gameEvent = world.AddEvent(MakeEvent(0x502, {startup}));
    auto never = world.AddEvent(MakeEvent(0x503, {world.Calendar(1, 5)}));
    world.StartEvent(startup);
    for (const auto& [target, index] : {std::pair{gameEvent, 33}, std::pair{gameEvent, 4}, std::pair{never, 2}}) {
        GameEvents::MarkGameEventTutorialAsViewed request;
        request.evt = target;
        request.tutorialIndex = index;
        world.Run(request);
    }
    // 33 modulo 32 sets bit 1 and 4 sets bit 4, which together give 0b10010: the second mark is
    // added to the first.
    EXPECT_EQ(world.events().GetProgress(*gameEvent)->tutorialMask, 0b10010);
    EXPECT_EQ(world.events().GetProgress(*never), nullptr) << "an event never started gets no record";
}

TEST_F(GameEventsTest, ServerEventsReachOnlyActiveEventsAndTheirComponents) {
    // Both events use the same file ids and launch id, which need to differ only within one event.
    // What sets the two apart is the state of their runs.
    auto runningCounter = MakeComponent<PingCounter>(2, "counter");
    auto endedCounter = MakeComponent<PingCounter>(2, "counter");
    auto runningStartup = world.Calendar(1, 5);
    auto endedStartup = world.Calendar(1, 5);
    auto running = world.AddEvent(MakeEvent(0x504, {runningStartup, runningCounter}));
    auto ended = world.AddEvent(MakeEvent(0x505, {endedStartup, endedCounter}));
    world.StartEvent(runningStartup);
    world.StartEvent(endedStartup);
    world.StopEvent(ended);

    InRequest(7, [&] { korv::ModuleBase::DispatchServerEvent(Ping{1}); });
    EXPECT_EQ(runningCounter->received, 1);
    EXPECT_EQ(endedCounter->received, 0);
    // Receiving the ping does not end the run.
    EXPECT_TRUE(world.events().IsActive(*running));
}

}  // namespace
}  // namespace tamrows::modules
