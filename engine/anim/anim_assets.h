#pragma once

#include "engine/content/content_types.h"

namespace engine::anim {

// Registers the asset kind "anim.clip" (a Clip file, decoded into a std::shared_ptr<const Clip>,
// errors naming the asset). Called once at start-up, before any bundle is read.
void RegisterAssetKinds(content::ContentTypes& types);
// Registers the component types scene files can author: "AnimationPlayer". The host calls it.
void RegisterComponentTypes(content::ContentTypes& types);

}  // namespace engine::anim
