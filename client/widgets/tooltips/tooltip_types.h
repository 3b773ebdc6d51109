#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the authored tooltip and in-place popup types (the screen tooltip kinds, the inline
// tooltip and popup) with their button actions; the widgets' registration calls it.
void RegisterTooltipTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
