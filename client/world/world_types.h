#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// The one registration of the world's and the scene visuals' component types on the content
// registrar, each under its class name: PolyBezierCollection, WorldController, GameScene,
// GameSceneHome, EntityController, Billboard, the start-up's LoadingProgressConfig, RendererGroup,
// ColorMaskTag, SpriteEffect, the material parameters, WaterReflections, ObstacleEffect and
// CharacterProp; and the client's pipeline settings as "TamrowsRenderPipelineAsset". Called once by
// the client's start-up registration, before any scene is read. Main thread.
void RegisterWorldTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
