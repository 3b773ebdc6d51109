#pragma once

#include <cmath>
#include <limits>

#include "engine/math/vector.h"

namespace engine::math {

// Squared distances below this make two vectors the same (`SameVector`).
inline constexpr float kSameVectorSquaredDistance = 9.9999994e-11f;

// True when |a − b| is below max(1e-6 × max(|a|, |b|), 8 × the smallest positive float): a
// relative tolerance for ordinary values and a few subnormal steps around zero.
inline bool NearlyEqual(float a, float b) {
    const float tolerance = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)),
                                      8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// True when the squared distance of a and b is below kSameVectorSquaredDistance.
inline bool SameVector(Vector3 a, Vector3 b) { return SquaredLength(a - b) < kSameVectorSquaredDistance; }
// The same for 2D vectors.
inline bool SameVector(Vector2 a, Vector2 b) { return SquaredLength(a - b) < kSameVectorSquaredDistance; }

}  // namespace engine::math
