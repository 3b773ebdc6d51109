#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the authored component types of the widgets library (item stack views, the cash
// button, the HUD widgets, box rows); the client's start-up registration and the content check
// call it.
void RegisterGuiWidgetTypes(engine::content::ContentTypes& types);
// Registers the library "Tamrows.Client.Widgets" with the framework, so that the static key pass
// names the keys of the widgets, popups and tooltips; the client's start-up calls it before the
// pass runs. Calling it again does nothing.
void RegisterWidgetLibrary();

}  // namespace tamrows::client
