#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the settings library's component types (the settings screen, the language select
// screen and their buttons, the social page link button) under their scene names, and fills the
// HUD's settings slot; the client's start-up and the content packer call it.
void RegisterAccountSettingsTypes(engine::content::ContentTypes& types);

// The reflection entry of the settings library: the static keys of the settings screen and the
// promo-code messages. Idempotent; the client program calls it beside the account library's.
void RegisterAccountSettingsLibrary();

}  // namespace tamrows::client
