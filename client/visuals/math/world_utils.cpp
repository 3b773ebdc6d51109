/*
 * Builds the fixed 90° and 30° rotations about x and the matrix of the first.
 */
#include "client/visuals/math/world_utils.h"

namespace tamrows::client {

engine::math::Quaternion WorldUtils::RotationUp() { return engine::math::Quaternion::FromEuler(90, 0, 0); }

const engine::math::Matrix4x4& WorldUtils::MatrixRotationUp() {
    // Composed on the first call; later calls return the same object.
    static const engine::math::Matrix4x4 matrix = engine::math::Matrix4x4::Compose({}, RotationUp(), {1, 1, 1});
    return matrix;
}

engine::math::Quaternion WorldUtils::RotationFacingCamera() { return engine::math::Quaternion::FromEuler(30, 0, 0); }

}  // namespace tamrows::client
