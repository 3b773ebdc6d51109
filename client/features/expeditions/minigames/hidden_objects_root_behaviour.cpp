/*
 * Ties one find-objects node to its scene entity: attaching resolves the node from its text id,
 * spawning subscribes to Expedition changes, and each change runs Refresh, which pushes the node's
 * view and state to the entity. The overhead counter and the tap hint read the same node whenever
 * they are called. Without a node the view is not overridden, the counter is cleared and a tap
 * gets only the base reaction.
 */
#include "client/features/expeditions/minigames/hidden_objects_root_behaviour.h"

#include <vector>

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "engine/content/content_types.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

void HiddenObjectsRootBehaviour::OnAttach(GameScene& scene) {
    // A node that is already set wins over the id. The static cast checks nothing itself and
    // relies on the predicate, which accepts only ENodeFindObjects.
    if (!node && !nodeId.empty()) {
        node = std::static_pointer_cast<configs::ENodeFindObjects>(FindAttachedNode(
            nodeId, [](const configs::ExpeditionNode& found) { return dynamic_cast<const configs::ENodeFindObjects*>(&found) != nullptr; }));
    }
    EntityBehaviour::OnAttach(scene);
}

void HiddenObjectsRootBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    // A loaded client profile calls the new listener at once.
    changes_ = korv::Module<modules::Expedition>::Changed([this] { Refresh(); }, "HiddenObjectsRootBehaviour");
    // Covers the case where subscribing did not call the listener; when it did, this merely
    // repeats the same refresh.
    Refresh();
}

void HiddenObjectsRootBehaviour::OnDespawn() {
    EntityBehaviour::OnDespawn();
    // The listener captures a bare `this`, so the subscription is given up here and not kept past
    // the despawn.
    changes_.Reset();
}

std::optional<std::string> HiddenObjectsRootBehaviour::GetOverriddenViewState() const {
    if (node == nullptr) return std::nullopt;
    return node->completed() ? completeState : activeState;
}

void HiddenObjectsRootBehaviour::Refresh() {
    EntityController* entity = controller();
    if (entity == nullptr) return;
    entity->UpdateMainView(GetOverriddenViewState(), UpdateViewMode::Animate);
    entity->UpdateState(UpdateViewMode::Animate);
}

void HiddenObjectsRootBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (node == nullptr || node->completed() || !node->unlocked()) {
        ui.ClearContent();
        return;
    }
    // With 3 of 8 objects found, the text is built from 3 and 8.
    ui.SetIcons(node->icon(), GlobalKeys::Relative(static_cast<float>(node->GetProgress()), static_cast<float>(node->total())), true,
                IconTooltipSkin::White);
}

void HiddenObjectsRootBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (node == nullptr) return;
    std::vector<configs::SceneIdRef> left;
    for (const configs::SceneIdRef& object : node->list) {
        if (node->CanFindObject(object)) left.push_back(object);
    }
    const auto hint = std::make_shared<TutorialHintFixedObjects>(std::move(left), true, nullptr);
    (void)hint->Run(false);
}

void RegisterHiddenObjectsRootTypes(engine::content::ContentTypes& types) {
    types.Component<HiddenObjectsRootBehaviour>("HiddenObjectsRootBehaviour");
}

}  // namespace tamrows::client
