#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/render_error.h"

namespace engine::render {

// How a submesh's indices join vertices: three to a triangle, or four to a four-cornered face.
enum class Topology { Triangles, Quads };

// A mesh: vertex positions with optional normals, colours and up to four texture coordinate sets
// (uv0 to uv3, each of 2 to 4 components), and submeshes of triangles or quads indexing them. The
// bounds are the positions' box as of the last RecomputeBounds (or SetPositions). Until Upload makes
// it non-readable the processor's copy can be read and changed; after that the drawing side keeps
// the uploaded vertices and a read or change throws RenderError. Main thread.
class Mesh {
public:
    static constexpr int kUvSets = 4;

    explicit Mesh(std::string name = "mesh") : name(std::move(name)) {}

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
    std::vector<SubMesh> subMeshes_ = std::vector<SubMesh>(1);
    std::size_t vertexCount_ = 0;
    math::Box bounds_{};
    bool readable_ = true;
    std::uint64_t uploaded_ = 0;
};

}  // namespace engine::render
