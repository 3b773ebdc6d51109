#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

struct WorldObjectServices;

// Registers the home screens' component types (the main screen, its side icons, carousels and
// quest list) under their scene names.
void RegisterHomeScreenTypes(engine::content::ContentTypes& types);
// Registers the side icons', offer panels' and quest list's component types under their names.
void RegisterHomeListTypes(engine::content::ContentTypes& types);
// Registers the home screens' reflection library (the main screen's static keys); once per process.
void RegisterHomeScreenLibrary();
// Installs what the home screens fill at start-up: the temporary events' slots of the world objects'
// services and the main-screen notifications' event icon.
void InstallHomeScreenServices(WorldObjectServices& services);

}  // namespace tamrows::client
