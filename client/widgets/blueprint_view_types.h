#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the world-object views of the UI (the blueprint view, its masks), the speed-up
// tooltip, the overhead bar and the decor screen and preview, under their type names.
void RegisterBlueprintViewTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
