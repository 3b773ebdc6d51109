#pragma once

#include <cmath>
#include <optional>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/view/camera.h"

namespace engine::ui::detail {

// The line a screen point stands for: the camera's ray through it (only its forward half counts),
// or, without a camera, the whole line through (x, y, 0) along +z.
struct ScreenLine {
    math::Vector3 origin;
    math::Vector3 direction;
    bool forwardOnly;
};

inline ScreenLine LineOf(math::Vector2 screen, const view::Camera* camera) {
    if (camera == nullptr) return {{screen.x, screen.y, 0}, {0, 0, 1}, false};
    const math::Ray ray = camera->ScreenToRay(screen);
    return {ray.origin(), ray.direction(), true};
}

// Where `line` meets the z = 0 plane of the local space `worldToLocal` maps into: the local point,
// with the world point in `world`; none when it runs along the plane or meets it behind the camera.
inline std::optional<math::Vector2> PlanePoint(const math::Matrix4x4& worldToLocal, const ScreenLine& line, math::Vector3& world) {
    const math::Vector3 o = worldToLocal.MapPoint(line.origin);
    const math::Vector3 e = worldToLocal.MapPoint(line.origin + line.direction);
    const math::Vector3 d = e - o;
    if (!(std::fabs(d.z) > 1e-12f)) return std::nullopt;
    const float t = -o.z / d.z;
    if (line.forwardOnly && t < 0) return std::nullopt;
    world = line.origin + line.direction * t;
    return math::Vector2{o.x + d.x * t, o.y + d.y * t};
}

inline std::optional<math::Vector2> PlanePoint(const math::Matrix4x4& worldToLocal, math::Vector2 screen,
                                               const view::Camera* camera, math::Vector3& world) {
    return PlanePoint(worldToLocal, LineOf(screen, camera), world);
}

}  // namespace engine::ui::detail
