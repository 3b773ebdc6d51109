/*
 * Ties a recipe building's module subscription to its spawned time, so module changes update its
 * view only between OnSpawn and OnDespawn.
 */
#include "client/world_objects/home/building_entity_behaviour.h"

namespace tamrows::client {

void RecipeEntityBehaviour::OnSpawn() {
    moduleSubscription_ = SubscribeToModule([this] { TryUpdateEntityView(); });
    PlayerEntityBehaviour::OnSpawn();
}

void RecipeEntityBehaviour::OnDespawn() {
    moduleSubscription_ = korv::Subscription();
    PlayerEntityBehaviour::OnDespawn();
}

}  // namespace tamrows::client
