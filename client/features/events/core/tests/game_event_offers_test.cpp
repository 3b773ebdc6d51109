// The event offers: which offer start-up starts when, and until when its offer runs. The event
// started an hour ago and ends in 5 hours; start requests are played on the profile as the local
// server plays them, so the offers' records hold what the server would store.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/features/events/core/tests/support/event_offers_world.h"

namespace tamrows::client {
namespace {

using testing::EventOffersWorld;
// Runs the event's offer start-ups against a simulated clock, energy, node progress and profile. A
// test adds and configures its start-ups first, then calls Start for the first check, and reads
// the start requests sent so far through Starts. Play applies the sent requests to the profile, so
// a record or an end time can be read only after it. Later checks are set off by advancing time or
// by changing energy, a node or an offer record. Plain numbers of time are seconds.
constexpr std::int32_t kOfferTestHour = EventOffersWorld::kHour;

struct OfferEndCase {
    const char* name;
    korv::Duration duration;
    bool canContinueAfterEventFinished;
    // Counts only when the offer may not outlast the event: the second case has a limit of 1 hour
    // and still runs its full 2 hours.
    korv::Duration offerEndLimit;
    // Seconds from now to the expected end.
    std::int32_t endsIn;
};

TEST(GameEventOffers, AStartedOfferEndsAfterItsDurationOrWithTheEvent) {
    // In the third case the default 12 hours would outlast the event, which has 5 hours left, so
    // the offer ends at 5 - 1 = 4 hours.
    const OfferEndCase cases[] = {
        {"duration Zero gives 12 hours", korv::Duration::Zero, true, korv::Duration::Zero, 12 * kOfferTestHour},
        {"its own duration", korv::Duration::Hours(2), true, korv::Duration::Hours(1), 2 * kOfferTestHour},
        {"ends with the event, less the limit", korv::Duration::Zero, false, korv::Duration::Hours(1), 4 * kOfferTestHour},
        {"a short one ends before the event's end", korv::Duration::Hours(2), false, korv::Duration::Hours(1), kOfferTestHour},
    };
    for (const OfferEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no request or record carries over.
        EventOffersWorld world;
        // A reference to the world's own entry: fields set through it count as long as they are
        // set before Start.
        configs::GameEventOfferStartup& entry = world.AddStartup(world.first);
        entry.duration = c.duration;
        entry.canContinueAfterEventFinished = c.canContinueAfterEventFinished;
        entry.offerEndLimit = c.offerEndLimit;
        entry.style = "fair";
        entry.version = 4;
        world.Start();
        // Stops the test here if nothing was sent, since the next line reads element 0.
        ASSERT_EQ(world.Starts(world.first).size(), 1u);
        const configs::OfferStartParameters& sent = world.Starts(world.first)[0]->parameters;
        EXPECT_EQ(sent.starter, world.event) << "the event starts its offers";
        EXPECT_EQ(sent.style, std::optional<std::string>("fair"));
        EXPECT_EQ(sent.version, 4);
        // Start has only sent the request; the record checked below comes from playing it.
        world.Play();
        ASSERT_NE(world.Record(world.first), nullptr);
        EXPECT_EQ(world.Record(world.first)->state, configs::OfferState::Active);
        EXPECT_EQ(world.EndsIn(world.first), c.endsIn);
    }
}

TEST(GameEventOffers, OneOfferOfAUniquenessGroupRunsAtATime) {
    EventOffersWorld world;
    world.AddStartup(world.first).uniquenessGroup = 3;
    world.AddStartup(world.second).uniquenessGroup = 3;
    world.Start();
    // Turns the first start-up's request into a running offer, which keeps the group taken.
    world.Play();
    EXPECT_EQ(world.Starts(world.first).size(), 1u);
    EXPECT_TRUE(world.Starts(world.second).empty()) << "the first in array order takes the group";

    // Once the first's offer is no longer on sale, the next check starts the second.
    world.Ended(world.first, configs::OfferState::Ended, 0);
    world.Play();
    EXPECT_EQ(world.Starts(world.second).size(), 1u);
    // Starts lists all requests so far, so a count still at 1 means there was no second one.
    EXPECT_EQ(world.Starts(world.first).size(), 1u) << "repeatableAfter Zero: the first never runs again in this event";
}

struct RepeatCase {
    const char* name;
    // Completed stands for a purchase and selects repeatableAfterPurchase; Ended selects
    // repeatableAfter.
    configs::OfferState previous;
    // Seconds before now. The event began 3600 seconds ago, so a larger value lies before it and
    // does not count as a run in this event.
    std::int32_t endedAgo;
    korv::Duration repeatableAfter;
    // Zero means no delay of its own, and repeatableAfter is used after a purchase too.
    korv::Duration repeatableAfterPurchase;
    // Seconds from now to the start; -1: no start within the event.
    std::int32_t startsIn;
};

TEST(GameEventOffers, AnOfferThatRanDuringTheEventRepeatsOnlyAfterItsDelay) {
    // Delays count from the previous end, 60 seconds ago: 2 hours leave 7200 - 60 = 7140 seconds,
    // 30 minutes leave 1800 - 60 = 1740.
    const RepeatCase cases[] = {
        {"repeatableAfter Zero: never again", configs::OfferState::Ended, 60, korv::Duration::Zero, korv::Duration::Zero, -1},
        {"repeatableAfter 2 h after its end", configs::OfferState::Ended, 60, korv::Duration::Hours(2), korv::Duration::Minutes(30),
         2 * kOfferTestHour - 60},
        {"bought: repeatableAfterPurchase 30 min", configs::OfferState::Completed, 60, korv::Duration::Hours(2),
         korv::Duration::Minutes(30), 30 * 60 - 60},
        {"bought without a purchase delay: repeatableAfter", configs::OfferState::Completed, 60, korv::Duration::Hours(2),
         korv::Duration::Zero, 2 * kOfferTestHour - 60},
        {"ended before the event began: a first run", configs::OfferState::Ended, 2 * kOfferTestHour, korv::Duration::Zero, korv::Duration::Zero,
         0},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventOffersWorld world;
        configs::GameEventOfferStartup& entry = world.AddStartup(world.first);
        entry.repeatableAfter = c.repeatableAfter;
        entry.repeatableAfterPurchase = c.repeatableAfterPurchase;
        entry.canContinueAfterEventFinished = true;
        // The earlier run is recorded before Start, so that the first check already sees it.
        world.Ended(world.first, c.previous, c.endedAgo);
        world.Start();
        if (c.startsIn == 0) {
            EXPECT_EQ(world.Starts(world.first).size(), 1u);
            continue;
        }
        EXPECT_TRUE(world.Starts(world.first).empty());
        if (c.startsIn < 0) {
            // Stays inside the 5 hours the event has left, so the missing start is due to the
            // repeat rule and not to the event's end.
            world.Advance(4 * kOfferTestHour);
            EXPECT_TRUE(world.Starts(world.first).empty());
            continue;
        }
        // Stops one second short; the single second after it pins the start to the exact moment.
        world.Advance(c.startsIn - 1);
        EXPECT_TRUE(world.Starts(world.first).empty()) << "a second early";
        world.Advance(1);
        EXPECT_EQ(world.Starts(world.first).size(), 1u) << "the time wait checks again at the earliest start";
    }
}

TEST(GameEventOffers, AGapAfterAnotherOfferCountsFromItsEnd) {
    EventOffersWorld world;
    world.AddStartup(world.first).minTimeAfterAnotherOffer = korv::Duration::Minutes(30);
    auto other = std::make_shared<configs::OfferInfo>();
    // The record stays Active for the whole test, so the gap is measured from its end time and not
    // from a change of state.
    other->state = configs::OfferState::Active;
    other->ends = korv::Timestamp(world.clock.now + kOfferTestHour);
    // The second offer has no start-up here; its record alone is enough to hold the first back.
    world.offers.offers.Set(world.second, other);
    world.Start();
    // 3600 + 1800 - 1 = 5399 seconds, the last moment before the gap is over.
    world.Advance(kOfferTestHour + 30 * 60 - 1);
    EXPECT_TRUE(world.Starts(world.first).empty());
    world.Advance(1);
    EXPECT_EQ(world.Starts(world.first).size(), 1u) << "30 minutes after the other offer's end";
}

TEST(GameEventOffers, AGapAfterAnOpenEndedOfferNeverComes) {
    EventOffersWorld world;
    world.AddStartup(world.first).minTimeAfterAnotherOffer = korv::Duration::Minutes(30);
    auto other = std::make_shared<configs::OfferInfo>();
    other->state = configs::OfferState::Active;
    other->ends = korv::Timestamp::Never;
    world.offers.offers.Set(world.second, other);
    world.Start();
    // An hour of the event is still left after this, so only the gap can be holding the offer
    // back.
    world.Advance(4 * kOfferTestHour);
    EXPECT_TRUE(world.Starts(world.first).empty()) << "the end plus the gap must not wrap into the past";
}

TEST(GameEventOffers, AnEnergyLimitWaitsUntilTheEnergyDropsBelowIt) {
    EventOffersWorld world;
    world.AddStartup(world.first).minEnergy = 10;
    // Set before Start, so the first check finds the energy too high and has to wait.
    world.SetEnergy(25);
    world.Start();
    EXPECT_TRUE(world.Starts(world.first).empty()) << "minEnergy 10 at energy 25 waits";
    world.SetEnergy(12);
    EXPECT_TRUE(world.Starts(world.first).empty());
    // Neither time nor Play moves here: the energy change alone leads to the start.
    world.SetEnergy(9);
    EXPECT_EQ(world.Starts(world.first).size(), 1u) << "the energy wait fires below 10 and the check starts the offer";
}

TEST(GameEventOffers, ANodeIsWaitedForFromTheFirstCheck) {
    EventOffersWorld world;
    world.AddStartup(world.first).node = world.node;
    world.Start();
    EXPECT_TRUE(world.Starts(world.first).empty());
    // Completing the node is enough; no time passes and no other change is reported.
    world.expedition.Complete(*world.node);
    EXPECT_EQ(world.Starts(world.first).size(), 1u);
}

TEST(GameEventOffers, DisposedOffersStartNothing) {
    EventOffersWorld world;
    configs::GameEventOfferStartup& entry = world.AddStartup(world.first);
    // With 5 hours left this condition is unmet for another 2 hours, so together with the energy
    // limit both kinds of wait are pending when the offers are disposed.
    entry.eventTimeLeft = korv::Duration::Hours(3);
    entry.minEnergy = 10;
    world.SetEnergy(25);
    world.Start().Dispose();
    world.SetEnergy(5);
    // Now 2 hours are left and the energy is 5, so both conditions hold and a wait still alive
    // would send a start.
    world.Advance(3 * kOfferTestHour);
    world.offers.NotifyChanges();
    EXPECT_TRUE(world.Starts(world.first).empty()) << "the energy and time waits and the module subscription are released";
}

}  // namespace
}  // namespace tamrows::client
