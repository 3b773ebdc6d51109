#include "client/world_objects/clearing/navigation_blockers.h"

namespace tamrows::client {

// The scene's navigation mesh is not reachable from here yet: until it is, the objects block
// nothing and the calls stay here, in one place.
void AddBehaviourNavigationBlocker(EntityBehaviour&) {}

void RemoveBehaviourNavigationBlocker(EntityBehaviour&) {}

}  // namespace tamrows::client
