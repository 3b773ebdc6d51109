#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the tutorial layer's authored component types under their class names (the layer, the
// arrow, the spotlight, and the layer's invokable "Skip" for its skip button). The client start
// calls it.
void RegisterTutorialTypes(engine::content::ContentTypes& types);

// Fills the slots the lower floors left for the tutorial system: the GUI's (a layer exists, a
// tutorial runs, the arrow's target) and the world's (a tutorial runs, the camera is free, the
// current step's verdict on world taps, arrow copies). The client start calls it once, before the
// first scene.
void InstallTutorialServices();

// Spawns the tutorial layer from the global content's `tutorial` template under the screen
// controller (at the root without one); none without content or template.
engine::core::SceneObject* SpawnTutorialLayer();

}  // namespace tamrows::client
