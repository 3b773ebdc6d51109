#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"

namespace tamrows::client {

// The node behaviour of attached-entity nodes (mini-games, the swamp and every other node bound to
// one map entity): the entity's behaviour asks it to start and to complete the node; it adds
// nothing to the base's reaction to progress. Main thread.
class ExpeditionClientLogic : public ExpeditionBehaviour {
public:
    explicit ExpeditionClientLogic(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    // A node bound to one map object points at it (ghost path on); any other node has no hint.
    std::shared_ptr<TutorialHint> GetTutorial() override;

    // The node's start, sent once; the request, or none when already sent.
    std::shared_ptr<modules::Expedition::StartNode> Start();
    // The server holds the node's record.
    bool started() const { return progress() != nullptr; }
    // The node's completion with the step argument and the cash, sent; none while another one is
    // unanswered or after the behaviour stopped.
    std::shared_ptr<modules::Expedition::CompleteNode> Complete(std::int32_t p, std::int32_t cash);

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

}  // namespace tamrows::client
