#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the retention screens' component types (relations, the party mini-game and their
// reward screens) under their scene names; the client's start-up and the content packer call it.
void RegisterRetentionTypes(engine::content::ContentTypes& types);
// Fills the slots lower libraries leave for the retention screens; the client program calls it at
// start-up.
void InstallRetentionServices();
// Registers the retention library with the reflection start-up (the screens' static keys); once,
// before the start-up runs.
void RegisterRetentionLibrary();

}  // namespace tamrows::client
