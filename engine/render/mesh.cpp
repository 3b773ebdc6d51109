/*
 * Holds a mesh's editable data and its one-way switch to a copy that only drawing reads. The
 * setters make their checks before they write, so a refused call leaves the mesh as it was.
 * Positions have to come first: normals, colours, uvs, bone weights, blend shapes and indices are
 * checked against positions_.size(). Upload(true) clears readable_ and moves what drawing needs
 * into kept_; after that RequireReadable turns edits and vertex reads away, while DrawingIndices
 * switches to kept_.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine::render {

namespace {

int Corners(Topology topology) { return topology == Topology::Quads ? 4 : 3; }

}  // namespace

void Mesh::RequireReadable(const char* what) const {
    if (!readable_) throw RenderError("Mesh '" + name + "' is not readable: " + what + " refused");
}

// A count of 0 passes for any mesh, which is how a caller removes an optional channel. For 4
// positions, 0 or 4 entries are accepted and 3 are refused.
void Mesh::RequireVertexCount(std::size_t count, const char* what) const {
    if (count != 0 && count != positions_.size()) {
        throw RenderError("Mesh '" + name + "': " + std::to_string(count) + " " + what + " for " +
                          std::to_string(positions_.size()) + " vertices");
    }
}

// Makes no readable check, so TopologyOf and IndexCount still answer after the indices have been
// handed over.
const Mesh::SubMesh& Mesh::SubMeshAt(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw RenderError("Mesh '" + name + "': submesh " + std::to_string(subMesh) + " of " +
                          std::to_string(SubMeshCount()));
    }
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetPositions(std::vector<math::Vector3> positions) {
    RequireReadable("setting its positions");
    // The old indices are tested against the new count before anything changes. With an index 5 in
    // use, 6 positions pass and 5 are refused, so to shrink a mesh below its indices, replace
    // those indices first.
    for (const SubMesh& sub : subMeshes_) {
        for (const std::uint32_t index : sub.indices) {
            if (index >= positions.size()) {
                throw RenderError("Mesh '" + name + "': index " + std::to_string(index) + " is past the " +
                                  std::to_string(positions.size()) + " new vertices");
            }
        }
    }
    positions_ = std::move(positions);
    // Kept apart from positions_ because Upload(true) empties that vector while VertexCount must
    // go on answering.
    vertexCount_ = positions_.size();
    // Attributes of another count no longer belong to these vertices.
    if (normals_.size() != vertexCount_) normals_.clear();
    if (colors_.size() != vertexCount_) colors_.clear();
    for (int set = 0; set < kUvSets; ++set) {
        // The component count is reset along with the data, so that an emptied set reports 0.
        if (uv_[set].size() != vertexCount_) uv_[set].clear(), uvComponents_[set] = 0;
    }
    if (boneWeights_.size() != vertexCount_) boneWeights_.clear();
    // Deltas are matched to vertices by position in the list, so a shape of another length has no
    // meaning here. With an unchanged count the shapes stay, and their deltas then apply to the
    // new positions.
    std::erase_if(blendShapes_, [&](const BlendShape& shape) { return shape.deltas.size() != vertexCount_; });
    RecomputeBounds();
}

void Mesh::SetNormals(std::vector<math::Vector3> normals) {
    RequireReadable("setting its normals");
    RequireVertexCount(normals.size(), "normals");
    normals_ = std::move(normals);
}

void Mesh::SetColors(std::vector<math::Color32> colors) {
    RequireReadable("setting its colours");
    RequireVertexCount(colors.size(), "colours");
    colors_ = std::move(colors);
}

void Mesh::SetUv(int set, std::vector<math::Vector4> uv, int components) {
    RequireReadable("setting its texture coordinates");
    if (set < 0 || set >= kUvSets) throw RenderError("Mesh '" + name + "': no uv set " + std::to_string(set));
    if (components < 2 || components > 4) {
        throw RenderError("Mesh '" + name + "': uv sets take 2 to 4 components, not " + std::to_string(components));
    }
    RequireVertexCount(uv.size(), "texture coordinates");
    // Has to be worked out before the move on the next line, which may leave uv empty. An empty
    // set records 0 whatever component count was passed.
    uvComponents_[set] = uv.empty() ? 0 : components;
    uv_[set] = std::move(uv);
}

void Mesh::SetUv(int set, std::span<const math::Vector2> uv) {
    std::vector<math::Vector4> wide;
    wide.reserve(uv.size());
    // Storage is four wide for all sets; the two padding zeros are not counted, as the call below
    // passes 2 components.
    for (const math::Vector2 v : uv) wide.push_back({v.x, v.y, 0, 0});
    SetUv(set, std::move(wide), 2);
}

void Mesh::SetUv(int set, std::span<const math::Vector3> uv) {
    std::vector<math::Vector4> wide;
    wide.reserve(uv.size());
    for (const math::Vector3 v : uv) wide.push_back({v.x, v.y, v.z, 0});
    SetUv(set, std::move(wide), 3);
}

// Bone indices are not compared with the bind poses here, so the two may be set in either order.
void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    RequireReadable("setting its bone weights");
    RequireVertexCount(weights.size(), "bone weights");
    boneWeights_ = std::move(weights);
}

const std::vector<BoneWeight>& Mesh::BoneWeights() const {
    RequireReadable("reading its bone weights");
    return boneWeights_;
}

void Mesh::SetBindPoses(std::vector<math::Matrix4x4> bindPoses) {
    RequireReadable("setting its bind poses");
    bindPoses_ = std::move(bindPoses);
}

const std::vector<math::Matrix4x4>& Mesh::BindPoses() const {
    RequireReadable("reading its bind poses");
    return bindPoses_;
}

void Mesh::AddBlendShape(std::string shapeName, std::vector<math::Vector3> deltas) {
    RequireReadable("adding a blend shape");
    // Stricter than the other channels: an empty list is accepted only when the mesh has no
    // vertices, since a shape without deltas would not line up with them.
    if (deltas.size() != positions_.size()) {
        throw RenderError("Mesh '" + name + "': blend shape '" + shapeName + "' has " + std::to_string(deltas.size()) +
                          " deltas for " + std::to_string(positions_.size()) + " vertices");
    }
    blendShapes_.push_back({std::move(shapeName), std::move(deltas)});
}

const std::string& Mesh::BlendShapeName(int index) const {
    RequireReadable("reading its blend shapes");
    if (index < 0 || index >= BlendShapeCount()) {
        throw RenderError("Mesh '" + name + "': blend shape " + std::to_string(index) + " of " +
                          std::to_string(BlendShapeCount()));
    }
    return blendShapes_[static_cast<std::size_t>(index)].name;
}

const std::vector<math::Vector3>& Mesh::BlendShapeDeltas(int index) const {
    // Called only for its readable and range checks; the name it returns is dropped.
    BlendShapeName(index);
    return blendShapes_[static_cast<std::size_t>(index)].deltas;
}

void Mesh::RemoveBlendShapes() {
    RequireReadable("removing its blend shapes");
    blendShapes_.clear();
}

// The member vectors are copied in full, kept_ among them, so a copy of a non-readable mesh can
// still be drawn but is just as closed to edits. Only the upload count starts again from 0.
Mesh Mesh::Copy() const {
    Mesh copy(*this);
    copy.uploaded_ = 0;
    return copy;
}

void Mesh::SetSubMeshCount(int count) {
    RequireReadable("changing its submeshes");
    if (count < 1) throw RenderError("Mesh '" + name + "': a mesh has at least one submesh, not " + std::to_string(count));
    // Growing adds empty triangle submeshes; shrinking drops the last ones together with their
    // indices.
    subMeshes_.resize(static_cast<std::size_t>(count));
}

void Mesh::SetIndices(int subMesh, std::vector<std::uint32_t> indices, Topology topology) {
    RequireReadable("setting its indices");
    SubMeshAt(subMesh);
    // Whole faces only: 8 indices make two quads (8 % 4 = 0) but are refused as triangles (8 % 3 =
    // 2).
    if (indices.size() % static_cast<std::size_t>(Corners(topology)) != 0) {
        throw RenderError("Mesh '" + name + "': " + std::to_string(indices.size()) + " indices do not make whole " +
                          (topology == Topology::Quads ? "quads" : "triangles"));
    }
    for (const std::uint32_t index : indices) {
        if (index >= positions_.size()) {
            throw RenderError("Mesh '" + name + "': index " + std::to_string(index) + " is past the " +
                              std::to_string(positions_.size()) + " vertices");
        }
    }
    // SubMeshAt gives a const reference, so the submesh is looked up again for writing once its
    // range check has passed.
    SubMesh& sub = subMeshes_[static_cast<std::size_t>(subMesh)];
    sub.topology = topology;
    // Taken before the indices are moved away. IndexCount reads this number, which outlives the
    // indices themselves after Upload(true).
    sub.count = indices.size();
    sub.indices = std::move(indices);
}

Topology Mesh::TopologyOf(int subMesh) const { return SubMeshAt(subMesh).topology; }

std::size_t Mesh::IndexCount(int subMesh) const { return SubMeshAt(subMesh).count; }

const std::vector<math::Vector3>& Mesh::Positions() const {
    RequireReadable("reading its positions");
    return positions_;
}

const std::vector<math::Vector3>& Mesh::Normals() const {
    RequireReadable("reading its normals");
    return normals_;
}

const std::vector<math::Color32>& Mesh::Colors() const {
    RequireReadable("reading its colours");
    return colors_;
}

const std::vector<math::Vector4>& Mesh::Uv(int set) const {
    RequireReadable("reading its texture coordinates");
    if (set < 0 || set >= kUvSets) throw RenderError("Mesh '" + name + "': no uv set " + std::to_string(set));
    return uv_[set];
}

// Unlike Uv, a set out of range gives 0 instead of throwing.
int Mesh::UvComponents(int set) const { return set < 0 || set >= kUvSets ? 0 : uvComponents_[set]; }

const std::vector<std::uint32_t>& Mesh::Indices(int subMesh) const {
    RequireReadable("reading its indices");
    return SubMeshAt(subMesh).indices;
}

void Mesh::RecomputeBounds() {
    RequireReadable("computing its bounds");
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first position, not from zero, keeps the origin out of the box. Positions
    // (2, 1, 0) and (5, -1, 3) give lo (2, -1, 0) and hi (5, 1, 3).
    math::Vector3 lo = positions_.front(), hi = positions_.front();
    for (const math::Vector3& p : positions_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = math::Box::FromMinMax(lo, hi);
}

// With makeNonReadable false only the count goes up, and drawing goes on reading the live vectors.
// With true there is no way back: a second call throws, which also keeps the emptied vectors from
// overwriting kept_.
void Mesh::Upload(bool makeNonReadable) {
    RequireReadable("uploading it again");
    ++uploaded_;
    if (!makeNonReadable) return;
    readable_ = false;
    kept_.positions = std::move(positions_);
    kept_.normals = std::move(normals_);
    kept_.colors = std::move(colors_);
    kept_.uv0 = std::move(uv_[0]);
    kept_.indices.clear();
    // One list per submesh in the same order, so a submesh number finds the same indices in kept_.
    // The SubMesh entries stay behind with their topology and count.
    for (SubMesh& sub : subMeshes_) kept_.indices.push_back(std::move(sub.indices));
    // Swapping with a temporary releases the storage, where clear() would keep the capacity. Uv
    // sets 1 to 3, bone weights, bind poses and blend shapes were not moved into kept_, so their
    // contents end here.
    std::vector<math::Vector3>().swap(positions_);
    std::vector<math::Vector3>().swap(normals_);
    std::vector<math::Color32>().swap(colors_);
    for (auto& uv : uv_) std::vector<math::Vector4>().swap(uv);
    std::vector<BoneWeight>().swap(boneWeights_);
    std::vector<math::Matrix4x4>().swap(bindPoses_);
    std::vector<BlendShape>().swap(blendShapes_);
    for (SubMesh& sub : subMeshes_) std::vector<std::uint32_t>().swap(sub.indices);
}

const std::vector<std::uint32_t>& Mesh::DrawingIndices(int subMesh) const {
    // Static so that the reference returned for a missing submesh stays valid after the call.
    static const std::vector<std::uint32_t> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kNone;
    if (readable_) return subMeshes_[static_cast<std::size_t>(subMesh)].indices;
    return static_cast<std::size_t>(subMesh) < kept_.indices.size() ? kept_.indices[static_cast<std::size_t>(subMesh)] : kNone;
}

}  // namespace engine::render
