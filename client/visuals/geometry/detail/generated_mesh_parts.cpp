/*
 * Holds the low-level steps for generated meshes: appending triangles to an index list, emptying a
 * mesh, and attaching it to an object's display. The index helpers only append, so one list can
 * collect several shapes.
 */
#include "client/visuals/geometry/detail/generated_mesh_parts.h"

#include "engine/render/display.h"

namespace tamrows::client::detail {

void AddStripQuad(std::vector<std::uint32_t>& indices, std::uint32_t left0, std::uint32_t left1, std::uint32_t right0,
                  std::uint32_t right1) {
    indices.insert(indices.end(), {left0, right0, left1, right1, left1, right0});
}

void AddStarPolygon(std::vector<std::uint32_t>& indices, std::uint32_t center, std::uint32_t firstVertex,
                    std::uint32_t vertexCount) {
    if (vertexCount == 0) return;
    // Starting from the last vertex closes the fan: center 0, firstVertex 1 and vertexCount 3 give
    // (0, 3, 1), (0, 1, 2) and (0, 2, 3).
    std::uint32_t previous = firstVertex + vertexCount - 1;
    for (std::uint32_t v = firstVertex; v < firstVertex + vertexCount; ++v) {
        indices.insert(indices.end(), {center, previous, v});
        previous = v;
    }
}

void ClearGeneratedMesh(engine::render::Mesh& mesh) {
    // Indices go first, so none refers to a vertex that is already gone.
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) mesh.SetIndices(sub, {});
    mesh.SetSubMeshCount(1);
    mesh.SetPositions({});
}

void BindGeneratedMesh(engine::core::SceneObject& owner, const engine::render::Mesh& mesh, std::pair<int, int> sorting) {
    // Scene files do not author mesh displays: a generated mesh brings its own.
    auto* display = owner.Get<engine::render::MeshDisplay>();
    if (display == nullptr) display = &owner.Add<engine::render::MeshDisplay>();
    // Only the address is stored, so the mesh must outlive its use by the display.
    display->mesh = &mesh;
    display->sortingLayer = sorting.first;
    display->sortingOrder = sorting.second;
}

}  // namespace tamrows::client::detail
