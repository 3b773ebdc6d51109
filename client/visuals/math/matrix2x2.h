#pragma once

#include <cmath>

#include "engine/math/vector.h"

namespace tamrows::client {

// A 2-D linear map, row-major: M·v = (p00·x + p01·y, p10·x + p11·y). Any thread.
struct Matrix2x2 {
    float p00 = 0;
    float p01 = 0;
    float p10 = 0;
    float p11 = 0;

    constexpr Matrix2x2() = default;
    constexpr Matrix2x2(float p00, float p01, float p10, float p11) : p00(p00), p01(p01), p10(p10), p11(p11) {}

    // A counter-clockwise turn by `rotation` degrees scaled by `scale`.
    static Matrix2x2 RotateScale(float rotation, float scale) {
        const float radians = rotation * 0.017453292f;
        const float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
        return {c, -s, s, c};
    }

    // The inverse; a singular matrix gives non-finite entries.
    Matrix2x2 Inverse() const {
        const float det = p00 * p11 - p01 * p10;
        return {p11 / det, -p01 / det, -p10 / det, p00 / det};
    }

    friend constexpr engine::math::Vector2 operator*(const Matrix2x2& mx, engine::math::Vector2 vec) {
        return {mx.p00 * vec.x + mx.p01 * vec.y, mx.p10 * vec.x + mx.p11 * vec.y};
    }
    friend constexpr bool operator==(const Matrix2x2&, const Matrix2x2&) = default;
};

}  // namespace tamrows::client
