#pragma once

namespace tamrows::client {

// Declares the kernel's client systems the world's flows rely on (the resource reservations and
// the game callbacks) to the client's reflection start-up pass, so the system manager creates them
// anew on every initialisation event. Called by the client program before that pass runs; a
// second call changes nothing.
void RegisterKernelSystems();

}  // namespace tamrows::client
