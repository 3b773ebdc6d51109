#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

// The builder into which every terrain component writes its share of the view's one ground mesh:
// coloured triangles of the tops (sub-mesh 0) and the walls once more for the depth-only sub-mesh
// 1, as plain triangle lists; GenerateTerrainMesh merges equal positions into an indexed mesh.
// Lives for one rebuild. Main thread.
class TerrainMeshGenerator {
public:
    // Empty lists (taking the capacity of the shared scratch lists when no other generator holds
    // them), zero offset.
    explicit TerrainMeshGenerator(engine::math::Rect playableRect);
    // Gives the scratch lists back.
    ~TerrainMeshGenerator();
    TerrainMeshGenerator(const TerrainMeshGenerator&) = delete;
    TerrainMeshGenerator& operator=(const TerrainMeshGenerator&) = delete;

    // The area in which outlines are refined.
    engine::math::Rect playableRect;
    // Added to every position written; the view sets it before each component.
    engine::math::Vector3 offset{};
    // Positions of the coloured triangles, three a triangle, and one colour each.
    std::vector<engine::math::Vector3> mainMeshTriangles;
    std::vector<engine::math::Color32> mainMeshColor;
    // Positions of the depth-only triangles.
    std::vector<engine::math::Vector3> zMeshTriangles;

    // Appends v + offset with its colour.
    void AddTerrainVertex(engine::math::Vector3 v, engine::math::Color32 color);
    // vertices[index] + offset with `color` for each index in order (an index outside the vertices
    // is skipped): the same entries as AddTerrainVertex of each, merged a vertex at a time.
    void AddTerrainMesh(std::span<const engine::math::Vector3> vertices, std::span<const std::int32_t> indices,
                        engine::math::Color32 color);
    // The triangles (p0, p1, p2) and (p1, p3, p2); p0 and p1 take c01, p2 and p3 take c23.
    void AddTerrainQuad(engine::math::Color32 c01, engine::math::Color32 c23, engine::math::Vector3 p0,
                        engine::math::Vector3 p1, engine::math::Vector3 p2, engine::math::Vector3 p3);
    // The same six positions (plus offset) in the depth-only list.
    void AddZQuad(engine::math::Vector3 p0, engine::math::Vector3 p1, engine::math::Vector3 p2, engine::math::Vector3 p3);
    // vertices[index] + offset for each index in order, into the depth-only list (an index outside
    // the vertices is skipped).
    void AddZMesh(std::span<const engine::math::Vector3> vertices, std::span<const std::int32_t> indices);
    // Rebuilds `mesh` as two sub-meshes over one vertex list in which equal positions (component
    // by component; −0 equals 0) share a vertex with the colour of the first writer: sub-mesh 0 the
    // coloured triangles, sub-mesh 1 the depth-only ones (their vertices coloured (0, 0, 0, 0)
    // unless a coloured triangle shares them).
    void GenerateTerrainMesh(engine::render::Mesh& mesh) const;

private:
    // Where each entry came from: a number per vertex handed to AddTerrainMesh or AddZMesh
    // (entries of one vertex share a position, so the merge looks each up once), or kNoSource.
    static constexpr std::uint32_t kNoSource = 0xFFFFFFFFu;
    std::vector<std::uint32_t> mainSource_;
    std::vector<std::uint32_t> zSource_;
    std::uint32_t sources_ = 0;
    // Appends vertices[index] + offset for each index in range to `positions`, numbered in `sources`.
    void AppendSourced(std::span<const engine::math::Vector3> vertices, std::span<const std::int32_t> indices,
                       std::vector<engine::math::Vector3>& positions, std::vector<std::uint32_t>& sources);
    bool scratch_ = false;
};

}  // namespace tamrows::client
