#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class FindObjectsBehaviour;

// The node behaviour of a find-objects node: the player finds the listed objects of a scene one
// tap each. It binds the find map object to every listed object of the loaded scene, sends one
// completion per find (naming the object) and the closing one once every object is found, tells
// the scene's characters and highlights which objects are left, answers whether an object is done
// for the node, and leads the player to the objects still to find. The record's `p` holds one bit
// per listed object found. Main thread.
class ExpeditionFindObjects final : public ExpeditionBehaviour, public INodeProcessorEntityCheck {
public:
    explicit ExpeditionFindObjects(std::shared_ptr<configs::ENodeFindObjects> data);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return findObjects; }
    // The base update; then, with a record whose low list-length bits are all set, the node's
    // completion (no target) is sent (the base refuses it while a find is unanswered).
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The object-pointing hint over the listed objects still to find, with the ghost path, on the
    // best scene of the objects.
    std::shared_ptr<TutorialHint> GetTutorial() override;
    // The ghost path over the whole list.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override;
    // The base, then the find map object on every listed object of the scene, in list order.
    void SceneChanged(GameScene& scene) override;
    // Adds a find map object bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // True when the node can no longer find the object: not listed, already found, or the node
    // completed or closed.
    bool IsActivated(const configs::SceneIdRef& id) const override;
    using ExpeditionBehaviour::IsActivated;

    // The find of the tapped object: its completion (p 0, the object's scene token); once
    // answered, the awarded stacks and one expedition item of the node fly from the object. Then,
    // in every case (a refused or failed request too), the loaded scene's characters and
    // highlights drop the objects no longer to be found. A refused request spawns nothing; a failed
    // one spawns nothing and fails the task.
    korv::Task<void> ObjectFound(FindObjectsBehaviour& behaviour);

    const std::shared_ptr<configs::ENodeFindObjects> findObjects;

private:
    // The scene's attractors and highlights re-evaluate the node's targets.
    void UpdateTargets() const;
};

}  // namespace tamrows::client
