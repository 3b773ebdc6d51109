#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"

namespace tamrows::client {

// The behaviour of a node kind whose client behaviour is not there: it only reports its node and
// keeps every base behaviour; it never sends anything. Main thread.
class DummyExpeditionBehaviour final : public ExpeditionBehaviour {
public:
    explicit DummyExpeditionBehaviour(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

// The behaviour of a character milestone node: the base alone (the node's completion rule refuses
// every completion). Main thread.
class ExpeditionCharacterMilestone final : public ExpeditionBehaviour {
public:
    explicit ExpeditionCharacterMilestone(std::shared_ptr<configs::ExpeditionNode> milestone) : node_(std::move(milestone)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
};

}  // namespace tamrows::client
