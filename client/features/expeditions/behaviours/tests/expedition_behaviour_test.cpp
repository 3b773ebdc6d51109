/*
 * Checks the life of a node behaviour: it starts once, has one completion under way at a time,
 * drops its record on Stop, and for a cheat node completes by itself. Each test runs an expedition
 * holding its node, then builds the behaviour by hand and drives it directly. Commands wait in the
 * sender until PlayAll answers them, so the state before an answer can be checked as well.
 */
#include "client/screens/home/common/expedition_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_cheat_behaviour.h"
#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/behaviours/expedition_simple_behaviours.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A node that keeps its record after completion.
class KeptNode final : public configs::ExpeditionNode {
public:
    bool preserveStateAfterCompletion() const override { return true; }
    // Leaves the record untouched; the test that uses this node never plays a completion.
    void Complete(configs::ExpeditionNodeProgress&, const configs::CompleteNode&, bool&) const override {}
};

TEST(ExpeditionBehaviour, StartsOnceAndNeverAfterARecord) {
    struct Case {
        const char* name;
        bool record;
        std::size_t sent;
    };
    const std::vector<Case> cases = {{"no record: one start", false, 1}, {"a record: none", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpeditionWorld w;
        auto node = MakeNode<configs::ENodeSwampMinigame>(1, "swamp");
        w.Run({node});
        ExpeditionClientLogic logic(node);
        // A record shows that the node has already started, so the Start calls below must send
        // nothing.
        if (c.record) logic.UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
        logic.Start();
        // The first start is still unanswered here, so the behaviour must remember by itself that
        // it has sent one.
        logic.Start();
        EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), c.sent);
        EXPECT_TRUE(logic.IsActivated());
        logic.UpdateProgress(nullptr);
        EXPECT_TRUE(logic.IsActivated()) << "no record never lowers the state";
        // Drops the start that is still queued, as this test never plays it.
        w.sender->pending.clear();
    }
}

TEST(ExpeditionBehaviour, ASecondCompletionWaitsForTheFirstsAnswer) {
    ExpeditionWorld w;
    auto node = MakeNode<configs::ENodeSwampMinigame>(1, "swamp");
    w.Run({node});
    ExpeditionClientLogic logic(node);
    // Complete sends the request and returns it; the test keeps it to see when its answer arrives.
    auto first = logic.Complete(3, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->p, 3);
    EXPECT_TRUE(w.entities.world.Logged("Node completion initiated for node swamp"));
    EXPECT_EQ(logic.Complete(4, 0), nullptr) << "the first is unanswered";
    w.PlayAll();
    ASSERT_TRUE(first->IsCompleted());
    // This only builds a request and sends nothing, unlike Complete.
    auto second = logic.GetCompleteRequest(5, 0);
    ASSERT_NE(second, nullptr) << "after the answer a new one is built";
    // Lets go of the unsent request. The next line gets a new one only if a dropped request no
    // longer counts as under way.
    second.reset();
    EXPECT_NE(logic.GetCompleteRequest(6, 0), nullptr) << "one dropped unsent does not block";
    logic.Stop();
    // The request with 6 was a temporary and is already gone, so the null here comes from Stop and
    // not from a pending completion.
    EXPECT_EQ(logic.GetCompleteRequest(7, 0), nullptr) << "none after Stop";
}

TEST(ExpeditionBehaviour, StopDropsTheRecordUnlessTheNodeKeepsIt) {
    struct Case {
        const char* name;
        std::shared_ptr<configs::ExpeditionNode> node;
        bool kept;
    };
    // Both nodes get a record and the same calls; only preserveStateAfterCompletion decides
    // whether it survives.
    const std::vector<Case> cases = {{"plain", MakeNode<configs::ENodeCharacterMilestone>(1), false},
                                     {"kept after completion", MakeNode<KeptNode>(1), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpeditionWorld w;
        w.Run({c.node});
        std::vector<std::string> calls;
        DummyExpeditionBehaviour behaviour(c.node);
        behaviour.UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
        auto system = std::static_pointer_cast<ExpeditionSystem>(ExpeditionSystem::CreateSystem());
        // Registered before Stop, so that Stop has a waiter to release.
        system->AwaitExpeditionNode(*c.node, [&] { calls.push_back("released"); });
        behaviour.Stop();
        EXPECT_TRUE(behaviour.IsCompleted());
        EXPECT_EQ(behaviour.progress() != nullptr, c.kept);
        // Stop must not run the waiter inside its own call; the list fills only once a frame has
        // passed.
        EXPECT_TRUE(calls.empty());
        w.Frames(1);
        EXPECT_EQ(calls, std::vector<std::string>({"released"})) << "the waiters run on the next frame";
    }
}

TEST(ExpeditionBehaviour, ACheatNodeCompletesItselfAtOnce) {
    ExpeditionWorld w;
    auto cheat = MakeNode<configs::ENodeCheat>(1, "cheat");
    cheat->type = configs::ENodeCheat::Type::CheatItems;
    cheat->cheatItems = configs::ItemStack::Money(9);
    w.Run({cheat});
    // No Start or Complete follows: constructing the behaviour is what sends the completion.
    ExpeditionCheatBehaviour behaviour(cheat);
    ASSERT_EQ(w.Count<modules::Expedition::CompleteNode>(), 1u);
    // The stack is given when the completion is played; 9 and not 18 shows that it was paid once.
    w.PlayAll();
    EXPECT_TRUE(cheat->completed());
    EXPECT_EQ(w.profile.inventory.money(), 9);
}

}  // namespace
}  // namespace tamrows::client::testing
