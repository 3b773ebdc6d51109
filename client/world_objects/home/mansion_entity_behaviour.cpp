/*
 * A tap runs the base handling first and then hands this entity to the mansion screen service.
 */
#include "client/world_objects/home/mansion_entity_behaviour.h"

#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

void MansionEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    WorldObjectServices::Current().showMansionScreen(*this);
}

}  // namespace tamrows::client
