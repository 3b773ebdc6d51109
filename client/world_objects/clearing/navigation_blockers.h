#pragma once

namespace tamrows::client {

class EntityBehaviour;

// The one place where world objects register with and leave their scene's navigation mesh: a box
// blocker taken from the behaviour's collider. Nothing while the scene has no navigation.
void AddBehaviourNavigationBlocker(EntityBehaviour& blocker);
void RemoveBehaviourNavigationBlocker(EntityBehaviour& blocker);

}  // namespace tamrows::client
