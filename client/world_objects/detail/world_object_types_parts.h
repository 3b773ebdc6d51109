#pragma once

#include "engine/content/content_types.h"

// The world objects' component types, registered from two sources: world_object_types.cpp, which
// calls the part below in its place in the order.
namespace tamrows::client::detail {

// The explosives, the features (gifts, generators, promotions), the chests and other clearables,
// their tooltips, and the animals (world_object_clearing_types.cpp).
void RegisterClearingObjectTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client::detail
