#include "client/world/terrain/terrain_mesh_generator.h"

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

// An open-addressing table from positions to vertex indices that doubles when half full. Its
// slots hold only the index (the keys lie beside the vertices, in order), so the table of a whole
// ground stays small enough for the cache: lookups land at random places in it.
class PositionIndex {
public:
    // Empties the table, sized for about `expected` distinct positions, keeping its memory.
    void Reset(std::size_t expected) {
        std::size_t capacity = 1024;
        while (capacity < 2 * expected) capacity *= 2;
        slots_.assign(capacity, kEmpty);
        mask_ = capacity - 1;
        keys_.clear();
    }
    // The index of `p`, or the next index (the count of positions so far) after adding it;
    // `added` tells which.
    std::uint32_t Find(Vector3 p, bool& added) {
        const PositionKey key = KeyOf(p);
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const std::uint32_t index = slots_[i];
            if (index == kEmpty) {
                const auto next = static_cast<std::uint32_t>(keys_.size());
                slots_[i] = next;
                keys_.push_back(key);
                added = true;
                if (keys_.size() * 2 > slots_.size()) Grow();
                return next;
            }
            if (keys_[index] == key) {
                added = false;
                return index;
            }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    void Grow() {
        slots_.assign(slots_.size() * 2, kEmpty);
        mask_ = slots_.size() - 1;
        for (std::uint32_t index = 0; index < keys_.size(); ++index) {
            std::size_t i = Hash(keys_[index]) & mask_;
            while (slots_[i] != kEmpty) i = (i + 1) & mask_;
            slots_[i] = index;
        }
    }
    std::vector<std::uint32_t> slots_;
    std::vector<PositionKey> keys_;
    std::size_t mask_ = 0;
};

// The lists of the last generator, kept with their capacity for the next rebuild: grounds are
// rebuilt whole, so each rebuild would otherwise fault in fresh pages for every list.
struct Scratch {
    std::vector<Vector3> main, depth;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> sources, mainSources;
    // The merge's table and source map (used inside GenerateTerrainMesh only).
    PositionIndex lookup;
    std::vector<std::uint32_t> merged;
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
    mainSource_.swap(scratch.mainSources);
    mainSource_.clear();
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
    scratch.mainSources.swap(mainSource_);
    scratch.held = false;
}

void TerrainMeshGenerator::AddTerrainVertex(Vector3 v, Color32 color) {
    mainMeshTriangles.push_back(v + offset);
    mainMeshColor.push_back(color);
    mainSource_.push_back(kNoSource);
}

void TerrainMeshGenerator::AddTerrainMesh(std::span<const Vector3> vertices, std::span<const std::int32_t> indices,
                                          Color32 color) {
    const std::size_t before = mainMeshTriangles.size();
    AppendSourced(vertices, indices, mainMeshTriangles, mainSource_);
    mainMeshColor.insert(mainMeshColor.end(), mainMeshTriangles.size() - before, color);
}

void TerrainMeshGenerator::AppendSourced(std::span<const Vector3> vertices, std::span<const std::int32_t> indices,
                                         std::vector<Vector3>& positions, std::vector<std::uint32_t>& sources) {
    // Grown geometrically: a platform's walls come in one call each.
    const std::size_t needed = positions.size() + indices.size();
    if (positions.capacity() < needed) positions.reserve(std::max(needed, 2 * positions.capacity()));
    if (sources.capacity() < needed) sources.reserve(std::max(needed, 2 * sources.capacity()));
    // Written through pointers into the grown lists, then cut back to the entries written.
    const std::size_t start = positions.size();
    positions.resize(needed);
    sources.resize(needed);
    const std::uint32_t base = sources_;
    const bool numbered = vertices.size() < kNoSource - sources_;
    if (numbered) sources_ += static_cast<std::uint32_t>(vertices.size());
    Vector3* position = positions.data() + start;
    std::uint32_t* source = sources.data() + start;
    for (const std::int32_t index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) continue;
        *position++ = vertices[static_cast<std::size_t>(index)] + offset;
        *source++ = numbered ? base + static_cast<std::uint32_t>(index) : kNoSource;
    }
    positions.resize(static_cast<std::size_t>(position - positions.data()));
    sources.resize(positions.size());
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
    AppendSourced(vertices, indices, zMeshTriangles, zSource_);
}

void TerrainMeshGenerator::GenerateTerrainMesh(engine::render::Mesh& mesh) const {
    Scratch& scratch = Lists();
    // Most entries repeat a position: the table starts near the count of distinct ones.
    PositionIndex& lookup = scratch.lookup;
    lookup.Reset((mainMeshTriangles.size() + zMeshTriangles.size()) / 4);
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    vertices.reserve(mainMeshTriangles.size() / 2);
    colors.reserve(mainMeshTriangles.size() / 2);
    // Entries of one source (a vertex handed to AddTerrainMesh or AddZMesh) share a position, so
    // each source is looked up once; a list changed from outside is looked up entry by entry.
    std::vector<std::uint32_t>& merged = scratch.merged;
    merged.assign(sources_, kNoSource);
    const auto walk = [&](const std::vector<Vector3>& triangles, const std::vector<Color32>* source,
                          const std::vector<std::uint32_t>& origins) {
        const bool sourced = origins.size() == triangles.size();
        std::vector<std::uint32_t> indices;
        indices.reserve(triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const std::uint32_t origin = sourced ? origins[i] : kNoSource;
            if (origin != kNoSource && merged[origin] != kNoSource) {
                indices.push_back(merged[origin]);
                continue;
            }
            bool added = false;
            const std::uint32_t index = lookup.Find(triangles[i], added);
            if (origin != kNoSource) merged[origin] = index;
            if (added) {
                vertices.push_back(triangles[i]);
                if (source != nullptr) colors.push_back(i < source->size() ? (*source)[i] : Color32{0, 0, 0, 0});
            }
            indices.push_back(index);
        }
        return indices;
    };
    std::vector<std::uint32_t> mainIndices = walk(mainMeshTriangles, &mainMeshColor, mainSource_);
    std::vector<std::uint32_t> depthIndices = walk(zMeshTriangles, nullptr, zSource_);
    colors.resize(vertices.size(), Color32{0, 0, 0, 0});

    RuntimeGeneratedMesh::ClearMesh(mesh);
    mesh.SetSubMeshCount(2);
    mesh.SetPositions(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(1, std::move(depthIndices));
    mesh.SetIndices(0, std::move(mainIndices));
}

}  // namespace tamrows::client
