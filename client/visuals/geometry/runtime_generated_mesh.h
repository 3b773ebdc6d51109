#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

// The base of every mesh rebuilt from authored numbers when its object is created (the ground,
// beams and the other generated geometry). It owns the mesh (made on the first Recalculate, never
// saved with the scene, destroyed with the component), binds it to the object's mesh display
// (adding one when the object has none) and solid mesh, and sets the display's sorting. The static
// helpers append quads, strips, fans and grids to index lists. Main thread.
class RuntimeGeneratedMesh : public engine::core::Component {
public:
    RuntimeGeneratedMesh() = default;
    // A copy builds its own mesh when created.
    RuntimeGeneratedMesh(const RuntimeGeneratedMesh& other) : Component(other) {}

    // The generated mesh, or null before the first Recalculate.
    engine::render::Mesh* mesh() const { return mesh_.get(); }

    // Recalculate, then binds the mesh to the display (and solid mesh) and sets the sorting.
    void OnCreated() override;
    // Destroys the mesh at once (the display lets go of it first).
    void OnDestroying() override;

    // (sorting layer id, sorting order) of the display: the background layer, order 0.
    virtual std::pair<int, int> GetSortingLayerAndOrder() const;
    // Creates the mesh when missing, then clears it; kinds call it first and then fill the mesh.
    virtual void Recalculate();
    // Recalculate, then binds the mesh to the display again.
    void RecalculateContext();
    // After authored values change: with a mesh, Recalculate; without one, rebuilds (and binds)
    // only when the display already shows a mesh, as an object copied without its generated mesh
    // does.
    void DoValidate();

    // Empties a mesh: no vertices, one empty triangle list.
    static void ClearMesh(engine::render::Mesh& mesh);
    // Appends p0 … p3 and the triangles (n, n+1, n+2), (n+2, n+1, n+3), n being the vertex count
    // before the call.
    static void AddQuad(std::vector<engine::math::Vector3>& vertices, std::vector<std::int32_t>& indices,
                        engine::math::Vector3 p0, engine::math::Vector3 p1, engine::math::Vector3 p2,
                        engine::math::Vector3 p3);
    // The triangles (left0, right0, left1), (right1, left1, right0).
    static void AddStripQuad(std::vector<std::int32_t>& indices, std::int32_t left0, std::int32_t left1, std::int32_t right0,
                             std::int32_t right1);
    // k − 1 strip quads joining startLeft + i, startLeft + i + 1 with startRight + i,
    // startRight + i + 1, where k = count, or startRight − startLeft when count is −1; nothing when
    // k < 2.
    static void AddStripQuads(std::vector<std::int32_t>& indices, std::int32_t startLeft, std::int32_t startRight,
                              std::int32_t count);
    // A fan from the last vertex L = firstVertex + vertexCount − 1: (L, firstVertex + i,
    // firstVertex + i + 1) for i = 0 … vertexCount − 3; nothing for fewer than 3 vertices.
    static void AddConvexPolygon(std::vector<std::int32_t>& indices, std::int32_t firstVertex, std::int32_t vertexCount);
    // Reorders whole triangles by ascending sortAxis · (p0 + p1 + p2), each keeping its corner
    // order (stable on equal keys). A triangle naming a vertex past `vertexPos` goes last; a
    // trailing partial triangle stays at the end.
    static void SortTriangles(std::vector<std::int32_t>& triangles, std::span<const engine::math::Vector3> vertexPos,
                              engine::math::Vector3 sortAxis);
    // A closed fan: for each v of firstVertex … firstVertex + vertexCount − 1 the triangle (center,
    // previous, v), the previous of the first being the last.
    static void AddStarPolygon(std::vector<std::int32_t>& indices, std::int32_t center, std::int32_t firstVertex,
                               std::int32_t vertexCount);
    // result[i × y.size() + j] = combine(x[i], y[j]).
    template <class T, class F>
    static std::vector<T> GenerateGrid(std::span<const T> x, std::span<const T> y, F&& combine) {
        std::vector<T> result;
        result.reserve(x.size() * y.size());
        for (const T& a : x) {
            for (const T& b : y) result.push_back(combine(a, b));
        }
        return result;
    }
    // 6 × (xcount − 1) × (ycount − 1) indices (none when either count is below 2): for each row j
    // of 0 … ycount − 2 and column i of 0 … xcount − 2, with a = i × ycount + j, the triangles
    // (a, a+1, a+ycount) and (a+1, a+ycount+1, a+ycount).
    static std::vector<std::int32_t> GenerateGridIndices(std::int32_t xcount, std::int32_t ycount);
    // The indices as the mesh takes them (a negative index, never written by the helpers, throws
    // through the mesh's own check as a huge one).
    static std::vector<std::uint32_t> ToMeshIndices(std::span<const std::int32_t> indices);

protected:
    // Hands the filled mesh to the drawing side (it stays readable for the next rebuild).
    void FinishMesh();
    // Points the object's display (and solid mesh) at the mesh.
    void BindMesh();

    std::unique_ptr<engine::render::Mesh> mesh_;
};

}  // namespace tamrows::client
