#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/render_error.h"

namespace engine::render {

// How a submesh's indices join vertices: three to a triangle, or four to a four-cornered face.
enum class Topology { Triangles, Quads };

// Up to four bone influences of one vertex: indices into its mesh's bind poses and their weights
// (unused slots weigh 0).
struct BoneWeight {
    int bone[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh;

// One piece of Mesh::Combine: submesh `subMesh` of `mesh`, placed by `matrix` when matrices are used.
struct CombineEntry {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    math::Matrix4x4 matrix = math::Matrix4x4::Identity();
};

// A mesh: vertex positions with optional normals, colours and up to four texture coordinate sets
// (uv0 to uv3, each of 2 to 4 components), and submeshes of triangles or quads indexing them. The
// bounds are the positions' box as of the last RecomputeBounds (or SetPositions). Until Upload makes
// it non-readable the processor's copy can be read and changed; after that the drawing side keeps
// the uploaded vertices and a read or change throws RenderError. Main thread.
class Mesh {
public:
    static constexpr int kUvSets = 4;

    explicit Mesh(std::string name = "mesh") : name(std::move(name)) {}

    // The most vertices a mesh file may hold.
    static constexpr std::size_t kMaxFileVertices = 1'000'000;
    // Reads the mesh file form (the asset kind "render.mesh"), one submesh of triangles:
    //   {"name", "positions": [x, y, z, ...], "normals": [...] (none, or one per vertex),
    //    "triangles": [vertex indices, three a triangle], "bones": [four indices a vertex],
    //    "weights": [four a vertex] (both none, or both for every vertex),
    //    "bindPoses": [[16 row-major numbers], ...] (none: a rig's)}
    // uploaded and still readable. Throws RenderError naming `file` and the vertex, triangle or
    // bind pose for counts that do not match, an index past the vertices (or past the bind poses,
    // when it has its own), a weight that is negative or not finite, a number that is not finite or
    // of the wrong kind, and more than kMaxFileVertices vertices; content::ContentError for a file
    // that is not content JSON.
    static Mesh FromJson(std::string_view bytes, std::string_view file);

    std::string name;

    // Replaces the positions (and computes the bounds). Throws RenderError when not readable or when
    // a submesh indexes past the new count.
    void SetPositions(std::vector<math::Vector3> positions);
    // Normals and colours: empty, or one per position. Throw RenderError when not readable or the
    // count differs from the positions'.
    void SetNormals(std::vector<math::Vector3> normals);
    void SetColors(std::vector<math::Color32> colors);
    // Texture coordinate set `set` (0 to 3) of `components` (2 to 4) components per vertex (the
    // unused components of each Vector4 are 0). Throws RenderError for a bad set or component count,
    // a count other than the positions', or when not readable.
    void SetUv(int set, std::vector<math::Vector4> uv, int components);
    void SetUv(int set, std::span<const math::Vector2> uv);
    void SetUv(int set, std::span<const math::Vector3> uv);
    // The number of submeshes (at least one; new ones are empty triangle lists). Throws RenderError
    // below 1 or when not readable.
    void SetSubMeshCount(int count);
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Replaces the indices of `subMesh`. Throws RenderError when not readable, `subMesh` is out of
    // range, the count is not a multiple of the topology's corners, or an index is past the vertices.
    void SetIndices(int subMesh, std::vector<std::uint32_t> indices, Topology topology = Topology::Triangles);
    Topology TopologyOf(int subMesh) const;
    // The number of indices of `subMesh` (readable or not).
    std::size_t IndexCount(int subMesh) const;
    std::size_t VertexCount() const { return vertexCount_; }

    // Skinning: one BoneWeight per vertex (or none) and the bind poses (each bone's world-to-bone
    // matrix in the bind pose) the weights index. SetBoneWeights throws RenderError when not
    // readable or the count differs from the positions'; both reads throw when not readable.
    void SetBoneWeights(std::vector<BoneWeight> weights);
    const std::vector<BoneWeight>& BoneWeights() const;
    void SetBindPoses(std::vector<math::Matrix4x4> bindPoses);
    const std::vector<math::Matrix4x4>& BindPoses() const;

    // Blend shapes, one frame each (frame 0): a name and one position delta per vertex. A change of
    // the vertex count drops them. AddBlendShape throws RenderError naming the mesh when not
    // readable or when the deltas are not one per vertex; BlendShapeDeltas and BlendShapeName throw
    // for an index out of range or when not readable.
    void AddBlendShape(std::string shapeName, std::vector<math::Vector3> deltas);
    int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::string& BlendShapeName(int index) const;
    const std::vector<math::Vector3>& BlendShapeDeltas(int index) const;
    void RemoveBlendShapes();

    // An independent copy (named like this one, readable as this one is, not yet uploaded).
    Mesh Copy() const;
    // Replaces this mesh's vertices and submeshes with `entries`: with mergeSubmeshes one submesh of
    // them all, else submesh i from entry i, in order; each entry's indices are offset by the
    // vertices before it and its bone indices by the bind poses before it; a channel some entry
    // has and another lacks is zero-filled for the one that lacks it (uv sets take the most
    // components any entry gives them). With useMatrices positions go through each entry's matrix,
    // normals through its inverse transpose, and bind poses are corrected by its inverse, so skinning
    // still lands the vertices where they were; without, nothing moves. Blend shapes are not kept.
    // Bounds are recomputed. Throws RenderError naming this mesh when not readable, and naming the
    // entry's mesh when it is missing, not readable, lacks the submesh, or when merging mixes
    // triangles and quads; RenderError when the vertices together pass 2^32 indices. Entries may
    // name this mesh itself.
    void Combine(std::span<const CombineEntry> entries, bool mergeSubmeshes = true, bool useMatrices = true);
    // Reorders each submesh's faces for the vertex cache and the vertices by first use, keeping
    // the same faces (each with its corners in their order) and every vertex channel. Throws
    // RenderError when not readable.
    void Optimize();

    // Reads of the processor's copy; each throws RenderError when the mesh is not readable.
    const std::vector<math::Vector3>& Positions() const;
    const std::vector<math::Vector3>& Normals() const;
    const std::vector<math::Color32>& Colors() const;
    const std::vector<math::Vector4>& Uv(int set) const;
    // The component count of uv set `set` (0 when the set is empty).
    int UvComponents(int set) const;
    const std::vector<std::uint32_t>& Indices(int subMesh) const;

    // The box of the positions (local space).
    const math::Box& Bounds() const { return bounds_; }
    // Sets the bounds from the positions. Throws RenderError when not readable.
    void RecomputeBounds();
    // Hands the vertices to the drawing side; with makeNonReadable the processor's copy is freed.
    // Throws RenderError when the mesh is already not readable.
    void Upload(bool makeNonReadable = false);
    bool readable() const { return readable_; }
    // How many times it was uploaded.
    std::uint64_t UploadedVersion() const { return uploaded_; }
    // The vertices and indices as the drawing side has them: the processor's copy while readable,
    // else those of the last upload (kept for the graphics device once the processor's copy is freed).
    const std::vector<math::Vector3>& DrawingPositions() const { return readable_ ? positions_ : kept_.positions; }
    const std::vector<math::Vector3>& DrawingNormals() const { return readable_ ? normals_ : kept_.normals; }
    const std::vector<math::Color32>& DrawingColors() const { return readable_ ? colors_ : kept_.colors; }
    const std::vector<math::Vector4>& DrawingUv0() const { return readable_ ? uv_[0] : kept_.uv0; }
    // The indices of `subMesh` as the drawing side has them (empty for one it does not have).
    const std::vector<std::uint32_t>& DrawingIndices(int subMesh) const;

private:
    struct SubMesh {
        Topology topology = Topology::Triangles;
        std::vector<std::uint32_t> indices;
        std::size_t count = 0;
    };
    void RequireReadable(const char* what) const;
    const SubMesh& SubMeshAt(int subMesh) const;
    void RequireVertexCount(std::size_t count, const char* what) const;

    std::vector<math::Vector3> positions_;
    std::vector<math::Vector3> normals_;
    std::vector<math::Color32> colors_;
    std::vector<math::Vector4> uv_[kUvSets];
    int uvComponents_[kUvSets] = {0, 0, 0, 0};
    std::vector<BoneWeight> boneWeights_;
    std::vector<math::Matrix4x4> bindPoses_;
    struct BlendShape {
        std::string name;
        std::vector<math::Vector3> deltas;
    };
    std::vector<BlendShape> blendShapes_;
    std::vector<SubMesh> subMeshes_ = std::vector<SubMesh>(1);
    std::size_t vertexCount_ = 0;
    math::Box bounds_{};
    bool readable_ = true;
    std::uint64_t uploaded_ = 0;
    // What the last upload handed over, once the processor's copy is freed.
    struct Kept {
        std::vector<math::Vector3> positions, normals;
        std::vector<math::Color32> colors;
        std::vector<math::Vector4> uv0;
        std::vector<std::vector<std::uint32_t>> indices;
    } kept_;
};

}  // namespace engine::render
