/*
 * Deforms skinned meshes on the CPU. For each living enabled display, SkinAll calls Skin, which
 * runs a chain of steps and repeats only those whose inputs changed: Rebind for the mesh and rig,
 * Resolve for the object tree, ComputeMatrices for the poses and Deform for the vertices. Rebind
 * and ComputeMatrices set dirty_ to ask for new vertices, and Deform clears it. While binding has
 * not succeeded, skinning_ is false and the later steps do not run.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/display.h"

namespace engine::render {

namespace {

// The first object named `name` at or below `root`, depth first.
const core::SceneObject* FindBone(const core::SceneObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (const core::SceneObject* child : root.Children()) {
        if (const core::SceneObject* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

// The matrix of `object` in the space of its ancestor `top` (null: the world).
math::Matrix4x4 Below(const core::SceneObject& object, const core::SceneObject* top) {
    if (&object == top) return math::Matrix4x4::Identity();
    math::Matrix4x4 m = math::Matrix4x4::Compose(object.localPosition, object.localRotation, object.localScale);
    for (const core::SceneObject* p = object.Parent(); p != nullptr && p != top; p = p->Parent()) {
        // Each ancestor multiplies from the left: for an object under A under B the result is B *
        // A * object. If `top` is not met on the way up, the walk ends at the tree's root and the
        // matrix is the world one.
        m = math::Matrix4x4::Compose(p->localPosition, p->localRotation, p->localScale) * m;
    }
    return m;
}

// Numbers the computations of deformed vertices, so no two share one.
std::uint64_t NextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

bool SamePose(const core::SceneObject& object, const math::Vector3& position, const math::Quaternion& rotation,
              const math::Vector3& scale) {
    // The comparison is exact, so a rotation and its negated quaternion count as different
    // although they turn alike; that costs only a recomputation.
    return object.localPosition == position && object.localRotation.x == rotation.x &&
           object.localRotation.y == rotation.y && object.localRotation.z == rotation.z &&
           object.localRotation.w == rotation.w && object.localScale == scale;
}

}  // namespace

void SkinnedMeshDisplay::OnEnabled() {
    Display::OnEnabled();
    skinMember_.Join(*this);
}

void SkinnedMeshDisplay::OnDisabled() {
    Display::OnDisabled();
    skinMember_.Leave();
}

// The membership taken in OnEnabled is given up here as well as in OnDisabled, so it ends
// whichever of the two is called.
void SkinnedMeshDisplay::OnDestroying() {
    Display::OnDestroying();
    skinMember_.Leave();
}

void SkinnedMeshDisplay::SkinAll() {
    // Skinning calls nothing out, so the set stays as it is during the pass.
    for (const auto& entry : core::EnabledSet<SkinnedMeshDisplay>::Members()) {
        if (entry.item->IsAlive()) entry.item->Skin();
    }
}

void SkinnedMeshDisplay::Warn(const std::string& bone, const std::string& why) {
    // The key joins bone and reason, so each pair is logged once per display however often Rebind
    // and Resolve run, while a bone first missing and later destroyed gets both messages.
    if (!warned_.insert(bone + '\n' + why).second) return;
    core::Log::Warning("[Render] Skinned mesh '" + (sharedMesh != nullptr ? sharedMesh->name : std::string()) + "' on " +
                       Owner().Path() + ": bone '" + bone + "' " + why + "; its vertices stay in bind pose");
}

void SkinnedMeshDisplay::Rebind() {
    // What was bound is recorded before any early return, so a failed bind is not tried again on
    // every Skin call, only once the creation number, mesh or rig differs.
    boundFor_ = CreationNumber();
    boundMesh_ = sharedMesh;
    boundRig_ = rig.get();
    boundUpload_ = sharedMesh != nullptr ? sharedMesh->UploadedVersion() : 0;
    boundVertices_ = sharedMesh != nullptr ? sharedMesh->VertexCount() : 0;
    bones.clear();
    // Stays false through every early return below and becomes true only at the end, when all that
    // the later steps read is in place.
    skinning_ = false;
    dirty_ = true;
    resolved_ = false;
    if (sharedMesh == nullptr || rig == nullptr || rig->bones.empty()) return;
    if (!sharedMesh->readable()) {
        if (warned_.insert("\nunreadable").second)
            core::Log::Warning("[Render] Skinned mesh '" + sharedMesh->name + "' on " + Owner().Path() +
                               " is not readable, so it cannot be skinned; it is drawn in bind pose");
        return;
    }
    const std::vector<BoneWeight>& weights = sharedMesh->BoneWeights();
    if (weights.empty()) return;
    // This is both the number of skin matrices and the limit for the bone numbers in the weights.
    // A mesh without bind poses uses one per rig bone.
    const std::size_t poses = sharedMesh->BindPoses().empty() ? rig->bones.size() : sharedMesh->BindPoses().size();
    for (std::size_t v = 0; v < weights.size(); ++v) {
        for (int k = 0; k < 4; ++k) {
            const int bone = weights[v].bone[k];
            // Deform indexes the matrices with these numbers unchecked, so one bad number keeps
            // the whole mesh from being skinned. Slots of weight 0 are exempt because Deform does
            // not use their bone number.
            if (weights[v].weight[k] != 0 && (bone < 0 || static_cast<std::size_t>(bone) >= poses)) {
                core::Log::Error("[Render] Skinned mesh '" + sharedMesh->name + "' on " + Owner().Path() + ": vertex " +
                                 std::to_string(v) + " names bone " + std::to_string(bone) + " of " +
                                 std::to_string(poses) + " bind poses; it is drawn in bind pose");
                return;
            }
        }
    }
    const core::SceneObject& root = rootBone.Get() != nullptr ? *rootBone.Get() : Owner();
    bones.reserve(rig->bones.size());
    found_.clear();
    for (const RigBone& bone : rig->bones) {
        const core::SceneObject* found = FindBone(root, bone.name);
        if (found == nullptr) Warn(bone.name, "is not under " + root.Path());
        // A missing bone still takes a slot, so bones and found_ keep the same indices as
        // rig->bones. found_ lets Resolve tell a bone that was never there from one destroyed
        // since.
        bones.emplace_back(const_cast<core::SceneObject*>(found));
        found_.push_back(found != nullptr ? 1 : 0);
    }
    // Starts as identity, three rows of four. A mesh whose matrices come out as identity shows no
    // change in ComputeMatrices, but dirty_, set above, still gets it deformed once.
    matrices_.assign(poses, SkinMatrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}});
    deformed_.positions = sharedMesh->Positions();
    deformed_.normals = sharedMesh->Normals();
    deformed_.bounds = sharedMesh->Bounds();
    skinning_ = true;
}

// Turns the bone references into plain pointers and decides which poses to watch. Skin calls it
// again whenever the tree version changes, before those pointers are used.
void SkinnedMeshDisplay::Resolve() {
    resolvedTree_ = core::SceneObject::TreeVersion();
    resolved_ = true;
    boneObjects_.resize(bones.size());
    watched_.clear();
    // Adds one object (once) with a pose no object has, so the first look counts as a move.
    const auto watch = [this](const core::SceneObject* object) {
        for (const WatchedPose& pose : watched_) {
            if (pose.object == object) return;
        }
        watched_.push_back({object, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {}, {}});
    };
    for (std::size_t i = 0; i < bones.size(); ++i) {
        boneObjects_[i] = bones[i].Get();
        if (boneObjects_[i] == nullptr && found_[i] != 0) Warn(rig->bones[i].name, "was destroyed");
    }
    // The common ancestor: the highest place where a bone's line up the tree meets the display's.
    std::vector<const core::SceneObject*> line;
    // Runs from the display's own object at index 0 up to its root, so a larger index is a higher
    // place. With the display Hero/Body and a bone Hero/Hips, the line is Body, Hero; the bone
    // meets it at 1 and Hero becomes the common ancestor.
    for (const core::SceneObject* at = &Owner(); at != nullptr; at = at->Parent()) line.push_back(at);
    std::size_t highest = 0;
    bool shared = true;
    for (const core::SceneObject* bone : boneObjects_) {
        if (bone == nullptr) continue;
        std::size_t meet = line.size();
        for (const core::SceneObject* at = bone; at != nullptr && meet == line.size(); at = at->Parent()) {
            // A failed find gives line.size(), which doubles as "not met yet" and keeps the loop
            // climbing.
            meet = static_cast<std::size_t>(std::find(line.begin(), line.end(), at) - line.begin());
        }
        if (meet == line.size()) shared = false;
        else highest = std::max(highest, meet);
    }
    // One bone in a separate tree leaves no common ancestor; the null makes Below work in world
    // space and makes watchBelow follow every line up to its root.
    common_ = shared ? line[highest] : nullptr;
    // Only poses below the common ancestor move the bones against the display.
    const auto watchBelow = [&](const core::SceneObject* object) {
        for (; object != nullptr && object != common_; object = object->Parent()) watch(object);
    };
    watchBelow(&Owner());
    for (const core::SceneObject* bone : boneObjects_) watchBelow(bone);
}

// Looking also stores the new poses, so a second call without movement returns false, and a true
// result must be acted on at once. The loop does not stop at the first difference, or the poses
// after it would be reported as moved next time.
bool SkinnedMeshDisplay::PosesMoved() {
    bool moved = false;
    for (WatchedPose& pose : watched_) {
        const core::SceneObject& object = *pose.object;
        if (SamePose(object, pose.position, pose.rotation, pose.scale)) continue;
        pose.position = object.localPosition;
        pose.rotation = object.localRotation;
        pose.scale = object.localScale;
        moved = true;
    }
    return moved;
}

void SkinnedMeshDisplay::ComputeMatrices() {
    // Bones and display are both measured below the common ancestor, so its own movement cancels
    // out and needs no new matrices.
    const math::Matrix4x4 toDisplay = Below(Owner(), common_).Inverse();
    const std::vector<math::Matrix4x4>& meshPoses = sharedMesh->BindPoses();
    const std::size_t rigBones = rig->bones.size();
    // The bones' matrices in the display's space, each computed once.
    thread_local std::vector<math::Matrix4x4> boneMatrices;
    // The storage is reused between calls and may hold another display's values, so the loop below
    // must write every entry.
    boneMatrices.resize(rigBones);
    for (std::size_t b = 0; b < rigBones; ++b) {
        const core::SceneObject* bone = boneObjects_[b];
        if (bone == nullptr) {
            boneMatrices[b] = math::Matrix4x4::Identity();
            continue;
        }
        // A bone whose rig parent, placed before it, is its parent object builds on the parent's matrix.
        const int parent = rig->bones[b].parent;
        // The parent must come earlier in the rig, since its matrix has to be ready, and must be
        // the direct parent object: with an extra object in between, the product would leave out
        // that object's pose. The parent's matrix already includes toDisplay.
        if (parent >= 0 && static_cast<std::size_t>(parent) < b && boneObjects_[static_cast<std::size_t>(parent)] != nullptr &&
            bone->Parent() == boneObjects_[static_cast<std::size_t>(parent)]) {
            boneMatrices[b] = boneMatrices[static_cast<std::size_t>(parent)] *
                              math::Matrix4x4::Compose(bone->localPosition, bone->localRotation, bone->localScale);
        } else {
            boneMatrices[b] = toDisplay * Below(*bone, common_);
        }
    }
    for (std::size_t i = 0; i < matrices_.size(); ++i) {
        // A mesh may have more bind poses than the rig has bones: with 4 poses and 2 bones,
        // matrices 0 to 3 use bones 0, 1, 0, 1, each with its own pose. The division relies on
        // Rebind having refused an empty rig.
        const std::size_t b = i % rigBones;
        math::Matrix4x4 skin = math::Matrix4x4::Identity();
        if (boneObjects_[b] != nullptr) {
            // The rig's bind pose is inverted here, while the mesh's bind poses are used as they
            // are.
            skin = boneMatrices[b] * (meshPoses.empty() ? rig->bones[b].bindPose.Inverse() : meshPoses[i]);
        }
        SkinMatrix next;
        for (int r = 0; r < 3; ++r) {
            // The fourth row is dropped because Deform does not need it. Entries lie row by row,
            // so elements 3, 7 and 11 are the translation.
            for (int c = 0; c < 4; ++c) next.m[r * 4 + c] = skin(r, c);
        }
        // A pose can move and leave the matrices equal, for instance when changes cancel out; the
        // vertices are then left alone. dirty_ is only ever set here, so a request from Rebind is
        // kept.
        if (!(next == matrices_[i])) {
            matrices_[i] = next;
            dirty_ = true;
        }
    }
}

void SkinnedMeshDisplay::Deform() {
    const std::vector<math::Vector3>& positions = sharedMesh->Positions();
    const std::vector<math::Vector3>& normals = sharedMesh->Normals();
    const std::vector<BoneWeight>& weights = sharedMesh->BoneWeights();
    const std::size_t count = positions.size();
    // Normals are deformed only when there is one for each vertex; otherwise the output has none.
    const bool withNormals = normals.size() == count;
    deformed_.positions.resize(count);
    deformed_.normals.resize(withNormals ? count : 0);
    const SkinMatrix* skins = matrices_.data();
    math::Vector3* out = deformed_.positions.data();
    math::Vector3* outNormals = deformed_.normals.data();
    // The limits start inside out, so the first vertex replaces them.
    float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (std::size_t v = 0; v < count; ++v) {
        const BoneWeight& w = weights[v];
        const math::Vector3 p = positions[v];
        const float total = w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3];
        math::Vector3 q = p;
        // A vertex whose weights sum to 0 or less, or to something not finite, keeps its bind
        // position and normal.
        if (total > 0 && std::isfinite(total)) {
            // The weights' blend of the skin matrices, the weights scaled to sum to 1 (a slot of
            // weight 0 may name any bone: it reads the first matrix, to no effect).
            const float scale = total == 1.0f ? 1.0f : 1.0f / total;
            // Weights 2, 1, 1, 0 sum to 4, so the scale is 0.25 and they become 0.5, 0.25, 0.25,
            // 0.
            const float w0 = w.weight[0] * scale, w1 = w.weight[1] * scale, w2 = w.weight[2] * scale,
                        w3 = w.weight[3] * scale;
            const float* s0 = skins[w.weight[0] != 0 ? w.bone[0] : 0].m;
            const float* s1 = skins[w.weight[1] != 0 ? w.bone[1] : 0].m;
            const float* s2 = skins[w.weight[2] != 0 ? w.bone[2] : 0].m;
            const float* s3 = skins[w.weight[3] != 0 ? w.bone[3] : 0].m;
            float m[12];
            for (int e = 0; e < 12; ++e) m[e] = w0 * s0[e] + w1 * s1[e] + w2 * s2[e] + w3 * s3[e];
            q = {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                 m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
            if (withNormals) {
                const math::Vector3 n = normals[v];
                // A normal is a direction, so the translation entries 3, 7 and 11 are left out.
                const math::Vector3 t{m[0] * n.x + m[1] * n.y + m[2] * n.z, m[4] * n.x + m[5] * n.y + m[6] * n.z,
                                      m[8] * n.x + m[9] * n.y + m[10] * n.z};
                // One division a normal rather than three: the step is bound by their latency.
                const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
                const float inverse = 1.0f / length;
                // For a length of 0 the inverse is infinite, but this test then picks the
                // undeformed normal.
                outNormals[v] = length > 0 ? math::Vector3{t.x * inverse, t.y * inverse, t.z * inverse} : n;
            }
        } else if (withNormals) {
            outNormals[v] = normals[v];
        }
        out[v] = q;
        lo[0] = std::min(lo[0], q.x), lo[1] = std::min(lo[1], q.y), lo[2] = std::min(lo[2], q.z);
        hi[0] = std::max(hi[0], q.x), hi[1] = std::max(hi[1], q.y), hi[2] = std::max(hi[2], q.z);
    }
    // Without vertices the limits are still inside out, so an empty mesh gets the default box.
    deformed_.bounds = count == 0 ? math::Box{} : math::Box::FromMinMax({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
    deformed_.version = NextVersion();
    dirty_ = false;
}

// Returns true only when new vertices were computed. The order matters: Resolve must refresh the
// pointers before PosesMoved follows them, and ComputeMatrices may set the dirty_ tested after it.
bool SkinnedMeshDisplay::Skin() {
    if (boundFor_ != CreationNumber() || boundMesh_ != sharedMesh || boundRig_ != rig.get()) Rebind();
    if (!skinning_) return false;
    if (sharedMesh->UploadedVersion() != boundUpload_ || sharedMesh->VertexCount() != boundVertices_) {
        // The mesh was changed in place: its weights are checked again.
        Rebind();
        if (!skinning_) return false;
    }
    if (!resolved_ || resolvedTree_ != core::SceneObject::TreeVersion()) Resolve();
    if (PosesMoved()) ComputeMatrices();
    if (!dirty_) return false;
    Deform();
    return true;
}

}  // namespace engine::render
