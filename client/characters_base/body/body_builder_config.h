#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/bundles/catalog.h"
#include "client/characters_base/body/body_builder_types.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"

namespace tamrows::client {

// One submesh's drawing: its texture and, for a coloured accessory, its colour scheme (null: plain).
using BodyBuilderTexture = std::pair<TexturePtr, std::shared_ptr<const ClothingColorScheme>>;

// The body builder asset (a singleton of the bundles): the doll every body and clothing is
// authored against, the material textures are drawn onto the body texture with, and the body
// types of each gender indexed by the body modification. Main thread: a build draws into the
// current render target under the projection stack.
class BodyBuilderConfig final : public quarnel::bundler::ScriptableSingleton<BodyBuilderConfig> {
public:
    MeshPtr doll;
    DollMesh _dollMesh;
    std::shared_ptr<const engine::render::Material> textureBlend;
    std::vector<std::shared_ptr<const BodyType>> bodyTypesMale;
    std::vector<std::shared_ptr<const BodyType>> bodyTypesFemale;

    // The whole source rectangle of every texture draw.
    static constexpr engine::math::Rect Rect01{0, 0, 1, 1};

    // The doll's positions and submesh-0 indices: the cached ones while their count is the doll's
    // vertex count, else read again from the doll and cached. Throws
    // korv::InvalidOperationException without a doll.
    const DollMesh& dollMesh();
    // The male list for Male, the female list for any other gender; the entry at `modification`
    // clamped into the list; null for an empty list.
    std::shared_ptr<const BodyType> GetBodyType(configs::AvatarBody::Gender gender,
                                                configs::AvatarBody::Modification modification) const;
    // Draws `texture` at its own pixel size from the top-left corner of the current target, vertex
    // colour (1, 1, 1, weight), through textureBlend; nothing for weight ≤ 0 or no texture. Needs
    // a running rendering (engine::render::RenderError otherwise).
    void Blit(const engine::render::Texture* texture, float weight) const;
    // Builds the body: the body texture (mainBody's texture with every modifier texture drawn over
    // it at its weight, read back into `mainTexture`, made when null: RGB24 with mipmaps named
    // "body builder texture"), and `mesh` (made when null): submesh 0 the body with the weighted
    // deltas, then one submesh per accessory in order, bent onto the finished body (face-only:
    // vertices below 1.2 stay). Answers one (texture, scheme) pair per submesh in submesh order.
    // Throws korv::InvalidOperationException for a mesh whose triangles are not the doll's or
    // deltas past the doll, engine::render::RenderError where pixels cannot be read back (no GL
    // device); the render target and projection are given back on failure too. Main thread.
    std::vector<BodyBuilderTexture> GenerateBody(const BodyType& mainBody, const std::vector<BodyBuilderModifierInstance>& modifiers,
                                                 MeshPtr& mesh, TexturePtr& mainTexture, bool buildFaceOnly);
    // Refuses a modifier whose deltas leave the doll's vertices: korv::InvalidOperationException
    // naming `assetName`. Called where clothing and modifier assets are loaded.
    void CheckModifier(const IBodyBuilderVertexModifier& modifier, std::string_view assetName);

    BOOST_DESCRIBE_CLASS(BodyBuilderConfig, (), (doll, _dollMesh, textureBlend, bodyTypesMale, bodyTypesFemale), (), ())
};

}  // namespace tamrows::client
