#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/core/event.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The root object of a find-the-hidden-objects node: it shows `activeState` while the search runs
// and `completeState` once the node is completed (switched with animation on the Expedition change
// that completes it), the found and total counts overhead while the node is unlocked and
// unfinished, and a tap points the player at the objects still to find. Main thread.
class HiddenObjectsRootBehaviour : public EntityBehaviour,
                                   public IEntityOverheadUi,
                                   public IEntityViewHandler,
                                   public IEntityTapHandler {
public:
    // The search node.
    std::shared_ptr<configs::ENodeFindObjects> node;
    // The node's text id as a scene file gives it ("<expedition key>.<file id>"); looked up on
    // attach when no node is set.
    std::string nodeId;
    // The entity's view names while the search runs and once the node is completed.
    std::string activeState;
    std::string completeState;

    HiddenObjectsRootBehaviour() = default;
    HiddenObjectsRootBehaviour(const HiddenObjectsRootBehaviour& other)
        : EntityBehaviour(other), node(other.node), nodeId(other.nodeId), activeState(other.activeState),
          completeState(other.completeState) {}

    void OnAttach(GameScene& scene) override;
    // Refresh on every Expedition change from now on, and once at once.
    void OnSpawn() override;
    void OnDespawn() override;
    // The view of the node's state, switched with animation; then the entity's state recomputed
    // with animation.
    void Refresh();
    // The view of the node's state: the entity's state updates keep it.
    std::optional<std::string> GetOverriddenViewState() const override;
    // While unlocked and not completed: the node's icon with "found / total", White, with the help
    // marker; else nothing.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The common tap reaction; then a hint at the objects not yet found, run without the other
    // scene's warning.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(HiddenObjectsRootBehaviour, (EntityBehaviour), (nodeId, activeState, completeState), (), ())

private:
    korv::Subscription changes_;
};

// The hidden-objects root's component, for scene files.
void RegisterHiddenObjectsRootTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
