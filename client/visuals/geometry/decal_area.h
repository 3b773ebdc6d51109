#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/json/value.hpp>

#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

// One sprite repeated at a list of places on the ground: standing up, lying on the ground
// stretched against the camera's tilt, or lying flat and turned.
class DecalGroup {
public:
    enum class Kind : std::int32_t { Vertical = 0, HorizontalMapped = 1, HorizontalFlat = 2 };

    // The sprite drawn (loaded from `spriteAsset` when the scene is read), or null.
    std::shared_ptr<const engine::render::Sprite> sprite;
    engine::content::AssetReference spriteAsset;
    // One entry per decal: (local x, local z, rotation in radians; the rotation only for HorizontalFlat).
    std::vector<engine::math::Vector3> positions;
    Kind kind = Kind::Vertical;

    // The number of decals drawn: the positions' count with a sprite, else 0.
    std::size_t count() const { return sprite ? positions.size() : 0; }
    // Writes the decals' corners (top-left, bottom-left, top-right, bottom-right) and texture
    // coordinates into `vertices` and `uvs` from index `vertex` (both must hold 4 × count() more)
    // and returns their triangles; empty without a sprite.
    std::vector<std::uint32_t> Generate(std::span<engine::math::Vector3> vertices, std::span<engine::math::Vector2> uvs,
                                        std::uint32_t vertex) const;

    BOOST_DESCRIBE_NESTED_ENUM(Kind, Vertical, HorizontalMapped, HorizontalFlat)
};

// Many small sprites on a scene's ground as one generated mesh, one sub-mesh per group, drawn with
// `material` (Material::SpriteDefault() when none is set) and the group's sprite texture: with one
// texture for all groups the display keeps `material` per group and gets "_MainTex" through its
// property block; with several, each group gets a copy of `material` of its own with its texture
// (white without one), kept by the area. Built when the component is created. Main thread.
class DecalArea : public RuntimeGeneratedMesh {
public:
    std::vector<DecalGroup> decals;
    const engine::render::Material* material = nullptr;
    // Half the side of the square in which decals may be placed.
    float radius = 5;

    DecalArea() = default;
    // A copy takes the authored values; it builds its own mesh and materials when created.
    DecalArea(const DecalArea& other) : RuntimeGeneratedMesh(other), decals(other.decals), material(other.material), radius(other.radius) {}
    DecalArea& operator=(const DecalArea&) = delete;

    // (`RenderSorting::SortingBackground`, `RenderSorting::OrderBackgroundDecals`).
    std::pair<int, int> GetSortingLayerAndOrder() const override;
    // Rebuilds the mesh from the groups.
    void Recalculate() override;
    // Gives the mesh display its materials and main texture (above).
    void GenerateMaterials();
    // Rebuilds materials and mesh after authored values changed.
    void DoValidate();
    // Whether the local point lies in the square of `radius` (edges included).
    bool InRadius(engine::math::Vector2 localPoint) const;
    void ClampRadius(float& value) const;
    void ClampRadius(engine::math::Vector2& localPoint) const;

    // The material copies of the last GenerateMaterials (empty with one shared texture).
    const std::vector<std::unique_ptr<engine::render::Material>>& materialCopies() const { return copies_; }

    // The materials, then the base creation step.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(DecalArea, (), (decals, material, radius), (), ())

private:
    std::vector<std::unique_ptr<engine::render::Material>> copies_;
};

}  // namespace tamrows::client

namespace engine::content {
// A decal group as {"sprite": {"guid", "sub"} (a "sprite" asset, loaded from the open bundles),
// "positions": [{"x", "y", "z"}, ...], "kind": "Vertical" | "HorizontalMapped" | "HorizontalFlat"}.
template <>
struct FieldCodec<tamrows::client::DecalGroup> {
    static void Read(const boost::json::value& json, tamrows::client::DecalGroup& out, ReadContext& context);
};
}  // namespace engine::content
