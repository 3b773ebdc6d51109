/*
 * Builds one mesh out of groups of repeated sprites and gives the object's display the materials
 * to draw it. Each group writes its quads into shared vertex arrays and returns its own triangle
 * list, which becomes the sub-mesh with the group's index. The material list follows the same
 * indices, so a change in the number or order of groups needs both GenerateMaterials and
 * Recalculate, as DoValidate runs them. The codec at the end reads a group from JSON and loads its
 * sprite.
 */
#include "client/visuals/geometry/decal_area.h"

#include <algorithm>
#include <cmath>

#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"
#include "engine/render/display.h"
#include "engine/render/texture.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

// Standing decals are stretched up and mapped ones along z against the camera's 30° tilt.
constexpr float kVerticalStretch = 1.1547f;
// This is 1 / sin 30°, for lengths lying on the ground; the factor above is 1 / cos 30°, for
// upright ones.
constexpr float kMappedStretch = 2.0f;

// A group without a sprite and a sprite without a texture both give null.
const engine::render::Texture* TextureOf(const DecalGroup& group) {
    return group.sprite != nullptr ? group.sprite->texture : nullptr;
}

}  // namespace

std::vector<std::uint32_t> DecalGroup::Generate(std::span<Vector3> vertices, std::span<Vector2> uvs,
                                                std::uint32_t vertex) const {
    // Agrees with count(), which is 0 without a sprite, so the caller reserves no vertices for
    // this group.
    if (!sprite) return {};
    std::vector<std::uint32_t> indices;
    indices.reserve(6 * positions.size());
    const engine::math::Rect& rect = sprite->texelRect;
    const float ppu = sprite->pixelsPerUnit;
    const float w = rect.width / ppu, h = rect.height / ppu;
    // A 64 by 32 texel rect at (0, 0) with 32 pixels per unit gives w 2, h 1, x0 -1 and y0 0: the
    // quad is centred across x and has its bottom edge on the decal's position.
    const float x0 = rect.x / ppu - w / 2, y0 = rect.y / ppu;
    const engine::math::Rect uvRect = sprite->UvRect();
    const float u0 = uvRect.x, v0 = uvRect.y, uw = uvRect.width, vh = uvRect.height;
    std::uint32_t n = vertex;
    for (const Vector3& p : positions) {
        Vector3 tl, bl, tr, br;
        switch (kind) {
        // The second component of a position is a local z, so it goes into z here while the
        // sprite's own height goes into y.
        case Kind::Vertical:
            tl = {x0 + p.x, (y0 + h) * kVerticalStretch, p.y};
            bl = {x0 + p.x, y0 * kVerticalStretch, p.y};
            tr = {x0 + w + p.x, (y0 + h) * kVerticalStretch, p.y};
            br = {x0 + w + p.x, y0 * kVerticalStretch, p.y};
            break;
        case Kind::HorizontalMapped:
            tl = {x0 + p.x, 0, p.y + (y0 + h) * kMappedStretch};
            bl = {x0 + p.x, 0, p.y + y0 * kMappedStretch};
            tr = {x0 + w + p.x, 0, p.y + (y0 + h) * kMappedStretch};
            br = {x0 + w + p.x, 0, p.y + y0 * kMappedStretch};
            break;
        // The corners turn about the decal's position, which is added after the rotation. An angle
        // of π/2 carries the sprite's right side from +x to +z.
        case Kind::HorizontalFlat: {
            const float c = std::cos(p.z), s = std::sin(p.z);
            const auto rot = [&](float cx, float cy) { return Vector3{p.x + cx * c - cy * s, 0, p.y + cx * s + cy * c}; };
            tl = rot(x0, y0 + h);
            bl = rot(x0, y0);
            tr = rot(x0 + w, y0 + h);
            br = rot(x0 + w, y0);
            break;
        }
        }
        vertices[n] = tl, vertices[n + 1] = bl, vertices[n + 2] = tr, vertices[n + 3] = br;
        uvs[n] = {u0, v0 + vh}, uvs[n + 1] = {u0, v0}, uvs[n + 2] = {u0 + uw, v0 + vh}, uvs[n + 3] = {u0 + uw, v0};
        // Both triangles share the diagonal from bottom-left to top-right and wind the same way,
        // so the quad faces one side.
        indices.insert(indices.end(), {n, n + 1, n + 2, n + 2, n + 1, n + 3});
        n += 4;
    }
    return indices;
}

std::pair<int, int> DecalArea::GetSortingLayerAndOrder() const {
    return {RenderSorting::Get().SortingBackground, RenderSorting::OrderBackgroundDecals};
}

void DecalArea::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    std::size_t total = 0;
    for (const DecalGroup& group : decals) total += group.count();
    // Sized in full before any group writes, because Generate stores by index and does not grow
    // the arrays.
    std::vector<Vector3> vertices(4 * total);
    std::vector<Vector2> uvs(4 * total);
    std::vector<std::vector<std::uint32_t>> groups;
    groups.reserve(decals.size());
    std::uint32_t placed = 0;
    for (const DecalGroup& group : decals) {
        // With groups of 3 and 2 decals the second starts at vertex 12 and the arrays hold 20.
        groups.push_back(group.Generate(vertices, uvs, 4 * placed));
        placed += static_cast<std::uint32_t>(group.count());
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetUv(0, uvs);
    // A group that draws nothing still keeps its empty sub-mesh, so later groups stay aligned with
    // their materials.
    mesh_->SetSubMeshCount(std::max<int>(1, static_cast<int>(groups.size())));
    for (std::size_t g = 0; g < groups.size(); ++g) mesh_->SetIndices(static_cast<int>(g), std::move(groups[g]));
    FinishMesh();
}

void DecalArea::GenerateMaterials() {
    auto* display = Owner().Get<engine::render::MeshDisplay>();
    if (display == nullptr) return;
    const engine::render::Material& base = material != nullptr ? *material : engine::render::Material::SpriteDefault();
    const engine::render::Texture* reference = nullptr;
    bool shared = true;
    for (const DecalGroup& group : decals) {
        const engine::render::Texture* texture = TextureOf(group);
        // Groups ahead of the first texture do not count as different, but one without a texture
        // after it does: (none, A) is shared, (A, none) is not.
        if (reference == nullptr) {
            reference = texture;
        } else if (texture != reference) {
            shared = false;
        }
    }
    // The display holds plain pointers to the copies, so its list is emptied before they are
    // destroyed.
    display->materials.clear();
    copies_.clear();
    if (!shared) {
        // Replaces the block that an earlier run with one shared texture may have set.
        display->SetPropertyBlock(engine::render::PropertyBlock{});
        for (const DecalGroup& group : decals) {
            auto copy = std::make_unique<engine::render::Material>(base);
            const engine::render::Texture* texture = TextureOf(group);
            copy->SetTexture("_MainTex", texture != nullptr ? texture : &engine::render::Texture::White());
            // The pointer stays valid while copies_ grows, since each copy has its own heap
            // allocation.
            display->materials.push_back(copy.get());
            copies_.push_back(std::move(copy));
        }
        return;
    }
    engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock(*display);
    block.SetTexture("_MainTex", reference != nullptr ? reference : &engine::render::Texture::White());
    display->SetPropertyBlock(block);
    // These entries point at the base material itself, so an authored material must outlive its
    // use by the display.
    display->materials.assign(std::max<std::size_t>(1, decals.size()), &base);
}

void DecalArea::DoValidate() {
    GenerateMaterials();
    Recalculate();
}

bool DecalArea::InRadius(Vector2 p) const { return -radius <= p.x && p.x <= radius && -radius <= p.y && p.y <= radius; }

// The radius must not be negative: std::clamp requires a lower bound no greater than the upper
// one.
void DecalArea::ClampRadius(float& value) const { value = std::clamp(value, -radius, radius); }

void DecalArea::ClampRadius(Vector2& p) const {
    ClampRadius(p.x);
    ClampRadius(p.y);
}

void DecalArea::OnCreated() {
    GenerateMaterials();
    RuntimeGeneratedMesh::OnCreated();
}

}  // namespace tamrows::client

namespace engine::content {

namespace {
struct DecalGroupForm {
    AssetReference sprite;
    std::vector<math::Vector3> positions;
    tamrows::client::DecalGroup::Kind kind = tamrows::client::DecalGroup::Kind::Vertical;
};
BOOST_DESCRIBE_STRUCT(DecalGroupForm, (), (sprite, positions, kind))
}  // namespace

void FieldCodec<tamrows::client::DecalGroup>::Read(const boost::json::value& json, tamrows::client::DecalGroup& out,
                                                   ReadContext& context) {
    // Starts from the current values, so whatever ReadValue leaves untouched is written back
    // unchanged.
    DecalGroupForm form{out.spriteAsset, out.positions, out.kind};
    ReadValue(json, form, context);
    out.spriteAsset = form.sprite;
    out.positions = std::move(form.positions);
    out.kind = form.kind;
    std::shared_ptr<render::Sprite> loaded;
    LoadReferenced(out.spriteAsset, "sprite", loaded, context);
    // When nothing was loaded, the sprite already in the group stays.
    if (loaded) out.sprite = std::move(loaded);
}

}  // namespace engine::content
