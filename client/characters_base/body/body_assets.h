#pragma once

#include <memory>
#include <string_view>

#include "client/bundles/directory_bundle_loader.h"
#include "client/characters_base/body/body_builder_config.h"

namespace tamrows::client {

// The asset kinds of the body builder, read from content JSON (meshes and pictures inline, as the
// sample content writes them):
//   "BodyBuilderConfig": {"doll": MESH, "textureBlend": {"shader", "blend"}, "bodyTypesMale":
//     [BODY TYPE], "bodyTypesFemale": [BODY TYPE]}, a BODY TYPE {"name", "source": MESH, "texture":
//     PICTURE, "baseSprite": PICTURE}
//   "BodyBuilderClothing": {"name", "order", "modifier": {"offset", "vertices": [x, y, z, ...],
//     "texture": PICTURE}, "accessory": MESH, "accessoryTexture": PICTURE, "colored",
//     "accessoryColor": {"c0" .. "c4": [r, g, b, a], "ctrl1" .. "ctrl3"}, "suppressVertices",
//     "clothingTags", "alternations": [{"tags", "accessory": MESH}]}
// with MESH {"positions": [x, y, z, ...], "triangles": [...]} and PICTURE {"width", "height",
// "color": [r, g, b, a]} (one colour). Each decoder throws engine::content::ContentError naming the
// asset and the member for a broken one, and a config whose body type's mesh has other triangles
// than the doll's. Start-up, main thread.
std::shared_ptr<BodyBuilderConfig> DecodeBodyBuilderConfig(std::string_view text);
std::shared_ptr<BodyBuilderClothing> DecodeBodyBuilderClothing(std::string_view text);
// Registers both kinds with the bundle decoders.
void RegisterCharacterAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
