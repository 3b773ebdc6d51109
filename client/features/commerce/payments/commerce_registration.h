#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the commerce screens' component types under their scene names and the commerce
// library with the reflection start-up; the client's start-up and the content packer call it.
void RegisterCommerceClientTypes(engine::content::ContentTypes& types);
// Fills the slots lower libraries leave for commerce; the client program calls it at start-up.
void InstallCommerce();
// Registers the commerce library with the reflection start-up (its client systems); once, before
// the start-up runs.
void RegisterCommerceLibrary();

}  // namespace tamrows::client
