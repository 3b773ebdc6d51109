/*
 * Builds one mesh out of submeshes of several. A first pass over the entries refuses bad ones and
 * finds the vertex total and which channels are needed; a second appends each entry's data to
 * local vectors, shifting its vertex and bone indices. Only then are the locals moved into the
 * mesh. That order leaves the mesh untouched when an entry is refused, and lets an entry name the
 * very mesh being filled.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/render/mesh.h"

namespace engine::render {

namespace {

// The inverse transpose's action on a normal: n' = (M⁻¹)ᵀ n, normalised.
math::Vector3 MapNormal(const math::Matrix4x4& inverse, math::Vector3 n) {
    // The indices are swapped against an ordinary product, which applies the transpose;
    // translation plays no part, as no index 3 is read. Under a scale of (2, 1, 1) the normal (1,
    // 1, 0) becomes (0.5, 1, 0) before normalising. It stays perpendicular to the tangent (1, -1,
    // 0), which the scale turns into (2, -1, 0); scaling the normal directly would not.
    const math::Vector3 mapped{inverse(0, 0) * n.x + inverse(1, 0) * n.y + inverse(2, 0) * n.z,
                               inverse(0, 1) * n.x + inverse(1, 1) * n.y + inverse(2, 1) * n.z,
                               inverse(0, 2) * n.x + inverse(1, 2) * n.y + inverse(2, 2) * n.z};
    return math::Normalized(mapped);
}

}  // namespace

void Mesh::Combine(std::span<const CombineEntry> entries, bool mergeSubmeshes, bool useMatrices) {
    RequireReadable("combining meshes into it");
    std::uint64_t totalVertices = 0;
    bool anyNormals = false, anyColors = false, anyWeights = false;
    int uvComponents[kUvSets] = {0, 0, 0, 0};
    for (const CombineEntry& entry : entries) {
        if (entry.mesh == nullptr) throw RenderError("Mesh '" + name + "': a combine entry names no mesh");
        const Mesh& mesh = *entry.mesh;
        if (!mesh.readable_) throw RenderError("Mesh '" + mesh.name + "' is not readable: combining it into '" + name + "' refused");
        if (entry.subMesh < 0 || entry.subMesh >= mesh.SubMeshCount()) {
            throw RenderError("Mesh '" + mesh.name + "': submesh " + std::to_string(entry.subMesh) + " of " +
                              std::to_string(mesh.SubMeshCount()) + " cannot be combined into '" + name + "'");
        }
        // Reading the front entry is allowed here because the loop's first round has already
        // checked it for a null mesh and a bad submesh.
        if (mergeSubmeshes && mesh.TopologyOf(entry.subMesh) != entries.front().mesh->TopologyOf(entries.front().subMesh)) {
            throw RenderError("Mesh '" + mesh.name + "': merging its quads and triangles into one submesh of '" + name +
                              "' refused");
        }
        // Counts the whole mesh per entry, not just the vertices its submesh uses. Two entries for
        // two submeshes of one 100-vertex mesh give 200 vertices.
        totalVertices += mesh.positions_.size();
        anyNormals |= !mesh.normals_.empty();
        anyColors |= !mesh.colors_.empty();
        anyWeights |= !mesh.boneWeights_.empty();
        // Sets of 2 and 3 components combine to 3; a result of 0 means no entry has the set.
        for (int set = 0; set < kUvSets; ++set) uvComponents[set] = std::max(uvComponents[set], mesh.uvComponents_[set]);
    }
    // An index names a vertex in 32 bits.
    if (totalVertices > std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1) {
        throw RenderError("Mesh '" + name + "': combining " + std::to_string(totalVertices) +
                          " vertices passes the 2^32 a 32-bit index can name");
    }

    std::vector<math::Vector3> positions, normals;
    std::vector<math::Color32> colors;
    std::vector<math::Vector4> uv[kUvSets];
    std::vector<BoneWeight> weights;
    std::vector<math::Matrix4x4> bindPoses;
    std::vector<SubMesh> subMeshes;
    const auto reserve = static_cast<std::size_t>(totalVertices);
    positions.reserve(reserve);
    if (anyNormals) normals.reserve(reserve);
    if (anyColors) colors.reserve(reserve);
    if (anyWeights) weights.reserve(reserve);
    for (int set = 0; set < kUvSets; ++set) {
        if (uvComponents[set] != 0) uv[set].reserve(reserve);
    }
    for (const CombineEntry& entry : entries) {
        const Mesh& mesh = *entry.mesh;
        // Both bases must be read before this entry's data is appended. After a first mesh of 4
        // vertices and 2 bind poses, the second entry's index 2 becomes 6 and its bone 1 becomes
        // 3.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const int boneBase = static_cast<int>(bindPoses.size());
        const std::size_t count = mesh.positions_.size();
        // The identity case copies the data as it is, with no inverse to compute and no rounding
        // or renormalising of normals.
        const bool identity = !useMatrices || entry.matrix == math::Matrix4x4::Identity();
        const math::Matrix4x4 inverse = identity ? math::Matrix4x4::Identity() : entry.matrix.Inverse();
        if (identity) {
            positions.insert(positions.end(), mesh.positions_.begin(), mesh.positions_.end());
        } else {
            for (const math::Vector3& p : mesh.positions_) positions.push_back(entry.matrix.MapPoint(p));
        }
        if (anyNormals) {
            // A needed channel must grow by count for every entry, even one that lacks it, or
            // later entries' values would land on the wrong vertices.
            if (mesh.normals_.empty()) {
                normals.resize(normals.size() + count);
            } else if (identity) {
                normals.insert(normals.end(), mesh.normals_.begin(), mesh.normals_.end());
            } else {
                for (const math::Vector3& n : mesh.normals_) normals.push_back(MapNormal(inverse, n));
            }
        }
        if (anyColors) {
            if (mesh.colors_.empty()) colors.resize(colors.size() + count, math::Color32{0, 0, 0, 0});
            else colors.insert(colors.end(), mesh.colors_.begin(), mesh.colors_.end());
        }
        for (int set = 0; set < kUvSets; ++set) {
            if (uvComponents[set] == 0) continue;
            if (mesh.uv_[set].empty()) uv[set].resize(uv[set].size() + count);
            else uv[set].insert(uv[set].end(), mesh.uv_[set].begin(), mesh.uv_[set].end());
        }
        if (anyWeights) {
            if (mesh.boneWeights_.empty()) {
                // The added weights are all 0, so these vertices follow no bone.
                weights.resize(weights.size() + count);
            } else {
                for (BoneWeight w : mesh.boneWeights_) {
                    for (int& bone : w.bone) bone += boneBase;
                    weights.push_back(w);
                }
            }
        }
        // The inverse cancels the move already made to the vertices: (pose * inverse) * (matrix *
        // p) equals pose * p.
        for (const math::Matrix4x4& pose : mesh.bindPoses_) bindPoses.push_back(identity ? pose : pose * inverse);

        const SubMesh& source = mesh.subMeshes_[static_cast<std::size_t>(entry.subMesh)];
        // When merging, only the first entry adds a submesh and the rest append to it; otherwise
        // each entry adds its own, so entry i becomes submesh i.
        if (!mergeSubmeshes || subMeshes.empty()) subMeshes.push_back({source.topology, {}, 0});
        SubMesh& target = subMeshes.back();
        target.indices.reserve(target.indices.size() + source.indices.size());
        for (const std::uint32_t index : source.indices) target.indices.push_back(base + index);
        target.count = target.indices.size();
    }
    // No entries leaves an empty mesh, which still needs its one submesh.
    if (subMeshes.empty()) subMeshes.resize(1);

    // Assigned directly because SetPositions would test the old indices against the new count.
    // vertexCount_ therefore has to be set by hand.
    positions_ = std::move(positions);
    vertexCount_ = positions_.size();
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    for (int set = 0; set < kUvSets; ++set) {
        uv_[set] = std::move(uv[set]);
        uvComponents_[set] = uvComponents[set];
    }
    boneWeights_ = std::move(weights);
    bindPoses_ = std::move(bindPoses);
    blendShapes_.clear();
    subMeshes_ = std::move(subMeshes);
    RecomputeBounds();
}

}  // namespace engine::render
