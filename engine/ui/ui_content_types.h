#pragma once

#include "engine/content/content_types.h"

namespace engine::ui {

// Registers the UI components content files may hold: "UiRect", "SpriteImage",
// "TextureImage", "TextInput", "GridGroup", "ScrollView", "UiGroup" and "RectClip" (their plain
// fields; sprites, textures and a text input's validator are set by code). Called once at start-up, before any scene is read.
void RegisterComponentTypes(content::ContentTypes& types);

}  // namespace engine::ui
