#pragma once

#include <memory>

#include "client/features/expeditions/behaviours/expedition_server_logic.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client {

// The node behaviour of a special-order node: the server's start places the node on an order of
// the order board (the record's `p` names its slot) and fulfilling that order completes the node.
// When the slot at `p` holds an order that no longer carries the node (the slot was given to
// another order), this behaviour finishes the node itself. A `p` that names no order (no order
// took the node, or the slot is empty) waits. The rest is the server-side node's update. Main
// thread.
class ExpeditionCustomOrder final : public ExpeditionServerLogic {
public:
    explicit ExpeditionCustomOrder(std::shared_ptr<configs::ENodeSpecialOrder> data) : ExpeditionServerLogic(data), data(std::move(data)) {}

    // With a record: the completion when the order at `p` carries another quest (or none); then
    // the server-side update.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The pointing tutorial to the order board (not at the special order), on the home scene.
    std::shared_ptr<TutorialHint> GetTutorial() override;

    const std::shared_ptr<configs::ENodeSpecialOrder> data;

private:
    // Whether the board's order at the record's slot exists and does not carry this node.
    bool OrderGaveUpTheNode(const configs::ExpeditionNodeProgress& record) const;
};

}  // namespace tamrows::client
