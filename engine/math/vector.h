#pragma once

#include <cmath>
#include <cstdint>

namespace engine::math {

// Lengths at or below this count as zero when normalising.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// A 2D vector of floats.
struct Vector2 {
    float x = 0;
    float y = 0;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vector2, Vector2) = default;
};

// A 3D vector of floats (left-handed space: x right, y up, z forward).
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vector3, Vector3) = default;
};

// A 4D vector of floats (homogeneous points, plane coefficients).
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a * s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
    friend constexpr bool operator==(Vector4, Vector4) = default;
};

// A 2D vector of ints (grid cells). Arithmetic wraps around modulo 2^32 instead of overflowing.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    static constexpr std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
    static constexpr std::uint32_t U(std::int32_t v) { return static_cast<std::uint32_t>(v); }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {Wrap(U(a.x) + U(b.x)), Wrap(U(a.y) + U(b.y))};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {Wrap(U(a.x) - U(b.x)), Wrap(U(a.y) - U(b.y))};
    }
    friend constexpr Vector2Int operator-(Vector2Int a) { return Vector2Int{} - a; }
    friend constexpr Vector2Int operator*(Vector2Int a, std::int32_t s) {
        return {Wrap(U(a.x) * U(s)), Wrap(U(a.y) * U(s))};
    }
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

// Dot products.
constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Integer dot product, wrapping modulo 2^32.
constexpr std::int32_t Dot(Vector2Int a, Vector2Int b) {
    using V = Vector2Int;
    return V::Wrap(V::U(a.x) * V::U(b.x) + V::U(a.y) * V::U(b.y));
}

// 2D cross product a.x·b.y − a.y·b.x (twice the signed area of the triangle 0, a, b).
constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Integer 2D cross product, wrapping modulo 2^32.
constexpr std::int32_t Cross(Vector2Int a, Vector2Int b) {
    using V = Vector2Int;
    return V::Wrap(V::U(a.x) * V::U(b.y) - V::U(a.y) * V::U(b.x));
}
// 3D cross product (a.y·b.z − a.z·b.y, a.z·b.x − a.x·b.z, a.x·b.y − a.y·b.x).
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Squared lengths.
constexpr float SquaredLength(Vector2 v) { return Dot(v, v); }
constexpr float SquaredLength(Vector3 v) { return Dot(v, v); }
constexpr float SquaredLength(Vector4 v) { return Dot(v, v); }
constexpr std::int32_t SquaredLength(Vector2Int v) { return Dot(v, v); }

// Euclidean lengths; the integer vector's length is computed in double precision.
inline float Length(Vector2 v) { return std::sqrt(SquaredLength(v)); }
inline float Length(Vector3 v) { return std::sqrt(SquaredLength(v)); }
inline float Length(Vector4 v) { return std::sqrt(SquaredLength(v)); }
inline float Length(Vector2Int v) {
    return static_cast<float>(std::hypot(static_cast<double>(v.x), static_cast<double>(v.y)));
}

// Distance between two points: the length of their difference.
template <class V>
inline float Distance(V a, V b) {
    return Length(a - b);
}

// a + (b − a)·t, t not clamped.
template <class V>
constexpr V Lerp(V a, V b, float t) {
    return a + (b - a) * t;
}

// v divided by its length; the zero vector when the length is at most kNormalizeEpsilon.
template <class V>
inline V Normalized(V v) {
    const float length = Length(v);
    return length > kNormalizeEpsilon ? v / length : V{};
}

}  // namespace engine::math
