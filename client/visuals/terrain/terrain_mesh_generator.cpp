#include "client/visuals/terrain/terrain_mesh_generator.h"

#include <algorithm>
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

// Mixes all the bits into the low ones the table indexes by (round coordinates leave the low
// mantissa bits zero).
std::uint64_t Hash(const PositionKey& k) {
    std::uint64_t h = (std::uint64_t{k.x} << 32 | k.y) ^ (std::uint64_t{k.z} * 0x9E3779B97F4A7C15ull);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// An open-addressing table from positions to vertex indices that doubles when half full, so it
// stays near the size of the distinct positions (most entries repeat) and in cache.
class PositionIndex {
public:
    explicit PositionIndex(std::size_t expected) {
        std::size_t capacity = 1024;
        while (capacity < expected) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
    }
    // The index of `p`, or `next` after adding it (`added` tells which).
    std::uint32_t Find(Vector3 p, std::uint32_t next, bool& added) {
        const PositionKey key = KeyOf(p);
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.index == kEmpty) {
                slot = {key, next};
                added = true;
                if (++used_ * 2 > slots_.size()) Grow();
                return next;
            }
            if (slot.key == key) {
                added = false;
                return slot.index;
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    struct Slot {
        PositionKey key{};
        std::uint32_t index = kEmpty;
    };
    void Grow() {
        std::vector<Slot> old(slots_.size() * 2, Slot{});
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.index == kEmpty) continue;
            std::size_t i = Hash(slot.key) & mask_;
            while (slots_[i].index != kEmpty) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

// The lists of the last generator, kept with their capacity for the next rebuild: grounds are
// rebuilt whole, so each rebuild would otherwise fault in fresh pages for every list.
struct Scratch {
    std::vector<Vector3> main, depth;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> sources;
    bool held = false;
};
Scratch& Lists() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

TerrainMeshGenerator::TerrainMeshGenerator(engine::math::Rect playableRect) : playableRect(playableRect) {
    Scratch& scratch = Lists();
    if (scratch.held) return;
    scratch.held = scratch_ = true;
    mainMeshTriangles.swap(scratch.main);
    mainMeshColor.swap(scratch.colors);
    zMeshTriangles.swap(scratch.depth);
    zSource_.swap(scratch.sources);
    mainMeshTriangles.clear();
    mainMeshColor.clear();
    zMeshTriangles.clear();
    zSource_.clear();
}

TerrainMeshGenerator::~TerrainMeshGenerator() {
    if (!scratch_) return;
    Scratch& scratch = Lists();
    scratch.main.swap(mainMeshTriangles);
    scratch.colors.swap(mainMeshColor);
    scratch.depth.swap(zMeshTriangles);
    scratch.sources.swap(zSource_);
    scratch.held = false;
}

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
    for (const Vector3& p : {p0, p1, p2, p1, p3, p2}) {
        zMeshTriangles.push_back(p + offset);
        zSource_.push_back(kNoSource);
    }
}

void TerrainMeshGenerator::AddZMesh(std::span<const Vector3> vertices, std::span<const std::int32_t> indices) {
    // Grown geometrically: a platform's walls come in one call each.
    const std::size_t needed = zMeshTriangles.size() + indices.size();
    if (zMeshTriangles.capacity() < needed) {
        zMeshTriangles.reserve(std::max(needed, 2 * zMeshTriangles.capacity()));
        zSource_.reserve(zMeshTriangles.capacity());
    }
    const std::uint32_t base = zSources_;
    const bool numbered = vertices.size() < kNoSource - zSources_;
    if (numbered) zSources_ += static_cast<std::uint32_t>(vertices.size());
    for (const std::int32_t index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) continue;
        zMeshTriangles.push_back(vertices[static_cast<std::size_t>(index)] + offset);
        zSource_.push_back(numbered ? base + static_cast<std::uint32_t>(index) : kNoSource);
    }
}

void TerrainMeshGenerator::GenerateTerrainMesh(engine::render::Mesh& mesh) const {
    // Most entries repeat a position: the table starts near the count of distinct ones.
    PositionIndex lookup((mainMeshTriangles.size() + zMeshTriangles.size()) / 4);
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    vertices.reserve(mainMeshTriangles.size() / 2);
    colors.reserve(mainMeshTriangles.size() / 2);
    // The depth entries' sources, unless the list was changed from outside.
    const bool sourced = zSource_.size() == zMeshTriangles.size();
    std::vector<std::uint32_t> merged(sourced ? zSources_ : 0, kNoSource);
    const auto walk = [&](const std::vector<Vector3>& triangles, const std::vector<Color32>* source,
                          const std::vector<std::uint32_t>* origins) {
        std::vector<std::uint32_t> indices;
        indices.reserve(triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const std::uint32_t origin = origins != nullptr ? (*origins)[i] : kNoSource;
            if (origin != kNoSource && merged[origin] != kNoSource) {
                indices.push_back(merged[origin]);
                continue;
            }
            bool added = false;
            const std::uint32_t index = lookup.Find(triangles[i], static_cast<std::uint32_t>(vertices.size()), added);
            if (origin != kNoSource) merged[origin] = index;
            if (added) {
                vertices.push_back(triangles[i]);
                if (source != nullptr) colors.push_back(i < source->size() ? (*source)[i] : Color32{0, 0, 0, 0});
            }
            indices.push_back(index);
        }
        return indices;
    };
    std::vector<std::uint32_t> mainIndices = walk(mainMeshTriangles, &mainMeshColor, nullptr);
    std::vector<std::uint32_t> depthIndices = walk(zMeshTriangles, nullptr, sourced ? &zSource_ : nullptr);
    colors.resize(vertices.size(), Color32{0, 0, 0, 0});

    RuntimeGeneratedMesh::ClearMesh(mesh);
    mesh.SetSubMeshCount(2);
    mesh.SetPositions(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(1, std::move(depthIndices));
    mesh.SetIndices(0, std::move(mainIndices));
}

}  // namespace tamrows::client
