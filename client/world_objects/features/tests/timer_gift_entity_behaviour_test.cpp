/*
 * Tests the timed gift on a simulated game clock: when it stands on the map, what shows over it
 * and what a tap does. GiftWorld builds a one-node expedition and replaces the screen slot of
 * WorldObjectServices with a counter. Each test writes the node's record and the processor slot
 * first and only then calls Gift(), because attaching the entity is what makes it decide whether
 * to spawn.
 */
#include "client/world_objects/features/timer_gift_entity_behaviour.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "client/world_objects/features/tests/support/node_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

// A timed gift of 7 money; the test decides whether its node has a record and the gift's time.
struct GiftWorld {
    GiftWorld() {
        node = configs::testing::MakeNode<configs::ENodeTimerGift>(1, "gift");
        node->award = {configs::ItemStack::Money(7)};
        w.Run({node});
        // NodeWorld calls this before it attaches the entity, so shouldSpawn() already sees the
        // node. The cast holds because Gift() is the one place here that creates a behaviour.
        w.setUp = [this](engine::core::Component& behaviour) { static_cast<TimerGiftEntityBehaviour&>(behaviour).node = node; };
        WorldObjectServices::Current().showTimerGiftScreen = [this](const configs::ExpeditionNode&) { ++screens; };
    }
    TimerGiftEntityBehaviour& Gift() { return w.Object<TimerGiftEntityBehaviour>("Gift"); }

    NodeWorld w;
    std::shared_ptr<configs::ENodeTimerGift> node;
    int screens = 0;
};

TEST(TimerGiftEntityBehaviour, ItStandsByItsNodesStateOrByItsProcessorWhenOneRuns) {
    struct Case {
        const char* name;
        bool record;  // the node is in progress, else available
        // No value means that no processor runs and the node's state decides; true or false
        // overrides that state.
        std::optional<bool> processor;
        bool spawned;
    };
    // The last two rows set the processor against the node's state, which shows that its answer
    // wins both ways.
    const std::vector<Case> cases = {
        {"available, no processor", false, std::nullopt, true},
        {"in progress, no processor", true, std::nullopt, false},
        {"in progress, an active processor", true, true, true},
        {"available, an inactive processor", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftWorld g;
        // The gift's time lies 60 seconds ahead, so the record makes the node InProgress; without
        // one it stays Available.
        if (c.record) g.w.Record(*g.node).t = korv::Timestamp(g.w.clock.now + 60);
        WorldObjectServices::Current().timerGiftProcessorActive = [&](const configs::ExpeditionNode&) { return c.processor; };
        EXPECT_EQ(g.node->state(), c.record ? configs::NodeState::InProgress : configs::NodeState::Available);
        EXPECT_EQ(g.Gift().controller()->spawned(), c.spawned);
    }
}

TEST(TimerGiftEntityBehaviour, BeforeItsTimeATapOpensTheScreenAfterItTheTapTakesTheGift) {
    GiftWorld g;
    // A node in progress does not stand by its state alone, so an active processor keeps the gift
    // spawned and tappable.
    WorldObjectServices::Current().timerGiftProcessorActive = [](const configs::ExpeditionNode&) { return std::optional<bool>(true); };
    g.w.Record(*g.node).t = korv::Timestamp(g.w.clock.now + 60);
    TimerGiftEntityBehaviour& gift = g.Gift();
    EXPECT_STREQ(NodeWorld::Overhead(*gift.controller()), "timer");
    g.w.TapCentre();
    EXPECT_EQ(g.screens, 1);
    EXPECT_EQ(g.w.CompleteRequests(), 0u);
    // 61 seconds carry the clock past the 60-second mark, and the frames that follow let the
    // scheduled refresh run without a tap.
    g.w.Advance(61);
    EXPECT_STRNE(NodeWorld::Overhead(*gift.controller()), "timer") << "the countdown ends by itself";
    g.w.TapCentre();
    EXPECT_EQ(g.screens, 1);
    // An assertion rather than an expectation, since PlayNext below needs a request to play.
    ASSERT_EQ(g.w.CompleteRequests(), 1u);
    g.w.PlayNext();
    // The frames give the suspended Open() coroutine time to resume, after which the entity lock
    // must be gone.
    g.w.Frames(3);
    EXPECT_EQ(g.w.profile.inventory.money(), 7);
    EXPECT_TRUE(g.node->completed());
    EXPECT_FALSE(gift.controller()->locked());
}

}  // namespace
}  // namespace tamrows::client::testing
