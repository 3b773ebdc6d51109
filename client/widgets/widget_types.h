#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the authored component types of the widgets library (item stack views, the cash
// button, the HUD widgets, box rows); the client's start-up registration and the content check
// call it.
void RegisterGuiWidgetTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
