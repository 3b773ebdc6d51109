#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the world objects' component types (obstacles, respawnable obstacles, the area
// modifier, the obstacle tooltip) for reading scenes. Called once by the client program and by
// the content packer's check, before the first scene is read.
void RegisterWorldObjectTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
