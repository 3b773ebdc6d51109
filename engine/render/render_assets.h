#pragma once

#include "engine/content/content_types.h"

namespace engine::render {

// Registers the drawing side's asset kinds: "texture" (PNG bytes, decoded to
// std::shared_ptr<Texture>), "sprite" (PNG bytes, a whole-picture std::shared_ptr<Sprite>),
// "shader" (the JSON of Shader::FromJson, std::shared_ptr<Shader>) and "render.rig" (the JSON of Rig::FromJson,
// std::shared_ptr<const Rig>) and "render.mesh" (the JSON of Mesh::FromJson, std::shared_ptr<const Mesh>).
// The host calls it.
void RegisterAssetKinds(content::ContentTypes& types);
// Registers the component types scene files can author: "SkinnedMeshDisplay" and "SpriteDisplay".
// The host calls it.
void RegisterComponentTypes(content::ContentTypes& types);

}  // namespace engine::render
