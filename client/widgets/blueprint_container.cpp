/*
 * Swaps the object kept under a container whenever a different template is chosen.
 */
#include "client/widgets/blueprint_container.h"

#include "engine/core/object_table.h"

namespace tamrows::client {

void BlueprintContainer::SetBlueprint(engine::core::SceneObject* newBlueprint) {
    if (newBlueprint == blueprint.Get()) return;
    if (engine::core::SceneObject* old = blueprintInstance.Get()) old->Table().Destroy(old);
    // Cleared before the early return below, so no reference to the destroyed instance remains
    // when no new one is made.
    blueprintInstance = nullptr;
    blueprint = newBlueprint;
    engine::core::SceneObject* parent = container.Get();
    if (newBlueprint == nullptr || parent == nullptr) return;
    engine::core::SceneObject& instance = parent->Table().Instantiate(*newBlueprint, parent, false);
    instance.notSaved = true;
    blueprintInstance = &instance;
}

}  // namespace tamrows::client
