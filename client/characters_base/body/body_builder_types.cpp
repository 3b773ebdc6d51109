/*
 * Turns authored body and clothing assets into the modifier instances a build applies, and
 * translates vertices between a mesh's own numbering and the doll's. Generate uses
 * DollMesh::GetRemappedVertices to compare a sculpted mesh with the doll and stores the
 * differences as deltas. BodyParameters::GetModifiers then collects one instance per shape
 * modifier and present clothing. Instances share the assets' deltas, meshes and textures through
 * pointers, so changing those through an instance would change the asset.
 */
#include "client/characters_base/body/body_builder_types.h"

#include <algorithm>
#include <string>

#include "client/gui/core/gui_context.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

// The texture is kept; only the deltas go.
void BodyModifierData::Clear() {
    offset = 0;
    vertices.clear();
}

void BodyModifierData::Generate(const engine::render::Mesh* sculpted, std::span<const engine::math::Vector3> dollPositions,
                                std::span<const std::uint32_t> dollTriangles, int blendIndex, const engine::render::Mesh* etalon) {
    if (sculpted == nullptr) {
        Clear();
        return;
    }
    const DollMesh doll{{dollPositions.begin(), dollPositions.end()}, {dollTriangles.begin(), dollTriangles.end()}};
    const std::vector<engine::math::Vector3> shaped = doll.GetRemappedVertices(*sculpted, blendIndex);
    // The etalon is remapped with -1, so its base shape is used even when the sculpted side takes
    // a blend shape.
    const std::vector<engine::math::Vector3> reference = etalon != nullptr ? doll.GetRemappedVertices(*etalon, -1) : doll.positions;
    std::int32_t first = -1, last = -1;
    std::vector<engine::math::Vector3> deltas(shaped.size());
    for (std::size_t i = 0; i < shaped.size() && i < reference.size(); ++i) {
        const engine::math::Vector3 d = shaped[i] - reference[i];
        // The limit is on the squared length, so it means 0.001: a shift of 0.0005 is dropped, one
        // of 0.002 is kept. A dropped delta between two kept ones stays in the range as zero.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 1e-6f) continue;
        deltas[i] = d;
        if (first < 0) first = static_cast<std::int32_t>(i);
        last = static_cast<std::int32_t>(i);
    }
    // Written only after both remaps have succeeded, so a mesh that fails validation leaves the
    // old data intact. If vertices 5 and 8 are the first and last changed, offset is 5 and four
    // deltas are stored.
    offset = first;
    vertices.assign(first < 0 ? deltas.end() : deltas.begin() + first, first < 0 ? deltas.end() : deltas.begin() + last + 1);
}

std::shared_ptr<const engine::anim::Clip> BodyType::IdleClip() const {
    if (idle) return idle;
    // Only a clip that was found is cached; while the context, its loader or the clip is absent,
    // each call tries again.
    if (!loadedIdle_ && !idleClip.guid.empty()) {
        if (GuiContext* context = GuiContext::Existing(); context != nullptr && context->clip) loadedIdle_ = context->clip(idleClip);
    }
    return loadedIdle_;
}

BodyBuilderModifierInstance BodyModifierBase::GetModifierInstance() const {
    BodyBuilderModifierInstance instance;
    instance.vertexModifier = modifier;
    return instance;
}

BodyBuilderModifierInstance WeightedBodyModifier::GetModifierInstance() const {
    // A missing modifier still yields an instance, one without a vertexModifier, so users of the
    // list must accept null there.
    BodyBuilderModifierInstance instance = modifier ? modifier->GetModifierInstance() : BodyBuilderModifierInstance();
    instance.textureWeight *= weight;
    instance.vertexModifierWeight *= weight;
    return instance;
}

BodyBuilderModifierInstance BodyBuilderClothing::GetModifierInstance(ClothingTagSet tags) const {
    BodyBuilderModifierInstance instance;
    instance.accessoryTexture = accessoryTexture;
    instance.accessory = accessory;
    // There is no break, so a later match replaces an earlier one. A matching alternation with a
    // null accessory removes the accessory.
    for (const ClothingTagAlternation& alternation : alternations) {
        if (Intersects(alternation.tags, tags)) instance.accessory = alternation.accessory;
    }
    instance.vertexModifier = modifier;
    instance.textureWeight = 1;
    // Only the deltas are switched off; the modifier and its texture weight stay. With
    // suppressVertices Coat and FullSuit (40) and tags Shirt and Coat (9), the shared bit 8 gives
    // weight 0.
    instance.vertexModifierWeight = Intersects(tags, suppressVertices) ? 0.0f : 1.0f;
    if (colored) instance.coloring = accessoryColor;
    instance.order = order;
    return instance;
}

std::vector<BodyBuilderModifierInstance> BodyParameters::GetModifiers() const {
    std::vector<BodyBuilderModifierInstance> instances;
    instances.reserve(bodyModifiers.size() + clothes.size());
    for (const WeightedBodyModifier& modifier : bodyModifiers) instances.push_back(modifier.GetModifierInstance());
    for (const auto& clothing : clothes) {
        // Null entries are skipped, so positions in the result need not match those in clothes.
        // With the tag set None nothing is suppressed and no alternation applies.
        if (clothing) instances.push_back(clothing->GetModifierInstance(ClothingTagSet::None));
    }
    return instances;
}

void BodyParameters::SortClothes() {
    std::stable_sort(clothes.begin(), clothes.end(), [](const auto& a, const auto& b) {
        // A null entry counts as order 0, level with None, which keeps the comparison valid for
        // lists with gaps.
        const auto order = [](const auto& c) { return c ? static_cast<std::int64_t>(c->order) : 0; };
        return order(a) < order(b);
    });
}

namespace {

[[noreturn]] void ValidationFailed(const engine::render::Mesh& mesh, const std::string& why) {
    throw korv::InvalidOperationException(mesh.name + " Mesh validation failed - triangulation is different (" + why + ")");
}

}  // namespace

std::vector<engine::math::Vector3> DollMesh::GetRemappedVertices(const engine::render::Mesh& mesh, int blendIndex) const {
    std::vector<engine::math::Vector3> result(positions.size());
    std::vector<engine::math::Vector3> vertices = mesh.Positions();
    const std::vector<std::uint32_t>& indices = mesh.Indices(0);
    if (indices.size() != triangles.size()) ValidationFailed(mesh, "triangle count mismatch");
    if (blendIndex >= 0) {
        const std::vector<engine::math::Vector3>& deltas = mesh.BlendShapeDeltas(blendIndex);
        // The shape is applied before the comparison below, so mesh vertices that share a doll
        // vertex must also share their delta.
        for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = vertices[i] + deltas[i];
    }
    const engine::math::Vector3 zero{};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint32_t slot = triangles[i];
        const std::uint32_t vertex = indices[i];
        // A doll index list naming a vertex past its positions is a broken doll, not a broken mesh.
        if (slot >= result.size()) throw korv::InvalidOperationException("the doll's index list names a vertex past its positions");
        // Corner i of both index lists is taken as the same point. A mesh may split one doll
        // vertex into several, such as 12 and 30 both landing on slot 7, but their positions must
        // be exactly equal. A zero slot counts as not yet filled.
        if (result[slot] == zero || result[slot] == vertices[vertex]) {
            result[slot] = vertices[vertex];
        } else {
            ValidationFailed(mesh, "vertex #" + std::to_string(vertex));
        }
    }
    return result;
}

std::vector<engine::math::Vector3> DollMesh::MapVertices(const engine::render::Mesh& mesh,
                                                         std::span<const engine::math::Vector3> dollVertices) const {
    std::vector<engine::math::Vector3> result(mesh.VertexCount());
    const std::vector<std::uint32_t>& indices = mesh.Indices(0);
    if (indices.size() != triangles.size()) ValidationFailed(mesh, "triangle count mismatch");
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (triangles[i] >= dollVertices.size()) throw korv::InvalidOperationException("the doll's index list names a vertex past its positions");
        // The reverse of GetRemappedVertices: every mesh vertex split from one doll vertex
        // receives the same position. Vertices that submesh 0 does not name stay zero.
        result[indices[i]] = dollVertices[triangles[i]];
    }
    return result;
}

}  // namespace tamrows::client
