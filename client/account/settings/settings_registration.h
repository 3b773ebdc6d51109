#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the settings library's component types (the settings screen, the language select
// screen and their buttons, the social page link button) under their scene names; the client's
// start-up and the content packer call it.
void RegisterAccountSettingsTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
