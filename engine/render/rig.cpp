/*
 * Reads a skeleton from JSON, checks it, and answers questions about it for skinned meshes.
 * FromJson turns each record into a bone with a composed bind pose and returns the rig only after
 * Check has passed. CheckMesh, InverseBindPoses and IndexOf all rely on a bone's position in the
 * list as its identity, so reordering the bones breaks the parents and mesh weights that refer to
 * them.
 */
#include "engine/render/rig.h"

#include <boost/describe/class.hpp>
#include <cmath>

#include "engine/content/json_record.h"
#include "engine/render/render_error.h"

namespace engine::render {

namespace {

// The file form of a bone and of a rig.
struct BoneRecord {
    std::string name;
    int parent = -1;
    math::Vector3 position{};
    math::Quaternion rotation{};
    math::Vector3 scale{1, 1, 1};
};
BOOST_DESCRIBE_STRUCT(BoneRecord, (), (name, parent, position, rotation, scale))

// `type` is the asset kind a packed JSON asset names itself by.
struct RigRecord {
    std::string type;
    std::string name;
    std::vector<BoneRecord> bones;
};
BOOST_DESCRIBE_STRUCT(RigRecord, (), (type, name, bones))

[[noreturn]] void Refuse(std::string_view asset, const std::string& why) {
    throw RenderError("Rig '" + std::string(asset) + "': " + why);
}

// Whether the affine matrix can be inverted: finite entries and a linear part of some volume.
bool Invertible(const math::Matrix4x4& m) {
    for (const float v : m.values) {
        if (!std::isfinite(v)) return false;
    }
    // The determinant of the upper 3 x 3 part, worked in double to limit rounding. A scale of (1,
    // 0, 1) gives 0 and is refused; a scale of 0.001 on each axis gives about 1e-9 and passes the
    // 1e-12 limit.
    const double det = double(m(0, 0)) * (double(m(1, 1)) * m(2, 2) - double(m(1, 2)) * m(2, 1)) -
                       double(m(0, 1)) * (double(m(1, 0)) * m(2, 2) - double(m(1, 2)) * m(2, 0)) +
                       double(m(0, 2)) * (double(m(1, 0)) * m(2, 1) - double(m(1, 1)) * m(2, 0));
    return std::isfinite(det) && std::abs(det) > 1e-12;
}

}  // namespace

Rig Rig::FromJson(std::string_view bytes, std::string_view file) {
    const auto record = content::FromJson<RigRecord>(bytes, file);
    if (record.bones.size() > static_cast<std::size_t>(kMaxBones))
        Refuse(file, std::to_string(record.bones.size()) + " bones, more than " + std::to_string(kMaxBones));
    Rig rig;
    rig.name = record.name;
    rig.bones.reserve(record.bones.size());
    for (const BoneRecord& bone : record.bones) {
        // A quaternion of no length turns nothing; any other is taken as the turn it stands for.
        math::Quaternion turn = bone.rotation;
        const float length = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w);
        // For example, (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8). Without this step
        // the length would distort the composed matrix.
        if (std::isfinite(length) && length > 0) turn = {turn.x / length, turn.y / length, turn.z / length, turn.w / length};
        // The parent's pose is not multiplied in: position, rotation and scale are already in the
        // mesh's space.
        rig.bones.push_back({bone.name, bone.parent, math::Matrix4x4::Compose(bone.position, turn, bone.scale)});
    }
    rig.Check(file);
    return rig;
}

void Rig::Check(std::string_view asset) const {
    const int count = static_cast<int>(bones.size());
    for (int i = 0; i < count; ++i) {
        const RigBone& bone = bones[static_cast<std::size_t>(i)];
        // -1 marks a root, and a parent may come after its child in the list. This pass has to
        // finish before the walk below, which uses parents as indices unchecked.
        if (bone.parent < -1 || bone.parent >= count || bone.parent == i)
            Refuse(asset, "bone '" + bone.name + "' names parent " + std::to_string(bone.parent) + " of " +
                              std::to_string(count) + " bones");
        if (!Invertible(bone.bindPose)) Refuse(asset, "bone '" + bone.name + "' has a bind pose that cannot be inverted");
    }
    // Walking up from each bone reaches a root within `count` steps unless the parents loop.
    for (int i = 0; i < count; ++i) {
        int at = i;
        for (int steps = 0; at != -1; ++steps) {
            // A chain without a loop visits at most `count` bones and so ends before this
            // triggers. Two bones naming each other as parent would go round forever; here they
            // are refused at step 3.
            if (steps > count)
                Refuse(asset, "bone '" + bones[static_cast<std::size_t>(i)].name + "' is its own ancestor (the parents form a cycle)");
            at = bones[static_cast<std::size_t>(at)].parent;
        }
    }
}

void Rig::CheckMesh(const Mesh& mesh, std::string_view asset) const {
    const std::vector<BoneWeight>& weights = mesh.BoneWeights();
    for (std::size_t v = 0; v < weights.size(); ++v) {
        for (int k = 0; k < 4; ++k) {
            const int bone = weights[v].bone[k];
            // An influence of weight 0 moves nothing, so its bone index may hold any value.
            if (weights[v].weight[k] != 0 && (bone < 0 || bone >= static_cast<int>(bones.size())))
                throw RenderError("Mesh '" + std::string(asset) + "': vertex " + std::to_string(v) + " names bone " +
                                  std::to_string(bone) + " of the " + std::to_string(bones.size()) + " bones of rig '" +
                                  name + "'");
        }
    }
}

std::vector<math::Matrix4x4> Rig::InverseBindPoses() const {
    std::vector<math::Matrix4x4> inverses;
    inverses.reserve(bones.size());
    // Inverting relies on what Check establishes, so a rig filled in by hand should pass Check
    // first.
    for (const RigBone& bone : bones) inverses.push_back(bone.bindPose.Inverse());
    return inverses;
}

int Rig::IndexOf(std::string_view bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Check does not refuse duplicate names; the lowest index wins.
        if (bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine::render
