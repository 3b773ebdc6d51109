#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "client/characters_base/body/body_builder_types.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// The vertex arithmetic of the body builder. Main thread: ModifyAccessory uses the shared scratch
// array modifiedDollPositions.
class BodyBuilderMixers {
public:
    // Face-only builds leave accessory vertices below this height in place.
    static constexpr float FACE_IGNORE_VERTICES_BELOW = 1.2f;
    // The reference doll positions of the last bend, reused while the doll's vertex count stays.
    static inline std::vector<engine::math::Vector3> modifiedDollPositions;

    // positions[vertexOffset + i] += vertexDeltas[i] × weight for every delta. Throws
    // korv::InvalidOperationException when the deltas reach outside `positions` (an asset error
    // that would otherwise write past the array).
    static void AddWeighted(std::span<engine::math::Vector3> positions, const IBodyBuilderVertexModifier& modifier, float weight);
    // Bends the accessory's vertices in place from the reference doll (the doll wearing `modifier`'s
    // own deltas; the plain doll without one) onto `deformedDoll`: each vertex moves by the
    // inverse-sixth-power weighted displacement of the doll vertices within 0.1 of its height
    // (the doll lists them from the highest down, so the scan stops at the first one more than 0.1
    // below; the topmost is always taken), and takes a doll vertex's finished place exactly when
    // it lies on it (within about 0.001). With buildFaceOnly vertices below
    // FACE_IGNORE_VERTICES_BELOW stay. `dollTriangles` is not needed for the bend.
    static void ModifyAccessory(std::span<engine::math::Vector3> accessoryVertices,
                                std::span<const engine::math::Vector3> dollPositions,
                                std::span<const std::uint32_t> dollTriangles,
                                std::span<const engine::math::Vector3> deformedDoll,
                                const IBodyBuilderVertexModifier* modifier, bool buildFaceOnly);
    // `a` at weight ≤ 0, `b` at weight ≥ 1, else BlendWeightUnclamped.
    static std::vector<engine::math::Vector3> BlendWeight(std::span<const engine::math::Vector3> a,
                                                          std::span<const engine::math::Vector3> b, float weight);
    // a × weight + b × (1 − weight) element by element, as long as the shorter one.
    static std::vector<engine::math::Vector3> BlendWeightUnclamped(std::span<const engine::math::Vector3> a,
                                                                   std::span<const engine::math::Vector3> b, float weight);
    // Element by element the vector of larger squared length (`b` on a tie), as long as the shorter.
    static std::vector<engine::math::Vector3> BlendLargest(std::span<const engine::math::Vector3> a,
                                                           std::span<const engine::math::Vector3> b);
};

}  // namespace tamrows::client
