#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/comparison.h"
#include "engine/math/vector.h"

namespace engine::math {

// A float rectangle: corner (x, y) and size (width, height); a negative size is kept as it is.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // The smaller corner (min of x and x + width, likewise y).
    Vector2 min() const { return {std::min(x, x + width), std::min(y, y + height)}; }
    // The larger corner.
    Vector2 max() const { return {std::max(x, x + width), std::max(y, y + height)}; }
    // The midpoint.
    Vector2 centre() const { return {x + width / 2, y + height / 2}; }
    // True when p lies in [min, max) on both axes.
    bool Contains(Vector2 p) const {
        const Vector2 lo = min(), hi = max();
        return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// An integer rectangle whose corners are normalised: xMin = min(x, x + width), xMax = max(...),
// likewise y. Corner sums are taken in 64 bits, so they never overflow.
struct RectInt {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int64_t xMin() const { return std::min<std::int64_t>(x, std::int64_t{x} + width); }
    std::int64_t xMax() const { return std::max<std::int64_t>(x, std::int64_t{x} + width); }
    std::int64_t yMin() const { return std::min<std::int64_t>(y, std::int64_t{y} + height); }
    std::int64_t yMax() const { return std::max<std::int64_t>(y, std::int64_t{y} + height); }
    // True when p lies in [xMin, xMax) × [yMin, yMax).
    bool Contains(Vector2Int p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    friend constexpr bool operator==(RectInt, RectInt) = default;
};

// An axis-aligned box: centre and half sizes (extents).
struct Box {
    Vector3 centre;
    Vector3 extents;

    // The box spanning the two corners.
    static Box FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    Vector3 min() const { return centre - extents; }
    Vector3 max() const { return centre + extents; }
    // Grows the box to contain p.
    void Encapsulate(Vector3 p) {
        const Vector3 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    // Grows the box to contain `other`.
    void Encapsulate(const Box& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

// A half line from `origin` along a direction normalised on construction (zero for a direction
// of length at most 1e-5).
class Ray {
public:
    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(Normalized(direction)) {}

    Vector3 origin() const { return origin_; }
    Vector3 direction() const { return direction_; }
    // origin + direction × t.
    Vector3 PointAt(float t) const { return origin_ + direction_ * t; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

// The plane of the points p with Dot(normal, p) + distance = 0; the normal is normalised.
class Plane {
public:
    Plane() = default;
    // The plane through `point` facing `normal`.
    Plane(Vector3 normal, Vector3 point) : normal_(Normalized(normal)), distance_(-Dot(normal_, point)) {}

    Vector3 normal() const { return normal_; }
    float distance() const { return distance_; }

    // Intersects `ray` with the plane. A ray parallel to it (NearlyEqual(Dot(direction, normal),
    // 0)) gives false with t = 0; otherwise t is the distance along the ray (negative behind
    // the origin) and the result is t > 0.
    bool Intersect(const Ray& ray, float& t) const {
        const float d = Dot(ray.direction(), normal_);
        if (NearlyEqual(d, 0)) {
            t = 0;
            return false;
        }
        t = (-Dot(ray.origin(), normal_) - distance_) / d;
        return t > 0;
    }

private:
    Vector3 normal_{0, 1, 0};
    float distance_ = 0;
};

}  // namespace engine::math
