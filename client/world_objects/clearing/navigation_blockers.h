#pragma once

#include "engine/math/vector.h"

namespace tamrows::client {

class EntityBehaviour;

// The one place where world objects register with and leave their scene's navigation mesh: a box
// blocker taken from the behaviour's collider. Nothing while the scene has no navigation.
void AddBehaviourNavigationBlocker(EntityBehaviour& blocker);
void RemoveBehaviourNavigationBlocker(EntityBehaviour& blocker);
// A box blocker of `sizeX` along the box's local x and `sizeY` along its local z (the navigation's
// rectangle turn), centred at `center`; it replaces the behaviour's earlier blocker.
void AddBehaviourNavigationBox(EntityBehaviour& blocker, engine::math::Vector3 center, float sizeX, float sizeY);

}  // namespace tamrows::client
