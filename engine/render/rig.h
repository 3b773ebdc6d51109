#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/mesh.h"

namespace engine::render {

// One bone of a rig: its name (what a skinned display looks for under its root bone), its
// parent's index in the rig (-1 for a root) and its bind pose: the bone's matrix in the mesh's
// space when the mesh was bound to it.
struct RigBone {
    std::string name;
    int parent = -1;
    math::Matrix4x4 bindPose = math::Matrix4x4::Identity();
};

// A skeleton a skinned mesh is bound to: its bones in order. A mesh bound to it carries the bind
// poses' inverses (InverseBindPoses) as its own bind poses, bone i of its weights naming bone i
// of the rig. Read from content files as the asset kind "render.rig".
class Rig {
public:
    static constexpr int kMaxBones = 1024;

    std::string name;
    std::vector<RigBone> bones;

    // Reads the rig file form:
    //   {"name": "cylinder", "bones": [{"name": "Lower", "parent": -1,
    //     "position": {"x", "y", "z"}, "rotation": {"x", "y", "z", "w"}, "scale": {"x", "y", "z"}}]}
    // each bind pose being position x rotation x scale. Throws RenderError naming `file` and the bone
    // for a parent outside the rig or parents that form a cycle, a bind pose that cannot be inverted
    // and more than kMaxBones bones; content::ContentError for a file that is not content JSON.
    static Rig FromJson(std::string_view bytes, std::string_view file);

    // Checks the rig's own consistency (as FromJson does), naming `asset`; throws RenderError.
    void Check(std::string_view asset) const;
    // Checks that every bone weight of `mesh` names a bone of the rig; throws RenderError naming
    // `asset`, the vertex and the bone otherwise.
    void CheckMesh(const Mesh& mesh, std::string_view asset) const;
    // The bind poses' inverses, in bone order: what a mesh bound to the rig keeps as its bind poses.
    std::vector<math::Matrix4x4> InverseBindPoses() const;
    // The index of the bone named `bone`, or -1.
    int IndexOf(std::string_view bone) const;
};

}  // namespace engine::render
