#include "client/visuals/terrain/terrain_mesh_generator.h"

#include <bit>
#include <cstring>

#include "client/visuals/geometry/runtime_generated_mesh.h"

namespace tamrows::client {

using engine::math::Color32;
using engine::math::Vector3;

namespace {

// A position's bits with −0 taken as 0 and every NaN as one NaN, so equal positions (as the
// runtime's vector equality sees them) get one key.
struct PositionKey {
    std::uint32_t x, y, z;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

std::uint32_t Bits(float v) {
    if (v == 0) return 0;
    if (v != v) return 0x7FC00000u;
    return std::bit_cast<std::uint32_t>(v);
}

PositionKey KeyOf(Vector3 p) { return {Bits(p.x), Bits(p.y), Bits(p.z)}; }

std::uint64_t Hash(const PositionKey& k) {
    std::uint64_t h = (std::uint64_t{k.x} * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{k.y} * 0xC2B2AE3D27D4EB4Full) ^
                      (std::uint64_t{k.z} * 0x165667B19E3779F9ull);
    return h ^ (h >> 29);
}

// An open-addressing table from positions to vertex indices, sized once for the walk.
class PositionIndex {
public:
    explicit PositionIndex(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
    }
    // The index of `p`, or `next` after adding it (`added` tells which).
    std::uint32_t Find(Vector3 p, std::uint32_t next, bool& added) {
        const PositionKey key = KeyOf(p);
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {key, next, true};
                added = true;
                return next;
            }
            if (slot.key == key) {
                added = false;
                return slot.index;
            }
        }
    }

private:
    struct Slot {
        PositionKey key{};
        std::uint32_t index = 0;
        bool used = false;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

void TerrainMeshGenerator::AddTerrainVertex(Vector3 v, Color32 color) {
    mainMeshTriangles.push_back(v + offset);
    mainMeshColor.push_back(color);
}

void TerrainMeshGenerator::AddTerrainQuad(Color32 c01, Color32 c23, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    AddTerrainVertex(p0, c01);
    AddTerrainVertex(p1, c01);
    AddTerrainVertex(p2, c23);
    AddTerrainVertex(p1, c01);
    AddTerrainVertex(p3, c23);
    AddTerrainVertex(p2, c23);
}

void TerrainMeshGenerator::AddZQuad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    for (const Vector3& p : {p0, p1, p2, p1, p3, p2}) zMeshTriangles.push_back(p + offset);
}

void TerrainMeshGenerator::AddZMesh(std::span<const Vector3> vertices, std::span<const std::int32_t> indices) {
    zMeshTriangles.reserve(zMeshTriangles.size() + indices.size());
    for (const std::int32_t index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) continue;
        zMeshTriangles.push_back(vertices[static_cast<std::size_t>(index)] + offset);
    }
}

void TerrainMeshGenerator::GenerateTerrainMesh(engine::render::Mesh& mesh) const {
    PositionIndex lookup(mainMeshTriangles.size() + zMeshTriangles.size());
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    vertices.reserve(mainMeshTriangles.size() / 2);
    colors.reserve(mainMeshTriangles.size() / 2);
    const auto walk = [&](const std::vector<Vector3>& triangles, const std::vector<Color32>* source) {
        std::vector<std::uint32_t> indices;
        indices.reserve(triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            bool added = false;
            const std::uint32_t index = lookup.Find(triangles[i], static_cast<std::uint32_t>(vertices.size()), added);
            if (added) {
                vertices.push_back(triangles[i]);
                if (source != nullptr) colors.push_back(i < source->size() ? (*source)[i] : Color32{0, 0, 0, 0});
            }
            indices.push_back(index);
        }
        return indices;
    };
    std::vector<std::uint32_t> mainIndices = walk(mainMeshTriangles, &mainMeshColor);
    std::vector<std::uint32_t> depthIndices = walk(zMeshTriangles, nullptr);
    colors.resize(vertices.size(), Color32{0, 0, 0, 0});

    RuntimeGeneratedMesh::ClearMesh(mesh);
    mesh.SetSubMeshCount(2);
    mesh.SetPositions(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(1, std::move(depthIndices));
    mesh.SetIndices(0, std::move(mainIndices));
}

}  // namespace tamrows::client
