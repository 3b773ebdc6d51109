#pragma once

#include <span>

#include "engine/math/vector.h"

namespace tamrows::client::detail {

// The bend of BodyBuilderMixers::ModifyAccessory against given reference and finished doll
// positions. With stopBelowBand the scan of the doll ends at the first vertex (after the first)
// more than 0.1 below the accessory vertex; without, every doll vertex is visited (the same
// result for a doll sorted by descending height; the benchmark's baseline).
void BendAccessory(std::span<engine::math::Vector3> vertices, std::span<const engine::math::Vector3> reference,
                   std::span<const engine::math::Vector3> finished, bool buildFaceOnly, bool stopBelowBand);

}  // namespace tamrows::client::detail
