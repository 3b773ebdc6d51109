// The event's other subsystems: the offer chain's step, the extra reward line's side-list entry and
// the leaderboard's place query.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/events/core/game_event_system.h"
#include "client/features/events/core/leaderboard_client_utility.h"
#include "client/features/events/core/tests/support/event_offers_world.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/offer_chain_config.h"

namespace tamrows::client {
namespace {

using testing::EventOffersWorld;

// The world's event with an offer chain component (file id 2) whose one step (progression 1)
// needs the world's node; the chain's progress is the component's storage in the record.
class OfferChainTest : public ::testing::Test {
protected:
    // Builds everything but the system: each test first writes the stored progress, then creates
    // the system itself, so that creation and the first pass can be checked apart.
    OfferChainTest() {
        chain = configs::testing::MakeItem<configs::OfferChainConfig>(0x6301, "FairChain");
        configs::OfferChainConfig::OfferChainState step;
        step.name = "first";
        step.offer = world.first;
        step.progression = 1;
        chain->states = {step};
        offerChain = configs::testing::MakeComponent<configs::GameEventOfferChain>(2, "FairChainComponent");
        offerChain->chain = chain;
        offerChain->progressionNodes = {world.node};
        world.event->elements.push_back(offerChain);
        world.world.configs->Reload({world.world.home, world.world.lagoon, world.event, world.first, world.second, chain});
        // Made last, so that the behaviour is built over an event that already holds the chain
        // component and over configs that already include the chain.
        world.behaviour = std::make_shared<GameEventBehaviour>(world.startup, world.record);
    }
    ~OfferChainTest() override {
        // Null when a test stops before creating its system. Disposal runs in the destructor body,
        // while the world and its behaviour still exist.
        if (system) system->Dispose();
    }
    // Returns a reference into the record's own storage, so a test's writes are what the system
    // reads, and later calls show the current values.
    configs::GameEventOfferChainProgress& Progress() {
        return world.record->GetComponentStorage(offerChain->fileId)->GetOrCreateNew<configs::GameEventOfferChainProgress>();
    }
    std::size_t Interactions() const { return world.world.Sent<modules::GameEvents::InteractWithComponent>().size(); }

    // Declared first and so destroyed last: the system is built on a reference to this world's
    // behaviour and on the chain's raw pointer.
    EventOffersWorld world;
    std::shared_ptr<configs::OfferChainConfig> chain;
    std::shared_ptr<configs::GameEventOfferChain> offerChain;
    std::shared_ptr<GameEventOfferChainSystem> system;
};

TEST_F(OfferChainTest, AFutureStepArmsTheTimerAndAnOpenNodeIsWaitedFor) {
    Progress().startTimer = korv::Timestamp(EventOffersWorld::kNow + EventOffersWorld::kHour);
    Progress().stateId = 0;
    system = std::make_shared<GameEventOfferChainSystem>(*world.behaviour, offerChain, chain.get());
    EXPECT_TRUE(system->nextUpdateTimer.curTime().IsNull()) << "no step at creation";

    // Creation alone left the timer null; this notification is what makes the system look at the
    // stored step.
    world.gameEvents.NotifyChanges();
    EXPECT_EQ(system->nextUpdateTimer.curTime(), Progress().startTimer) << "a future step only arms the timer";
    EXPECT_EQ(Interactions(), 0u);

    // Lands exactly on the start time (kNow + kHour), so the check also covers the boundary: a
    // step whose time equals the present is already due.
    world.Advance(EventOffersWorld::kHour);
    EXPECT_FALSE(system->nodeAwait.empty()) << "at its time the open node is waited for";
    EXPECT_EQ(Interactions(), 0u);

    // No further notification or clock change follows, so the interaction counted below can come
    // only from the node's completion.
    world.expedition.Complete(*world.node);
    ASSERT_EQ(Interactions(), 1u) << "the node's completion runs the step again";
    EXPECT_EQ(world.world.Sent<modules::GameEvents::InteractWithComponent>()[0]->component, offerChain);
}

TEST_F(OfferChainTest, NoPendingStepDoesNothing) {
    // A null start time is how the progress says that no step is pending; the notification below
    // must then leave both the timer and the node wait untouched.
    Progress().startTimer = korv::Timestamp::Null;
    system = std::make_shared<GameEventOfferChainSystem>(*world.behaviour, offerChain, chain.get());
    world.gameEvents.NotifyChanges();
    EXPECT_TRUE(system->nextUpdateTimer.curTime().IsNull());
    EXPECT_TRUE(system->nodeAwait.empty());
    EXPECT_EQ(Interactions(), 0u);
}

TEST(GameEventExtraRewardLine, IsInTheSideListFromItsAdditionToItsDisposal) {
    EventOffersWorld world;
    std::vector<std::shared_ptr<ITemporaryEvent>> listed;
    // Appends without looking for duplicates, so the size check below proves that the line itself
    // ignores a second addition.
    WorldObjectServices::Current().addTemporaryEvent = [&](std::shared_ptr<ITemporaryEvent> entry) { listed.push_back(entry); };
    WorldObjectServices::Current().removeTemporaryEvent = [&](const std::shared_ptr<ITemporaryEvent>& entry) {
        // Removes every equal entry and accepts a missing one, so the second disposal below shows
        // only that repeating it is harmless to the list.
        std::erase(listed, entry);
    };
    world.behaviour = std::make_shared<GameEventBehaviour>(world.startup, world.record);
    // The component goes straight to the line and is not added to the event's elements; the start
    // and end checked below are the event run's, not the component's.
    auto scoring = configs::testing::MakeComponent<configs::GameEventTokenScoringSystem>(3, "FairTokens");
    auto line = std::make_shared<GameEventExtraRewardLine>(*world.behaviour, scoring);
    line->AddToSideList();
    line->AddToSideList();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], line);
    EXPECT_EQ(line->listTarget(), configs::TemporaryEventListTarget::RightList);
    EXPECT_EQ(line->startTime(), world.record->timeStart);
    EXPECT_EQ(line->endTime(), korv::Timestamp(EventOffersWorld::kNow + EventOffersWorld::kEventEndsIn));

    line->Dispose();
    line->Dispose();
    EXPECT_TRUE(listed.empty());
    // The hooks refer to the local list, so they must not stay installed after it is gone.
    WorldObjectServices::Reset();
}

TEST(GameEventLeaderboardSubsystem, AnEventAlreadyRunningAsksForItsPlaceAtOnce) {
    // Both rounds build the same world and differ only in the flag given to the subsystem, so a
    // difference in requests comes from that flag.
    for (const bool initial : {true, false}) {
        SCOPED_TRACE(initial ? "started now" : "already running");
        // The utility is reached through static calls and does not belong to the world, so it is
        // cleared before and after each round to keep one from affecting the other.
        LeaderboardClientUtility::Clear();
        EventOffersWorld world;
        auto leaderboards = configs::testing::MakeComponent<configs::GameEventScoringSystemWithLeaderboards>(4, "FairBoard");
        world.event->elements.push_back(leaderboards);
        world.world.configs->Reload({world.world.home, world.world.lagoon, world.event, world.first, world.second});
        // The board's id has to be in the record before the subsystem exists, because the place is
        // asked for during construction.
        world.record->GetComponentStorage(leaderboards->fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>().leaderboardId = "ge.fair.4.1";
        world.behaviour = std::make_shared<GameEventBehaviour>(world.startup, world.record);
        GameEventLeaderboardSubsystem subsystem(*world.behaviour, leaderboards, initial);
        // Counted with no notification or clock step in between: a fresh start (true) sends 0
        // requests, an event already running (false) sends exactly 1.
        EXPECT_EQ(world.world.Sent<modules::GameEvents::GetLeaderboardPlace>().size(), initial ? 0u : 1u);
        subsystem.Dispose();
        LeaderboardClientUtility::Clear();
    }
}

}  // namespace
}  // namespace tamrows::client
