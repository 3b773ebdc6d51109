#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the placements' component types (the reward-video circle button, the teasers and the
// placement screens) under their scene names; the client's start-up and the content packer call it.
void RegisterPlacementTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
