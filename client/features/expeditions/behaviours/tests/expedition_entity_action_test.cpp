/*
 * Checks how the shared base of entity-bound nodes sends its requests, through a subclass that
 * adds nothing of its own. A start goes out once while there is no record, and one completion at a
 * time may be in flight. Requests wait in the sender's pending queue, where a test fails or drops
 * them by hand.
 */
#include "client/features/expeditions/behaviours/expedition_entity_action.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/world/entity/entity_behaviour.h"
#include "shared/configs/live/expeditions/production_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A production node's behaviour that attaches nothing.
class Action final : public ExpeditionEntityAction {
public:
    explicit Action(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    EntityBehaviour* CreateEntityBehaviour(EntityController&) override { return nullptr; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

TEST(ExpeditionEntityAction, WithoutARecordItStartsTheNodeOnce) {
    ExpeditionWorld w;
    auto node = MakeNode<configs::ENodeProduction>(1, "production");
    w.Run({node});
    Action action(node);
    ASSERT_NE(action.production(), nullptr);
    // The second call comes while the first start is still unanswered and must not repeat it.
    action.UpdateProgress(nullptr);
    action.UpdateProgress(nullptr);
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u);
    w.sender->pending.clear();
    // A new action is needed: the first one has already sent its start and would stay silent with
    // or without a record.
    Action recorded(node);
    recorded.UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u) << "a record: no start";
}

TEST(ExpeditionEntityAction, ACompletionThatFailsFailsTheTaskAndFreesTheNextOne) {
    ExpeditionWorld w;
    auto node = MakeNode<configs::ENodeProduction>(1, "production");
    w.Run({node});
    Action action(node);
    // With a record in place no start is sent, so the completion is the request at the front of
    // the queue.
    action.UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    EntityController& entity = w.entities.Entity("building", SceneId{4});
    EntityBehaviour& from = entity.Owner().Add<EntityBehaviour>();
    korv::Task<void> first = action.Complete(0, from);
    korv::Task<void> refused = action.Complete(0, from);
    EXPECT_TRUE(refused.IsCompleted()) << "a second one while the first is unanswered ends at once";
    ASSERT_EQ(w.Count<modules::Expedition::CompleteNode>(), 1u);
    // The failure resumes the waiting task at once, so it is faulted without any frame being run.
    w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    w.sender->pending.pop_front();
    EXPECT_TRUE(first.IsFaulted());
    korv::Task<void> again = action.Complete(0, from);
    EXPECT_EQ(w.Count<modules::Expedition::CompleteNode>(), 2u) << "the answered failure frees the node";
    w.sender->pending.clear();
    // This completion is never answered, so its task is still suspended and is destroyed by hand,
    // after the queue has let go of the request.
    again.DestroyIfSuspended();
}

}  // namespace
}  // namespace tamrows::client::testing
