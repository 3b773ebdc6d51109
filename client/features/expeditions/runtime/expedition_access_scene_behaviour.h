#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client {

// The behaviour of a node that gives access to another location. Its hint (the scripted tutorial
// that opens the map at the node's scene) comes with the guidance hints' library; until then it
// offers none. Never a ghost path. Main thread.
class ExpeditionAccessSceneBehaviour final : public ExpeditionBehaviour {
public:
    explicit ExpeditionAccessSceneBehaviour(std::shared_ptr<configs::ENodeSceneAccess> node) : sceneAccess(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return sceneAccess; }
    std::shared_ptr<TutorialHint> GetTutorial() override { return nullptr; }
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override { return std::nullopt; }

    const std::shared_ptr<configs::ENodeSceneAccess> sceneAccess;
};

}  // namespace tamrows::client
