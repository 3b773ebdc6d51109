#pragma once

#include "engine/content/content_types.h"

namespace engine::ui {

// Registers the UI components content files may hold: "UiRect", "SpriteImage" and
// "TextureImage" (their plain fields; sprites and textures are set by code). Called once at
// start-up, before any scene is read.
void RegisterComponentTypes(content::ContentTypes& types);

}  // namespace engine::ui
