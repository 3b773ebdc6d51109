#pragma once

namespace tamrows::client {

// Declares the world objects' client systems (the excavation queue, the scene virtual objects, the shop) to
// the client's reflection start-up pass, so the system manager creates them anew on every
// initialisation event. Called by the client program before that pass runs; a second call changes
// nothing.
void RegisterWorldObjectSystems();

}  // namespace tamrows::client
