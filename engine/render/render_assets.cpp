#include "engine/render/render_assets.h"

#include "engine/render/rig.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::render {

void RegisterAssetKinds(content::ContentTypes& types) {
    types.Asset<std::shared_ptr<Texture>>("texture", [](std::string_view bytes) { return Texture::FromPng(bytes, "texture"); });
    types.Asset<std::shared_ptr<Sprite>>("sprite", [](std::string_view bytes) { return Sprite::FromPng(bytes, "sprite"); });
    types.Asset<std::shared_ptr<Shader>>("shader", [](std::string_view bytes) { return Shader::FromJson(bytes, "shader"); });
    types.Asset<std::shared_ptr<const Rig>>("render.rig", [](std::string_view bytes) {
        return std::make_shared<const Rig>(Rig::FromJson(bytes, "render.rig"));
    });
}

}  // namespace engine::render
