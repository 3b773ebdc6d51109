#pragma once

#include "client/presentation/presentation_services.h"

namespace tamrows::client {

// Fills the presentation's terrain slots: the terrain of the game scene enclosing an object (its
// `terrain` view, none without one) and the clamp of a point into a water outline (the point when
// inside, else the nearest outline point, in the outline's plane at its first point's height).
void InstallTerrainServices(PresentationServices& services);
// Puts the defaults of those slots back.
void ResetTerrainServices(PresentationServices& services);

}  // namespace tamrows::client
