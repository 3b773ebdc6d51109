#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/visuals/content/animation_provider.h"
#include "engine/anim/clip.h"
#include "engine/content/asset_reference.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/rig.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/profile/asset_reference.h"

// The data the body builder reads: body types, shape modifiers, clothing visuals and the
// per-build modifier instances. Every asset is authored against the doll (see BodyBuilderConfig)
// and is never changed by a build. Main thread.
namespace tamrows::client {

using MeshPtr = std::shared_ptr<engine::render::Mesh>;
using TexturePtr = std::shared_ptr<engine::render::Texture>;

// Where a clothing's layer goes when the instances are sorted: lower orders draw first.
enum class BodyBuilderClothingOrder : std::int32_t {
    None = 0, Face = 50, FaceAccessory = 100, Shirt = 200, Pants = 300, Boots = 400, Coat = 600, BackPack = 700,
    Hairs = 800, Hat = 900, Last = 2000000000,
};
BOOST_DESCRIBE_ENUM(BodyBuilderClothingOrder, None, Face, FaceAccessory, Shirt, Pants, Boots, Coat, BackPack, Hairs, Hat, Last)

// Flags of what a worn clothing contributes to the outfit, and what switches other items' deltas off.
enum class ClothingTagSet : std::int32_t {
    None = 0, Shirt = 1, Hat = 2, OldSuppressBoots = 4, Coat = 8, CoatWithHood = 16, FullSuit = 32, SkirtMedium = 64,
    Future7 = 128, BootsHigh = 256, PantsMedium = 512, CoatWithLongDown = 1024, PantsWide = 2048, BootsMedium = 4096,
};
BOOST_DESCRIBE_ENUM(ClothingTagSet, None, Shirt, Hat, OldSuppressBoots, Coat, CoatWithHood, FullSuit, SkirtMedium, Future7,
                    BootsHigh, PantsMedium, CoatWithLongDown, PantsWide, BootsMedium)

constexpr ClothingTagSet operator|(ClothingTagSet a, ClothingTagSet b) {
    return static_cast<ClothingTagSet>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// Whether the two sets share a flag.
constexpr bool Intersects(ClothingTagSet a, ClothingTagSet b) {
    return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

// The colours of a coloured accessory: four colours with the three control values between them,
// and a fifth colour. RGBA floats.
struct ClothingColorScheme {
    engine::math::Color c0;
    float ctrl1 = 0;
    engine::math::Color c1;
    float ctrl2 = 0;
    engine::math::Color c2;
    float ctrl3 = 0;
    engine::math::Color c3;
    engine::math::Color c4;
};
BOOST_DESCRIBE_STRUCT(ClothingColorScheme, (), (c0, ctrl1, c1, ctrl2, c2, ctrl3, c3, c4))

// What a vertex modifier gives a build: position deltas of doll vertices vertexOffset onwards and
// a texture drawn over the body texture (null: none).
class IBodyBuilderVertexModifier {
public:
    virtual ~IBodyBuilderVertexModifier() = default;
    virtual std::span<const engine::math::Vector3> vertexDeltas() const = 0;
    virtual std::int32_t vertexOffset() const = 0;
    virtual const engine::render::Texture* GetTexture() const = 0;
};

// The stored form of a modifier: the deltas of doll vertices offset .. offset + size − 1 and its
// texture.
class BodyModifierData final : public IBodyBuilderVertexModifier {
public:
    std::int32_t offset = 0;
    std::vector<engine::math::Vector3> vertices;
    TexturePtr texture;

    std::span<const engine::math::Vector3> vertexDeltas() const override { return vertices; }
    std::int32_t vertexOffset() const override { return offset; }
    const engine::render::Texture* GetTexture() const override { return texture.get(); }

    // Authoring: fills the modifier from a sculpted copy of the doll (its vertices, plus frame 0
    // of blend shape `blendIndex` when that is 0 or more) against the doll's positions, or against
    // `etalon`'s when given, both in doll order. Deltas of squared length 1e-6 or less count as
    // none; `offset` is the first changed doll vertex and `vertices` run to the last changed one
    // (offset −1 and no deltas when nothing changed). No sculpted mesh: Clear. A mesh with other
    // triangles than the doll throws as DollMesh::GetRemappedVertices does.
    void Generate(const engine::render::Mesh* sculpted, std::span<const engine::math::Vector3> dollPositions,
                  std::span<const std::uint32_t> dollTriangles, int blendIndex, const engine::render::Mesh* etalon);
    // Offset 0 and no deltas.
    void Clear();

    BOOST_DESCRIBE_CLASS(BodyModifierData, (), (offset, vertices, texture), (), ())
};

class BodyBuilderModifierInstance;

// A modifier asset: one BodyModifierData (an empty one until authored).
class BodyModifierBase : public korv::DataAsset {
public:
    std::shared_ptr<BodyModifierData> modifier = std::make_shared<BodyModifierData>();

    // A new instance with the defaults and this asset's modifier.
    virtual BodyBuilderModifierInstance GetModifierInstance() const;

    BOOST_DESCRIBE_CLASS(BodyModifierBase, (korv::DataAsset), (modifier), (), ())
};

// A body-shape modifier.
class BodyModifier final : public BodyModifierBase {
public:
    BOOST_DESCRIBE_CLASS(BodyModifier, (BodyModifierBase), (), (), ())
};

// A shape modifier applied at a weight.
struct WeightedBodyModifier {
    std::shared_ptr<const BodyModifier> modifier;
    float weight = 0;

    // The modifier's instance with both its weights multiplied by `weight`.
    BodyBuilderModifierInstance GetModifierInstance() const;
};
BOOST_DESCRIBE_STRUCT(WeightedBodyModifier, (), (modifier, weight))

// One modifier to apply in one build.
class BodyBuilderModifierInstance {
public:
    float textureWeight = 1;
    float vertexModifierWeight = 1;
    std::shared_ptr<const IBodyBuilderVertexModifier> vertexModifier;
    TexturePtr accessoryTexture;
    MeshPtr accessory;
    std::shared_ptr<const ClothingColorScheme> coloring;
    BodyBuilderClothingOrder order = BodyBuilderClothingOrder::Last;
};

// A replacement accessory worn while the outfit holds one of `tags`.
struct ClothingTagAlternation {
    ClothingTagSet tags = ClothingTagSet::None;
    MeshPtr accessory;
};
BOOST_DESCRIBE_STRUCT(ClothingTagAlternation, (), (tags, accessory))

// A clothing visual of the body builder (what ClothingData::Visual names): its deltas and texture,
// its accessory mesh with texture and colours, and its tags.
class BodyBuilderClothing final : public configs::ClothingBase {
public:
    std::shared_ptr<BodyModifierData> modifier = std::make_shared<BodyModifierData>();
    BodyBuilderClothingOrder order = BodyBuilderClothingOrder::None;
    MeshPtr accessory;
    // Tags of other worn clothing that switch this item's deltas off.
    ClothingTagSet suppressVertices = ClothingTagSet::None;
    std::vector<ClothingTagAlternation> alternations;
    TexturePtr accessoryTexture;
    bool colored = false;
    std::shared_ptr<const ClothingColorScheme> accessoryColor = std::make_shared<ClothingColorScheme>();
    // The tags this item adds to the worn set.
    ClothingTagSet clothingTags = ClothingTagSet::None;

    // The instance for an outfit wearing `tags`: the accessory of the last alternation whose tags
    // meet them (else its own), no deltas when they meet suppressVertices, the colours when
    // coloured, its order.
    BodyBuilderModifierInstance GetModifierInstance(ClothingTagSet tags) const;

    BOOST_DESCRIBE_CLASS(BodyBuilderClothing, (configs::ClothingBase),
                         (modifier, order, accessory, suppressVertices, alternations, accessoryTexture, colored,
                          accessoryColor, clothingTags),
                         (), ())
};

// A body type: the placeholder portrait, the body mesh (the doll's triangles), the animation rig,
// the idle clip, the body's animation set and the base body texture.
class BodyType final : public korv::DataAsset {
public:
    std::shared_ptr<const engine::render::Sprite> baseSprite;
    MeshPtr source;
    std::shared_ptr<const engine::render::Rig> avatar;
    std::shared_ptr<const engine::anim::Clip> idle;
    // The idle clip as its file names it, loaded from the open bundles when first asked for (the
    // clip's bundle may open after the body builder's).
    engine::content::AssetReference idleClip;
    // The animation entries of characters of this body (null: the character's own and the
    // shared provider's only).
    std::shared_ptr<const AnimationProvider> animations;
    TexturePtr texture;

    // `idle`, else the clip `idleClip` names (null: neither).
    std::shared_ptr<const engine::anim::Clip> IdleClip() const;

    BOOST_DESCRIBE_CLASS(BodyType, (korv::DataAsset), (baseSprite, source, avatar, idle, animations, texture), (), ())

private:
    mutable std::shared_ptr<const engine::anim::Clip> loadedIdle_;
};

// What a scene body is built from.
class BodyParameters {
public:
    std::shared_ptr<const BodyType> mainBody;
    std::vector<WeightedBodyModifier> bodyModifiers;
    std::vector<std::shared_ptr<const BodyBuilderClothing>> clothes;
    // A scene file's body, until its assets have loaded: the name of a body type of the
    // BodyBuilderConfig singleton and the clothing visuals by GUID (BodyBuilderMesh resolves them
    // into mainBody and clothes).
    std::string mainBodyName;
    std::vector<tamrows::AssetReference<configs::ClothingBase>> clothesVisuals;

    // The instance of every body modifier in order, then GetModifierInstance(None) of every
    // present clothing in order.
    std::vector<BodyBuilderModifierInstance> GetModifiers() const;
    // Sorts the clothes by order, ascending (equal orders keep theirs).
    void SortClothes();
};

// The doll's positions and its submesh-0 index list: the canonical vertex numbering.
struct DollMesh {
    std::vector<engine::math::Vector3> positions;
    std::vector<std::uint32_t> triangles;

    // The mesh's vertices (plus frame 0 of blend shape `blendIndex` when it is 0 or more) in doll
    // order, one per doll vertex (doll vertices no triangle names stay zero). Throws
    // korv::InvalidOperationException "<mesh> Mesh validation failed - triangulation is different
    // (triangle count mismatch)" when its index list's length is not the doll's, and "... (vertex
    // #N)" when two of its vertices at different places name one doll vertex.
    std::vector<engine::math::Vector3> GetRemappedVertices(const engine::render::Mesh& mesh, int blendIndex) const;
    // The mesh's vertex positions taken from `dollVertices` through the shared triangles; the same
    // length check.
    std::vector<engine::math::Vector3> MapVertices(const engine::render::Mesh& mesh,
                                                   std::span<const engine::math::Vector3> dollVertices) const;
};

}  // namespace tamrows::client
