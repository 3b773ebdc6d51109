#include "client/gui/components/hit_areas.h"

#include <cmath>
#include <limits>

#include "engine/view/camera.h"

namespace tamrows::client {

namespace {

using engine::math::Vector2;
using engine::math::Vector3;

// How far in front of an overlay canvas its hit rays start.
constexpr float kOverlayRayDepth = 100000;
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// Below this cosine between the ray and the plane's normal the plane counts as seen edge-on.
constexpr float kEdgeOn = 1e-5f;

}  // namespace

engine::math::Ray HitRay(Vector2 screen, const engine::view::Camera* camera) {
    if (camera != nullptr) return camera->ScreenToRay(screen);
    return {{screen.x, screen.y, -kOverlayRayDepth}, {0, 0, 1}};
}

bool Collider2DRaycastTarget::HitTest(Vector2 screen, const engine::view::Camera* camera) const {
    const engine::math::Ray ray = HitRay(screen, camera);
    for (const engine::physics::FlatShape* shape : FindAllInChildren<engine::physics::FlatShape>()) {
        if (!shape->ActiveAndEnabled()) continue;
        // The shape's own test is the one described: its plane facing +z, a parallel ray or one
        // meeting it behind the origin misses, otherwise the point must lie inside.
        if (shape->Intersect(ray, kNoLimit).has_value()) return true;
    }
    return false;
}

void ColliderRaycastFilter::OnCreated() {
    if (collider.Get() == nullptr) collider = FindInChildren<engine::physics::SolidShape>();
    if (collider2d.Get() == nullptr) collider2d = FindInChildren<engine::physics::FlatShape>();
    if (rectTransform.Get() == nullptr) rectTransform = FindInParents<engine::ui::UiRect>();
}

bool ColliderRaycastFilter::AcceptsHit(Vector2 screen, const engine::view::Camera* camera) const {
    const engine::ui::UiRect* rect = rectTransform.Get();
    if (rect == nullptr) return false;
    const engine::math::Ray ray = HitRay(screen, camera);
    const engine::core::SceneObject& plane = rect->Owner();
    const engine::math::Plane facing(plane.Rotation() * Vector3{0, 0, -1}, plane.Position());
    // Seen edge-on (the rotation's rounding leaves the ray a hair off parallel, which would meet
    // the plane far away) or behind the ray's origin: nothing of the rect can be under the point.
    if (std::fabs(Dot(ray.direction(), facing.normal())) < kEdgeOn) return false;
    float distance = 0;
    if (!facing.Intersect(ray, distance) || !(distance > 0) || !std::isfinite(distance)) return false;
    if (const engine::physics::FlatShape* flat = collider2d.Get()) {
        const Vector3 hit = ray.PointAt(distance);
        if (flat->Contains({hit.x, hit.y})) return true;
    }
    if (const engine::physics::SolidShape* solid = collider.Get()) {
        return solid->Intersect(ray, kNoLimit).has_value();
    }
    return false;
}

}  // namespace tamrows::client
