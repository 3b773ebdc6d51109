#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client {

// A designer's tool node: it completes itself as soon as it is live (the node's rule awards its
// cheat items for CheatItems); SpawnFirstChicken also force-spawns the animal of `sceneIdRef` on
// the current scene, at the entity of `targetSceneIdRef` when that one is there, else where the
// animal stands. Main thread.
class ExpeditionCheatBehaviour final : public ExpeditionBehaviour {
public:
    // Sends the completion at once (p 0, no cash).
    explicit ExpeditionCheatBehaviour(std::shared_ptr<configs::ENodeCheat> data);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return data; }

    const std::shared_ptr<configs::ENodeCheat> data;
};

}  // namespace tamrows::client
