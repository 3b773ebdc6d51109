#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/rig.h"

namespace engine::render::testing {

// The sample character's files in content/bundles/sample: its rig and its bending clip.
inline constexpr const char* kCylinderRigFile = "7a8b9c0d1e2f30415263748596a7b8ca.json";
inline constexpr const char* kBendClipFile = "7a8b9c0d1e2f30415263748596a7b8cb.json";

inline std::string ReadSampleAsset(const std::string& file) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/sample" / file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A mesh of triangles with normals and bone weights, bound to `rig` (its bind poses the rig's
// inverses) and uploaded, still readable.
inline Mesh BoundMesh(std::string name, std::vector<math::Vector3> positions, std::vector<math::Vector3> normals,
                      std::vector<std::uint32_t> indices, std::vector<BoneWeight> weights, const Rig& rig) {
    Mesh mesh(std::move(name));
    mesh.SetPositions(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetIndices(0, std::move(indices));
    mesh.SetBoneWeights(std::move(weights));
    mesh.SetBindPoses(rig.InverseBindPoses());
    mesh.Upload(false);
    return mesh;
}

// A cylinder of radius 0.25 from y = 0 to y = 2 around the y axis, bound to a two-bone rig (bone 0
// below the joint at y = 1, bone 1 above): rings every 0.25 of 16 sides, weighted wholly to the
// lower bone up to y = 0.75, to the upper one from y = 1.25, blended between.
inline Mesh SkinnedCylinder(const Rig& rig) {
    constexpr int kSides = 16, kRings = 9;
    std::vector<math::Vector3> positions, normals;
    std::vector<BoneWeight> weights;
    std::vector<std::uint32_t> indices;
    for (int ring = 0; ring < kRings; ++ring) {
        const float y = 0.25f * static_cast<float>(ring);
        const float upper = std::clamp((y - 0.75f) / 0.5f, 0.0f, 1.0f);
        for (int side = 0; side < kSides; ++side) {
            const float angle = 2 * 3.14159265f * static_cast<float>(side) / kSides;
            positions.push_back({0.25f * std::cos(angle), y, 0.25f * std::sin(angle)});
            normals.push_back({std::cos(angle), 0, std::sin(angle)});
            BoneWeight w;
            w.bone[0] = 0;
            w.weight[0] = 1 - upper;
            w.bone[1] = 1;
            w.weight[1] = upper;
            weights.push_back(w);
        }
    }
    for (int ring = 0; ring + 1 < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const auto a = static_cast<std::uint32_t>(ring * kSides + side);
            const auto b = static_cast<std::uint32_t>(ring * kSides + (side + 1) % kSides);
            indices.insert(indices.end(), {a, b, a + kSides, b, b + kSides, a + kSides});
        }
    }
    return BoundMesh("cylinder", std::move(positions), std::move(normals), std::move(indices), std::move(weights), rig);
}

// The character's objects: "Character" with the skinned display, its bones Lower and Lower/Upper
// placed as the rig's bind poses place them.
inline SkinnedMeshDisplay& BuildCharacter(core::ObjectTable& table, const Mesh& mesh, std::shared_ptr<const Rig> rig,
                                          const Material& material, const char* name = "Character") {
    core::SceneObject& character = table.Create(name);
    core::SceneObject& lower = table.Create("Lower", &character);
    core::SceneObject& upper = table.Create("Upper", &lower);
    upper.localPosition = {0, 1, 0};
    auto& display = character.Add<SkinnedMeshDisplay>();
    display.sharedMesh = &mesh;
    display.rig = std::move(rig);
    display.materials = {&material};
    display.localBounds = {{0, 1, 0}, {2, 2, 2}};
    return display;
}

}  // namespace engine::render::testing
