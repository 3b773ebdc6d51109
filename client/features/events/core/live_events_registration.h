#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the live events' scene component types and the library with the reflection start-up
// (its client systems); the client's start-up and the content packer call it.
void RegisterLiveEventTypes(engine::content::ContentTypes& types);
// Registers the library with the reflection start-up; once, before the start-up runs.
void RegisterLiveEventsLibrary();
// Fills the slots lower libraries leave for the live events; the client program calls it.
void InstallLiveEvents();

}  // namespace tamrows::client
