/*
 * Forwards a tap, or the spawn when the node's data has click unset, to the node behaviour's
 * RefreshUncoveredObjects.
 */
#include "client/features/expeditions/map_objects/uncover_object_behaviour.h"

namespace tamrows::client {

void UncoverObjectBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    EntityController* entity = controller();
    if (Base::expedition != nullptr && entity != nullptr) Base::expedition->RefreshUncoveredObjects(*entity);
}

void UncoverObjectBehaviour::OnSpawn() {
    EntityController* entity = controller();
    // With click set, spawning reports nothing here and the tap does it instead.
    if (Base::expedition != nullptr && entity != nullptr && !Base::expedition->data->click) {
        Base::expedition->RefreshUncoveredObjects(*entity);
    }
    Base::OnSpawn();
}

}  // namespace tamrows::client
