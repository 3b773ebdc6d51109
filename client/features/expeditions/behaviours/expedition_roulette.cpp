/*
 * Attaches a roulette map behaviour, given this node behaviour, to the entity's controller and
 * hands back its address.
 */
#include "client/features/expeditions/behaviours/expedition_roulette.h"

#include "client/features/expeditions/map_objects/expedition_roulette_behaviour.h"

namespace tamrows::client {

EntityBehaviour* ExpeditionRoulette::CreateEntityBehaviour(EntityController& controller) {
    return &ExpeditionRouletteBehaviour::Attach<ExpeditionRouletteBehaviour>(controller, *this);
}

}  // namespace tamrows::client
