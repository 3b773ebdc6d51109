#pragma once

namespace tamrows::client {

// Fills the slots that lower libraries leave for the placement system: the world objects'
// placement listener and home chest move, and the home screens' roulette check. Called by the
// client program once the ads controller exists.
void InstallPlacementSlots();

}  // namespace tamrows::client
