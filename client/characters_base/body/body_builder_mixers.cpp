/*
 * Adds modifier deltas to doll vertices, bends accessory meshes along with the doll, and blends
 * vertex arrays. ModifyAccessory first prepares the reference doll, through AddWeighted when there
 * is a modifier, then hands it with the deformed doll to BendAccessory, which rewrites the
 * accessory in place. That reference lives in a shared static array, which the next call with a
 * modifier overwrites.
 */
#include "client/characters_base/body/body_builder_mixers.h"

#include <algorithm>
#include <string>

#include "client/characters_base/body/detail/accessory_bend.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

using engine::math::Vector3;

void BodyBuilderMixers::AddWeighted(std::span<Vector3> positions, const IBodyBuilderVertexModifier& modifier, float weight) {
    const std::span<const Vector3> deltas = modifier.vertexDeltas();
    const std::int64_t offset = modifier.vertexOffset();
    // Comes before the range check because BodyModifierData::Generate stores offset -1 with no
    // deltas when nothing changed, and that must pass as a no-op.
    if (deltas.empty()) return;
    // Summed in 64 bits so that a large offset cannot wrap. Offset 10 with 5 deltas touches
    // vertices 10 to 14 and needs at least 15 positions.
    if (offset < 0 || offset + static_cast<std::int64_t>(deltas.size()) > static_cast<std::int64_t>(positions.size())) {
        throw korv::InvalidOperationException("Modifier deltas of vertices " + std::to_string(offset) + " to " +
                                              std::to_string(offset + static_cast<std::int64_t>(deltas.size()) - 1) +
                                              " pass the doll's " + std::to_string(positions.size()) + " vertices");
    }
    for (std::size_t i = 0; i < deltas.size(); ++i) {
        Vector3& p = positions[static_cast<std::size_t>(offset) + i];
        p = p + deltas[i] * weight;
    }
}

void BodyBuilderMixers::ModifyAccessory(std::span<Vector3> accessoryVertices, std::span<const Vector3> dollPositions,
                                        std::span<const std::uint32_t> /*dollTriangles*/,
                                        std::span<const Vector3> deformedDoll, const IBodyBuilderVertexModifier* modifier,
                                        bool buildFaceOnly) {
    std::span<const Vector3> reference = dollPositions;
    if (modifier != nullptr) {
        if (modifiedDollPositions.size() != dollPositions.size()) modifiedDollPositions.resize(dollPositions.size());
        std::copy(dollPositions.begin(), dollPositions.end(), modifiedDollPositions.begin());
        AddWeighted(modifiedDollPositions, *modifier, 1);
        reference = modifiedDollPositions;
    }
    // Stands after the reference step, so a modifier that does not fit the doll throws even when
    // there is no accessory to bend.
    if (accessoryVertices.empty()) return;
    detail::BendAccessory(accessoryVertices, reference, deformedDoll, buildFaceOnly, true);
}

void detail::BendAccessory(std::span<Vector3> vertices, std::span<const Vector3> reference, std::span<const Vector3> finished,
                           bool buildFaceOnly, bool stopBelowBand) {
    // The single-precision value nearest 1e18: the weight at a distance of about 0.001.
    const double snap = static_cast<double>(1e18f);
    const std::size_t count = std::min(reference.size(), finished.size());
    for (Vector3& v : vertices) {
        if (buildFaceOnly && v.y < BodyBuilderMixers::FACE_IGNORE_VERTICES_BELOW) continue;
        double sumX = 0, sumY = 0, sumZ = 0, total = 0;
        bool snapped = false;
        for (std::size_t j = 0; j < count; ++j) {
            const Vector3 r = reference[j];
            const float dy = r.y - v.y;
            if (static_cast<double>(dy) > 0.1) continue;
            // The j > 0 test gives a vertex high above the doll something to follow: at height 2.0
            // over a topmost doll vertex at 1.8, dy is -0.2, yet that vertex still counts.
            if (j > 0 && static_cast<double>(dy) < -0.1) {
                if (stopBelowBand) break;
                continue;
            }
            const Vector3 d = r - v;
            const float s = d.x * d.x + d.y * d.y + d.z * d.z;
            const double sd = s;
            // s is the squared distance, so its cube gives the sixth power: 1e12 at distance 0.01,
            // 64 times less at 0.02. At distance 0 the weight is infinite, and the snap below
            // keeps it out of the sums.
            const double w = 1.0 / (sd * sd * sd);
            const Vector3 b = finished[j];
            if (w >= snap) {
                v = b;
                snapped = true;
                break;
            }
            const Vector3 moved = v + b - r;
            sumX += w * static_cast<double>(moved.x);
            sumY += w * static_cast<double>(moved.y);
            sumZ += w * static_cast<double>(moved.z);
            total += w;
        }
        // A total of 0 means no doll vertex was in reach; the vertex stays put and the division by
        // zero is avoided.
        if (snapped || total == 0) continue;
        v = Vector3{static_cast<float>(sumX / total), static_cast<float>(sumY / total), static_cast<float>(sumZ / total)};
    }
}

std::vector<Vector3> BodyBuilderMixers::BlendWeight(std::span<const Vector3> a, std::span<const Vector3> b, float weight) {
    if (weight <= 0) return {a.begin(), a.end()};
    if (weight >= 1) return {b.begin(), b.end()};
    return BlendWeightUnclamped(a, b, weight);
}

std::vector<Vector3> BodyBuilderMixers::BlendWeightUnclamped(std::span<const Vector3> a, std::span<const Vector3> b, float weight) {
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<Vector3> result(n);
    for (std::size_t i = 0; i < n; ++i) result[i] = a[i] * weight + b[i] * (1 - weight);
    return result;
}

std::vector<Vector3> BodyBuilderMixers::BlendLargest(std::span<const Vector3> a, std::span<const Vector3> b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<Vector3> result(n);
    const auto squared = [](Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
    // Picks whole vectors and never mixes components: (3, 0, 0) has 9 and (2, 2, 2) has 12, so the
    // second wins.
    for (std::size_t i = 0; i < n; ++i) result[i] = squared(a[i]) > squared(b[i]) ? a[i] : b[i];
    return result;
}

}  // namespace tamrows::client
