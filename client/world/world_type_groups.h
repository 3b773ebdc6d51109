#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client::detail {

// The groups of RegisterWorldTypes, in the order it calls them; each registers its component
// types under their class names. Apart so each group's type descriptions compile on their own.
// The curves and the effects laid along them.
void RegisterCurveTypes(engine::content::ContentTypes& types);
// The world controller, the game scenes, the entities, the clouds and the grid, then the start-up's
// loading sequences.
void RegisterSceneAndEntityTypes(engine::content::ContentTypes& types);
// The renderer groups, masks, material parameters, presets and weather, then the content effects
// (obstacle effects, props, state animations, particles).
void RegisterRenderingTypes(engine::content::ContentTypes& types);
// The generated meshes and the terrain, then the client's pipeline settings.
void RegisterMeshAndTerrainTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client::detail
