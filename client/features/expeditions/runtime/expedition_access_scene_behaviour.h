#pragma once

#include <memory>

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client {

// The behaviour of a node that gives access to another location. Its hint runs the world map
// walk-through to the node's scene (not cancelable, no focus, on whichever scene the player is);
// never a ghost path. Main thread.
class ExpeditionAccessSceneBehaviour final : public ExpeditionBehaviour {
public:
    explicit ExpeditionAccessSceneBehaviour(std::shared_ptr<configs::ENodeSceneAccess> node) : sceneAccess(std::move(node)) {}

    std::shared_ptr<configs::ExpeditionNode> node() const override { return sceneAccess; }
    std::shared_ptr<TutorialHint> GetTutorial() override {
        return std::make_shared<TutorialHintHardTutorial>(ExpeditionServices::Current().openMapScreen(sceneAccess->scene, false, false),
                                                          false);
    }
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override { return std::nullopt; }

    const std::shared_ptr<configs::ENodeSceneAccess> sceneAccess;
};

}  // namespace tamrows::client
