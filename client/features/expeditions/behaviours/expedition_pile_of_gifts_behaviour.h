#pragma once

#include <memory>
#include <utility>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/gift_nodes.h"

namespace tamrows::client {

// The node behaviour of a pile of gifts: it keeps its node live (the pile's decor reads the
// node's reward levels) and sends no request of its own. Main thread.
class ExpeditionPileOfGiftsBehaviour final : public ExpeditionBehaviour {
public:
    explicit ExpeditionPileOfGiftsBehaviour(std::shared_ptr<configs::ENodePileOfGifts> pileOfGifts)
        : pileOfGifts(std::move(pileOfGifts)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return pileOfGifts; }

    const std::shared_ptr<configs::ENodePileOfGifts> pileOfGifts;
};

}  // namespace tamrows::client
