/*
 * Keeps a component's mesh in step with its authored numbers and shares it with the object's
 * display and solid mesh. Creation and RecalculateContext both run the virtual Recalculate first
 * and BindMesh second, because the base Recalculate is what allocates `mesh_`. The display holds a
 * plain pointer to that mesh, while the solid mesh is given positions and one triangle list. The
 * static helpers touch no component state and work on the lists or mesh passed in.
 */
#include "client/visuals/geometry/runtime_generated_mesh.h"

#include <algorithm>
#include <array>
#include <limits>

#include "client/visuals/rendering/render_sorting.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"

namespace tamrows::client {

using engine::math::Vector3;

void RuntimeGeneratedMesh::OnCreated() {
    Recalculate();
    auto* display = Get<engine::render::MeshDisplay>();
    // A generated mesh is drawn by the display of its object; the scene files author none.
    if (display == nullptr) display = &Owner().Add<engine::render::MeshDisplay>();
    // BindMesh only looks a display up and never adds one, so the display has to exist by now.
    BindMesh();
    const auto [layer, order] = GetSortingLayerAndOrder();
    display->sortingLayer = layer;
    display->sortingOrder = order;
}

// The display is cleared before the mesh is freed, or it would keep a dangling pointer. Comparing
// the pointers leaves a display alone when it has since been given some other mesh.
void RuntimeGeneratedMesh::OnDestroying() {
    if (auto* display = Get<engine::render::MeshDisplay>(); display != nullptr && display->mesh == mesh_.get()) {
        display->mesh = nullptr;
    }
    mesh_.reset();
}

std::pair<int, int> RuntimeGeneratedMesh::GetSortingLayerAndOrder() const {
    return {RenderSorting::Get().SortingBackground, 0};
}

void RuntimeGeneratedMesh::Recalculate() {
    // An existing mesh is emptied and refilled rather than replaced, so a display already pointing
    // at it stays valid across rebuilds.
    if (mesh_ == nullptr) mesh_ = std::make_unique<engine::render::Mesh>(Owner().name + " generated mesh");
    ClearMesh(*mesh_);
}

void RuntimeGeneratedMesh::RecalculateContext() {
    Recalculate();
    BindMesh();
}

void RuntimeGeneratedMesh::DoValidate() {
    if (mesh_ != nullptr) {
        Recalculate();
        return;
    }
    // Reached only while this component has no mesh of its own. If the display shows nothing
    // either, no work is done and OnCreated does the first build.
    const auto* display = Get<engine::render::MeshDisplay>();
    if (display != nullptr && display->mesh != nullptr) RecalculateContext();
}

void RuntimeGeneratedMesh::FinishMesh() {
    if (mesh_ != nullptr) mesh_->Upload(false);
}

void RuntimeGeneratedMesh::BindMesh() {
    if (auto* display = Get<engine::render::MeshDisplay>()) display->mesh = mesh_.get();
    auto* solid = Get<engine::physics::SolidMesh>();
    if (solid == nullptr || mesh_ == nullptr) return;
    // The triangle sub-meshes are merged into one list. Their indices can be joined unchanged
    // because they all refer to the same position array.
    std::vector<int> triangles;
    for (int sub = 0; sub < mesh_->SubMeshCount(); ++sub) {
        if (mesh_->TopologyOf(sub) != engine::render::Topology::Triangles) continue;
        for (const std::uint32_t index : mesh_->Indices(sub)) triangles.push_back(static_cast<int>(index));
    }
    solid->SetTriangles(mesh_->Positions(), std::move(triangles));
}

void RuntimeGeneratedMesh::ClearMesh(engine::render::Mesh& mesh) {
    // Indices go before positions, so no sub-mesh is left naming a vertex that has been removed.
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) mesh.SetIndices(sub, {});
    mesh.SetSubMeshCount(1);
    mesh.SetPositions({});
}

// The edge p1–p2 is the diagonal both triangles share, so the corners are passed in zigzag order,
// not around the outline. With 4 vertices already present the new indices are 4, 5, 6, 6, 5, 7.
void RuntimeGeneratedMesh::AddQuad(std::vector<Vector3>& vertices, std::vector<std::int32_t>& indices, Vector3 p0,
                                   Vector3 p1, Vector3 p2, Vector3 p3) {
    const auto n = static_cast<std::int32_t>(vertices.size());
    vertices.insert(vertices.end(), {p0, p1, p2, p3});
    indices.insert(indices.end(), {n, n + 1, n + 2, n + 2, n + 1, n + 3});
}

void RuntimeGeneratedMesh::AddStripQuad(std::vector<std::int32_t>& indices, std::int32_t left0, std::int32_t left1,
                                        std::int32_t right0, std::int32_t right1) {
    indices.insert(indices.end(), {left0, right0, left1, right1, left1, right0});
}

void RuntimeGeneratedMesh::AddStripQuads(std::vector<std::int32_t>& indices, std::int32_t startLeft,
                                         std::int32_t startRight, std::int32_t count) {
    // With startLeft 0, startRight 5 and count −1, k is 5: four quads, the last joining 3, 4 with
    // 8, 9. The −1 form therefore expects the right row to follow directly after the left one.
    const std::int64_t k = count == -1 ? std::int64_t{startRight} - startLeft : count;
    for (std::int64_t i = 0; i + 1 < k; ++i) {
        const auto step = static_cast<std::int32_t>(i);
        AddStripQuad(indices, startLeft + step, startLeft + step + 1, startRight + step, startRight + step + 1);
    }
}

void RuntimeGeneratedMesh::AddConvexPolygon(std::vector<std::int32_t>& indices, std::int32_t firstVertex,
                                            std::int32_t vertexCount) {
    // Five vertices from 10 give (14, 10, 11), (14, 11, 12) and (14, 12, 13).
    const std::int32_t last = firstVertex + vertexCount - 1;
    for (std::int32_t i = 0; i + 2 < vertexCount; ++i) indices.insert(indices.end(), {last, firstVertex + i, firstVertex + i + 1});
}

void RuntimeGeneratedMesh::SortTriangles(std::vector<std::int32_t>& triangles, std::span<const Vector3> vertexPos,
                                         Vector3 sortAxis) {
    struct Keyed {
        float key;
        std::array<std::int32_t, 3> corners;
    };
    // Integer division drops a partial triangle: for 7 indices two triangles are sorted and index
    // 6 is never written.
    const std::size_t whole = triangles.size() / 3;
    std::vector<Keyed> keyed(whole);
    for (std::size_t t = 0; t < whole; ++t) {
        Keyed& entry = keyed[t];
        entry.corners = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
        Vector3 sum{};
        bool valid = true;
        for (const std::int32_t corner : entry.corners) {
            if (corner < 0 || static_cast<std::size_t>(corner) >= vertexPos.size()) {
                valid = false;
                break;
            }
            sum = sum + vertexPos[static_cast<std::size_t>(corner)];
        }
        // The corner sum orders triangles as their centroids would, since dividing each by 3
        // changes no comparison. Infinity puts an invalid triangle behind those with finite keys.
        entry.key = valid ? engine::math::Dot(sortAxis, sum) : std::numeric_limits<float>::infinity();
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (std::size_t t = 0; t < whole; ++t) std::copy(keyed[t].corners.begin(), keyed[t].corners.end(), triangles.begin() + 3 * t);
}

void RuntimeGeneratedMesh::AddStarPolygon(std::vector<std::int32_t>& indices, std::int32_t center, std::int32_t firstVertex,
                                          std::int32_t vertexCount) {
    if (vertexCount <= 0) return;
    // Starting from the last vertex closes the ring: center 0 with vertices 1 to 3 gives (0, 3,
    // 1), (0, 1, 2), (0, 2, 3).
    std::int32_t previous = firstVertex + vertexCount - 1;
    for (std::int32_t v = firstVertex; v < firstVertex + vertexCount; ++v) {
        indices.insert(indices.end(), {center, previous, v});
        previous = v;
    }
}

std::vector<std::int32_t> RuntimeGeneratedMesh::GenerateGridIndices(std::int32_t xcount, std::int32_t ycount) {
    std::vector<std::int32_t> indices;
    if (xcount < 2 || ycount < 2) return indices;
    indices.reserve(static_cast<std::size_t>(6) * static_cast<std::size_t>(xcount - 1) * static_cast<std::size_t>(ycount - 1));
    for (std::int32_t j = 0; j + 1 < ycount; ++j) {
        for (std::int32_t i = 0; i + 1 < xcount; ++i) {
            // Vertices are numbered with y running fastest, as GenerateGrid lays them out, so a +
            // ycount is the neighbour in x. For xcount 2 and ycount 3, j = 1 gives a = 1 and the
            // triangles (1, 2, 4), (2, 5, 4).
            const std::int32_t a = i * ycount + j;
            indices.insert(indices.end(), {a, a + 1, a + ycount, a + 1, a + ycount + 1, a + ycount});
        }
    }
    return indices;
}

std::vector<std::uint32_t> RuntimeGeneratedMesh::ToMeshIndices(std::span<const std::int32_t> indices) {
    return {indices.begin(), indices.end()};
}

}  // namespace tamrows::client
