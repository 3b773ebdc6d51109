#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the home screens' component types (the main screen, its side icons, carousels and
// quest list) under their scene names.
void RegisterHomeScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
