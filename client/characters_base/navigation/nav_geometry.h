#pragma once

#include <cmath>

#include "engine/math/vector.h"

// Small geometry of the navigation and the movement routines, in the ground plane (x, z).
namespace tamrows::client::nav_geometry {

inline bool Finite(engine::math::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The point `distance` from `from` toward `to` (past `to` when farther away).
inline engine::math::Vector3 Toward(engine::math::Vector3 from, engine::math::Vector3 to, float distance) {
    return from + engine::math::Normalized(to - from) * distance;
}

inline float HorizontalDistance(engine::math::Vector3 a, engine::math::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Where the line origin + direction × t crosses, in x–z, the circle of `radius` around `centre`:
// false when it misses (or has no horizontal direction), else the entry and exit parameters.
inline bool CircleCrossing(engine::math::Vector3 origin, engine::math::Vector3 direction, engine::math::Vector3 centre,
                           float radius, float& entry, float& exit) {
    const double dx = direction.x;
    const double dz = direction.z;
    const double ox = static_cast<double>(origin.x) - centre.x;
    const double oz = static_cast<double>(origin.z) - centre.z;
    const double a = dx * dx + dz * dz;
    if (a <= 0) return false;
    const double b = 2 * (dx * ox + dz * oz);
    const double c = ox * ox + oz * oz - static_cast<double>(radius) * radius;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return false;
    const double root = std::sqrt(discriminant);
    entry = static_cast<float>((-b - root) / (2 * a));
    exit = static_cast<float>((-b + root) / (2 * a));
    return true;
}

}  // namespace tamrows::client::nav_geometry
