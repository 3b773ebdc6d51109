#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// Registers the authored list types (the paged lists, the page dots, the icon view and the list
// placeholder) under their class names, with the invokable "ChildClicked" of the page dots;
// RegisterGuiTypes calls it.
void RegisterListTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
