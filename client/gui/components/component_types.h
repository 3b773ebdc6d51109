#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the authored component types of the GUI's components (the paged lists and page dots
// among them, with the dots' invokable "ChildClicked") and of its input module and tutorial text
// box under their class names; RegisterGuiTypes calls it.
void RegisterGuiComponentTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
