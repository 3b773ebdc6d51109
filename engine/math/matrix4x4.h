#pragma once

#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::math {

// A 4 × 4 float matrix indexed [row, column], acting on column vectors (M·v); the translation
// of an affine map sits in column 3.
struct Matrix4x4 {
    // Row-major entries: values[row * 4 + column].
    std::array<float, 16> values{};

    // The entry at (row, column), both 0…3.
    constexpr float& operator()(int row, int column) { return values[row * 4 + column]; }
    constexpr float operator()(int row, int column) const { return values[row * 4 + column]; }

    // The identity matrix.
    static constexpr Matrix4x4 Identity() {
        return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    }

    // Translation × rotation × scale: scales first, then rotates, then moves.
    static Matrix4x4 Compose(Vector3 translation, Quaternion rotation, Vector3 scale);

    // The GL-style perspective projection: vertical field of view `fovYDegrees`, aspect = width
    // ÷ height, view space looking along −z, depth mapped to [−1, 1] from `near` to `far`.
    // Asserts (naming the argument) unless aspect ≠ 0, near ≠ far and 0 < fovY < 180.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);

    // The GL-style orthographic projection of the box [left, right] × [bottom, top] × [−near, −far]
    // onto [−1, 1]³. Asserts (naming the argument) when left = right, bottom = top or near = far.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);

    // The inverse; the zero matrix for a singular (or non-finite) matrix, never NaN.
    Matrix4x4 Inverse() const;

    // The point p mapped with the perspective divide by w (w = 0 leaves the divide out).
    Vector3 MapPoint(Vector3 p) const;
    // The direction d mapped by the linear part (no translation, no divide).
    Vector3 MapDirection(Vector3 d) const;
    // M·v for a homogeneous vector.
    Vector4 operator*(Vector4 v) const;

    // The product a·b (b applied first).
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

// A 4 × 4 double matrix, indexed like Matrix4x4, for products and inverses whose float inputs
// must reach the result with only their own rounding (a camera's screen rays and mapping).
struct Matrix4x4d {
    std::array<double, 16> values{};

    constexpr double& operator()(int row, int column) { return values[row * 4 + column]; }
    constexpr double operator()(int row, int column) const { return values[row * 4 + column]; }

    static Matrix4x4d From(const Matrix4x4& m) {
        Matrix4x4d d;
        for (int i = 0; i < 16; ++i) d.values[i] = m.values[i];
        return d;
    }
    // The inverse by Gauss–Jordan elimination with partial pivoting into `inverse`; false (leaving
    // it alone) for a singular or non-finite matrix.
    bool Invert(Matrix4x4d& inverse) const;
    // The point (x, y, z) mapped with the perspective divide by w (w = 0 leaves the divide out).
    std::array<double, 3> MapPoint(double x, double y, double z) const;

    friend Matrix4x4d operator*(const Matrix4x4d& a, const Matrix4x4d& b);
};

}  // namespace engine::math
