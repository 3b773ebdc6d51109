#include "client/features/retention/chores/small_systems.h"

namespace tamrows::client {

// Stand-ins until the collection registry is written here.
void SmallSystems::AddCollection(ICollectionBehaviour&) {}
void SmallSystems::RemoveCollection(ICollectionBehaviour&) {}
void SmallSystems::SceneChanged(GameScene*) {}

}  // namespace tamrows::client
