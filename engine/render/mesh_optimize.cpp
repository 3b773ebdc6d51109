#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::render {

namespace {

constexpr int kCacheSize = 32;

int Corners(Topology topology) { return topology == Topology::Quads ? 4 : 3; }

// How much a vertex draws its faces forward: recently used vertices (the last face's three the
// same) and vertices with few faces left score high, so faces are emitted close together and
// lonely ones are not left behind.
float VertexScore(int cachePosition, int remaining) {
    if (remaining == 0) return -1;
    float score = 0;
    if (cachePosition >= 0) {
        if (cachePosition < 3) {
            score = 0.75f;
        } else {
            const float scaled = 1.0f - static_cast<float>(cachePosition - 3) / static_cast<float>(kCacheSize - 3);
            score = std::pow(scaled, 1.5f);
        }
    }
    return score + 2.0f / std::sqrt(static_cast<float>(remaining));
}

// The faces of one submesh (`corners` indices each) in an order that reuses a small vertex cache.
std::vector<std::uint32_t> CacheOrder(const std::vector<std::uint32_t>& indices, int corners, std::size_t vertexCount) {
    const std::size_t faces = indices.size() / static_cast<std::size_t>(corners);
    if (faces < 2) return indices;
    // Each vertex's faces, as offsets into one array.
    std::vector<std::uint32_t> start(vertexCount + 1, 0), remaining(vertexCount, 0);
    for (const std::uint32_t v : indices) ++start[v + 1];
    for (std::size_t v = 0; v < vertexCount; ++v) start[v + 1] += start[v];
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1), vertexFaces(indices.size());
    for (std::size_t f = 0; f < faces; ++f) {
        for (int c = 0; c < corners; ++c) vertexFaces[fill[indices[f * corners + c]]++] = static_cast<std::uint32_t>(f);
    }
    for (std::size_t v = 0; v < vertexCount; ++v) remaining[v] = start[v + 1] - start[v];
    std::vector<int> position(vertexCount, -1);
    std::vector<float> vertexScore(vertexCount), faceScore(faces, 0);
    std::vector<bool> emitted(faces, false);
    for (std::size_t v = 0; v < vertexCount; ++v) vertexScore[v] = VertexScore(-1, static_cast<int>(remaining[v]));
    for (std::size_t f = 0; f < faces; ++f) {
        for (int c = 0; c < corners; ++c) faceScore[f] += vertexScore[indices[f * corners + c]];
    }

    std::vector<std::uint32_t> order;
    order.reserve(indices.size());
    std::vector<std::uint32_t> cache, next;
    cache.reserve(kCacheSize + 4);
    std::size_t scan = 0;
    std::size_t best = 0;
    for (std::size_t f = 1; f < faces; ++f) {
        if (faceScore[f] > faceScore[best]) best = f;
    }
    for (std::size_t done = 0; done < faces; ++done) {
        emitted[best] = true;
        next.clear();
        for (int c = 0; c < corners; ++c) {
            const std::uint32_t v = indices[best * corners + c];
            order.push_back(v);
            --remaining[v];
            // Its emitted face leaves its list: move it past the live ones.
            for (std::uint32_t i = start[v]; i < start[v] + remaining[v] + 1; ++i) {
                if (vertexFaces[i] == best) {
                    std::swap(vertexFaces[i], vertexFaces[start[v] + remaining[v]]);
                    break;
                }
            }
            if (std::find(next.begin(), next.end(), v) == next.end()) next.push_back(v);
        }
        for (const std::uint32_t v : cache) {
            if (std::find(next.begin(), next.end(), v) == next.end()) next.push_back(v);
        }
        // Vertices pushed out of the cache lose their place.
        for (std::size_t i = kCacheSize; i < next.size(); ++i) {
            position[next[i]] = -1;
            vertexScore[next[i]] = VertexScore(-1, static_cast<int>(remaining[next[i]]));
        }
        if (next.size() > kCacheSize) next.resize(kCacheSize);
        cache.swap(next);
        for (std::size_t i = 0; i < cache.size(); ++i) position[cache[i]] = static_cast<int>(i);
        // Rescore the cached vertices' live faces and pick the best of them.
        for (const std::uint32_t v : cache) vertexScore[v] = VertexScore(position[v], static_cast<int>(remaining[v]));
        float bestScore = -1;
        bool found = false;
        for (const std::uint32_t v : cache) {
            for (std::uint32_t i = start[v]; i < start[v] + remaining[v]; ++i) {
                const std::uint32_t f = vertexFaces[i];
                float score = 0;
                for (int c = 0; c < corners; ++c) score += vertexScore[indices[f * corners + c]];
                faceScore[f] = score;
                if (!found || score > bestScore) bestScore = score, best = f, found = true;
            }
        }
        if (!found) {
            // Nothing live touches the cache: carry on with the next face not yet emitted.
            while (scan < faces && emitted[scan]) ++scan;
            if (scan == faces) break;
            best = scan;
        }
    }
    return order;
}

template <class T>
void Reorder(std::vector<T>& values, const std::vector<std::uint32_t>& oldOf) {
    if (values.empty()) return;
    std::vector<T> reordered;
    reordered.reserve(values.size());
    for (const std::uint32_t old : oldOf) reordered.push_back(values[old]);
    values = std::move(reordered);
}

}  // namespace

void Mesh::Optimize() {
    RequireReadable("optimising it");
    for (SubMesh& sub : subMeshes_) sub.indices = CacheOrder(sub.indices, Corners(sub.topology), vertexCount_);
    // Vertices by first use, then the unused ones in their order.
    constexpr std::uint32_t kUnset = 0xFFFFFFFFu;
    std::vector<std::uint32_t> newOf(vertexCount_, kUnset), oldOf;
    oldOf.reserve(vertexCount_);
    for (const SubMesh& sub : subMeshes_) {
        for (const std::uint32_t v : sub.indices) {
            if (newOf[v] == kUnset) newOf[v] = static_cast<std::uint32_t>(oldOf.size()), oldOf.push_back(v);
        }
    }
    for (std::size_t v = 0; v < vertexCount_; ++v) {
        if (newOf[v] == kUnset) newOf[v] = static_cast<std::uint32_t>(oldOf.size()), oldOf.push_back(static_cast<std::uint32_t>(v));
    }
    for (SubMesh& sub : subMeshes_) {
        for (std::uint32_t& v : sub.indices) v = newOf[v];
    }
    Reorder(positions_, oldOf);
    Reorder(normals_, oldOf);
    Reorder(colors_, oldOf);
    for (auto& uv : uv_) Reorder(uv, oldOf);
    Reorder(boneWeights_, oldOf);
    for (BlendShape& shape : blendShapes_) Reorder(shape.deltas, oldOf);
}

}  // namespace engine::render
