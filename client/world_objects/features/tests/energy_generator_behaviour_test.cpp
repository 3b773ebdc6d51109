/*
 * Drives an energy generator node through taps, answers and steps of the clock, and checks what
 * hangs over it, when it is locked and what the player is paid. GeneratorWorld runs an expedition
 * of that one node, writes the due time into its record and then makes the behaviour bound to it.
 * A tap on a ready reward locks the entity and sends a request, which a test either plays, so that
 * the money arrives, or answers with a failure.
 */
#include "client/world_objects/features/energy_generator_behaviour.h"

#include <gtest/gtest.h>

#include <string>

#include "client/world_objects/features/tests/support/node_world.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

// A generator of three money rewards (5, 10, 15) a minute apart, its node started with the first
// reward due `dueIn` seconds from now.
struct GeneratorWorld {
    explicit GeneratorWorld(std::int64_t dueIn) {
        node = configs::testing::MakeNode<configs::ENodeEnergyGenerator>(1, "generator");
        for (const std::int32_t amount : {5, 10, 15}) node->rewards.push_back({configs::ItemStack::Money(amount), korv::Duration(60)});
        w.Run({node});
        // The due time is written before the object is made, so its first view already shows it: 0
        // gives a reward that is ready at once, 60 a countdown of a minute.
        w.Record(*node).t = korv::Timestamp(w.clock.now + dueIn);
        // The hook must be in place before Object makes the behaviour. It keeps `this`, so the
        // world must stay where it was built.
        w.setUp = [this](engine::core::Component& behaviour) { static_cast<EnergyGeneratorBehaviour&>(behaviour).node = node; };
        generator = &w.Object<EnergyGeneratorBehaviour>("Generator");
    }
    EntityController& entity() const { return *generator->controller(); }

    NodeWorld w;
    std::shared_ptr<configs::ENodeEnergyGenerator> node;
    EnergyGeneratorBehaviour* generator = nullptr;
};

TEST(EnergyGeneratorBehaviour, ATapDuringTheCooldownOnlyPlaysTheTapReaction) {
    GeneratorWorld g(60);
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "timer");
    g.w.TapCentre();
    // No request may go out before the reward is due, which is also why the entity is not locked.
    EXPECT_EQ(g.w.CompleteRequests(), 0u);
    EXPECT_FALSE(g.entity().locked());
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "timer");
}

TEST(EnergyGeneratorBehaviour, ThreeRewardsCompleteTheNodeOnTheThirdTapWhichThenShowsNothing) {
    GeneratorWorld g(0);
    struct Step {
        std::int32_t money;
        const char* overhead;
    };
    // The money is the running total after the step: 5, then 5 + 10 = 15, then 15 + 15 = 30. The
    // third reward is the last, so no new countdown follows it.
    for (const Step step : {Step{5, "timer"}, Step{15, "timer"}, Step{30, "none"}}) {
        SCOPED_TRACE(step.money);
        EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "icons") << "the reward stands ready";
        g.w.TapCentre();
        EXPECT_TRUE(g.entity().locked()) << "locked while the request runs";
        g.w.PlayNext();
        g.w.Frames(3);
        EXPECT_FALSE(g.entity().locked());
        EXPECT_EQ(g.w.profile.inventory.money(), step.money);
        EXPECT_STREQ(NodeWorld::Overhead(g.entity()), step.overhead);
        // One second more than the 60 of the cooldown, so the next step starts with its reward
        // ready.
        g.w.Advance(61);
    }
    EXPECT_TRUE(g.node->completed());
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "none");
    g.w.TapCentre();
    // The tap on the completed node adds nothing to the three requests of the loop.
    EXPECT_EQ(g.w.CompleteRequests(), 3u);
}

TEST(EnergyGeneratorBehaviour, TheRewardIconReplacesTheCountdownWhenTheCooldownEndsWithoutATap) {
    GeneratorWorld g(60);
    g.w.Advance(30);
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "timer");
    // 30 + 31 = 61 seconds have now passed, one more than the cooldown. The view has to change by
    // itself, as nobody has tapped.
    g.w.Advance(31);
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "icons");
    EXPECT_EQ(g.w.CompleteRequests(), 0u);
}

TEST(EnergyGeneratorBehaviour, AFailedRequestReleasesTheLockAndLeavesTheRewardStanding) {
    GeneratorWorld g(0);
    g.w.TapCentre();
    g.w.AnswerNext(true);
    g.w.Frames(3);
    EXPECT_FALSE(g.entity().locked());
    EXPECT_STREQ(NodeWorld::Overhead(g.entity()), "icons");
    EXPECT_EQ(g.w.profile.inventory.money(), 0);
    EXPECT_TRUE(g.w.entities.world.Logged("[EnergyGeneratorBehaviour] Completing the node failed"));
    g.w.TapCentre();
    // The count includes the request that failed, so 2 means one new request.
    EXPECT_EQ(g.w.CompleteRequests(), 2u) << "a later tap asks again";
}

}  // namespace
}  // namespace tamrows::client::testing
