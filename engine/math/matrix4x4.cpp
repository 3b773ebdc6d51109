/*
 * Builds transform and projection matrices, and multiplies, inverts and applies them in float and
 * double. The float inverse runs through the double elimination and is narrowed only at the end,
 * which keeps rounding errors of the intermediate steps small. Failure shows in two ways: the
 * double version returns false, the float version a zero matrix.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>
#include <utility>

#include "engine/math/detail/check.h"

namespace engine::math {

// Writes the product out directly: each column of the rotation matrix takes one scale factor, and
// the translation goes into column 3 unscaled. The rotation must have unit length, since the
// formulas rely on it and nothing here normalizes it.
Matrix4x4 Matrix4x4::Compose(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const Quaternion q = rotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 m;
    m(0, 0) = (1 - 2 * (yy + zz)) * scale.x;
    m(0, 1) = 2 * (xy - wz) * scale.y;
    m(0, 2) = 2 * (xz + wy) * scale.z;
    m(1, 0) = 2 * (xy + wz) * scale.x;
    m(1, 1) = (1 - 2 * (xx + zz)) * scale.y;
    m(1, 2) = 2 * (yz - wx) * scale.z;
    m(2, 0) = 2 * (xz - wy) * scale.x;
    m(2, 1) = 2 * (yz + wx) * scale.y;
    m(2, 2) = (1 - 2 * (xx + yy)) * scale.z;
    m(0, 3) = translation.x;
    m(1, 3) = translation.y;
    m(2, 3) = translation.z;
    m(3, 3) = 1;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    detail::Check(aspect != 0 && std::isfinite(aspect), "Perspective: aspect must be finite and non-zero");
    detail::Check(near != far, "Perspective: near must differ from far");
    detail::Check(fovYDegrees > 0 && fovYDegrees < 180, "Perspective: fovY must lie strictly between 0 and 180");
    // The cotangent of half the angle: 90 degrees gives f = 1, so a point as high as it is far
    // away lands on the edge of the view.
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3. A point at z = -1 gets depth -1 with
    // w = 1, and one at z = -3 gets 3 with w = 3, which divides to 1.
    m(2, 2) = (far + near) / (near - far);
    m(2, 3) = 2 * far * near / (near - far);
    m(3, 2) = -1;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    detail::Check(left != right, "Ortho: left must differ from right");
    detail::Check(bottom != top, "Ortho: bottom must differ from top");
    detail::Check(near != far, "Ortho: near must differ from far");
    Matrix4x4 m;
    m(0, 0) = 2 / (right - left);
    m(1, 1) = 2 / (top - bottom);
    m(2, 2) = -2 / (far - near);
    // Moves the middle of the box to 0. For left 0 and right 10 the scale is 0.2 and this offset
    // -1, so x = 0 maps to -1 and x = 10 to 1.
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(far + near) / (far - near);
    m(3, 3) = 1;
    return m;
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4d inverse;
    if (!Matrix4x4d::From(*this).Invert(inverse)) return Matrix4x4{};
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) {
        const float v = static_cast<float>(inverse.values[i]);
        // A finite double can still be too large for float; one such entry discards the whole
        // result, so no partly filled inverse gets out.
        if (!std::isfinite(v)) return Matrix4x4{};
        result.values[i] = v;
    }
    return result;
}

bool Matrix4x4d::Invert(Matrix4x4d& inverse) const {
    // Gauss–Jordan elimination with partial pivoting.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = (*this)(r, c);
            // The right half starts as the identity. The row operations that turn the left half
            // into the identity turn this half into the inverse.
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Only rows from c down are candidates, as those above already hold finished pivots.
        // Taking the largest entry limits rounding error and lets a matrix with a zero on its
        // diagonal still be inverted.
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        }
        // !(x != 0) also catches NaN entries.
        if (!(a[pivot][c] != 0) || !std::isfinite(a[pivot][c])) return false;
        if (pivot != c) std::swap(a[pivot], a[c]);
        const double scale = 1.0 / a[c][c];
        for (double& v : a[c]) v *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0) continue;
            // Copied before the loop, because the loop overwrites a[r][c] when k reaches c.
            const double factor = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
        }
    }
    // The output is first written here, after the last possible failure and with the input already
    // copied, so `inverse` may even be this same matrix.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) inverse(r, c) = a[r][c + 4];
    }
    return true;
}

std::array<double, 3> Matrix4x4d::MapPoint(double x, double y, double z) const {
    double h[4];
    for (int r = 0; r < 4; ++r) h[r] = (*this)(r, 0) * x + (*this)(r, 1) * y + (*this)(r, 2) * z + (*this)(r, 3);
    const double w = h[3] != 0 ? h[3] : 1;
    return {h[0] / w, h[1] / w, h[2] / w};
}

Matrix4x4d operator*(const Matrix4x4d& a, const Matrix4x4d& b) {
    Matrix4x4d m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
        }
    }
    return m;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const auto row = [&](int r) {
        return (*this)(r, 0) * v.x + (*this)(r, 1) * v.y + (*this)(r, 2) * v.z + (*this)(r, 3) * v.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MapPoint(Vector3 p) const {
    const Vector4 h = *this * Vector4{p.x, p.y, p.z, 1};
    const Vector3 mapped{h.x, h.y, h.z};
    // Affine maps give w = 1 and skip the division.
    return h.w != 0 && h.w != 1 ? mapped / h.w : mapped;
}

Vector3 Matrix4x4::MapDirection(Vector3 d) const {
    // The zero w cancels column 3, which drops the translation; scale still changes the length of
    // the result.
    const Vector4 h = *this * Vector4{d.x, d.y, d.z, 0};
    return {h.x, h.y, h.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
        }
    }
    return m;
}

}  // namespace engine::math
