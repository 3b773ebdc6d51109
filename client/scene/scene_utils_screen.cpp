#include <cmath>

#include "client/scene/scene_utils.h"
#include "engine/math/comparison.h"

namespace tamrows::client {

using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The camera's world point for a screen point at a view depth; none when the camera has no
// viewport to map it through.
std::optional<Vector3> CameraPoint(const engine::view::Camera& camera, Vector2 screen, float depth) {
    if (camera.PixelWidth() <= 0 || camera.PixelHeight() <= 0) return std::nullopt;
    const Vector3 world = camera.ScreenToWorld(screen, depth);
    if (!Finite(world)) return std::nullopt;
    return world;
}

// The world point of a local point, moved up the tree level by level (scale, turn, move), which
// is the tree's matrix applied to the point without composing the matrices.
Vector3 WorldPoint(const SceneObject& node, Vector3 point) {
    for (const SceneObject* o = &node; o != nullptr; o = o->Parent()) {
        const engine::math::Quaternion& q = o->localRotation;
        const Vector3& s = o->localScale;
        // Most rects are neither turned nor scaled: then the level only moves the point.
        if (q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1 && s.z == 1) {
            point = point + o->localPosition;
        } else {
            point = q * Vector3{point.x * s.x, point.y * s.y, point.z * s.z} + o->localPosition;
        }
    }
    return point;
}

}  // namespace

engine::ui::Canvas* SceneUtils::GetCanvas(const SceneObject& node) {
    const bool inactiveRect = !node.ActiveInHierarchy() && node.Get<engine::ui::UiRect>() != nullptr;
    return node.FindInParents<engine::ui::Canvas>(inactiveRect);
}

engine::view::Camera* SceneUtils::CameraOf(const SceneObject& node) {
    const engine::ui::Canvas* canvas = GetCanvas(node);
    return canvas == nullptr ? WorldCamera() : canvas->ShownBy();
}

std::optional<Vector2> SceneUtils::ScreenToLocalPoint(const engine::ui::UiRect& rect, Vector2 screen) {
    return engine::ui::ScreenToLocal(rect, screen, CameraOf(rect.Owner()));
}

std::optional<Vector3> SceneUtils::ScreenToWorldPoint(const engine::ui::UiRect& rect, Vector2 screen) {
    return engine::ui::ScreenToWorldInRect(rect, screen, CameraOf(rect.Owner()));
}

void SceneUtils::SetScreenPos(SceneObject& node, Vector2 screen) {
    std::optional<Vector3> world;
    if (const auto* rect = node.Get<engine::ui::UiRect>()) {
        world = ScreenToWorldPoint(*rect, screen);
    } else if (const engine::view::Camera* camera = CameraOf(node)) {
        world = CameraPoint(*camera, screen, (camera->nearPlane + camera->farPlane) / 2);
    } else {
        world = Vector3{screen.x, screen.y, 0};
    }
    if (world && Finite(*world)) node.SetPosition(*world);
}

Vector2 SceneUtils::GetScreenPos(const SceneObject& node, Vector3 local) {
    const Vector3 world = WorldPoint(node, local);
    const engine::view::Camera* camera = CameraOf(node);
    // A camera without a viewport maps nothing; its node counts as seen through none.
    if (camera == nullptr || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreen(world);
    return {screen.x, screen.y};
}

Vector3 SceneUtils::ScreenToLocalPos(const SceneObject& node, Vector2 screen) {
    const engine::view::Camera* camera = CameraOf(node);
    const Vector3 world = camera == nullptr ? Vector3{screen.x, screen.y, 0}
                                            : CameraPoint(*camera, screen, 0).value_or(camera->Owner().Position());
    return node.ToLocalPoint(world);
}

bool SceneUtils::RaycastLocal(const SceneObject& node, const engine::math::Ray& ray, Vector2& local) {
    const engine::math::Matrix4x4 toLocal = node.LocalToWorld().Inverse();
    const Vector3 origin = toLocal.MapPoint(ray.origin());
    const Vector3 direction = engine::math::Normalized(toLocal.MapDirection(ray.direction()));
    const float d = direction.z;
    float t = 0;
    bool ahead = false;
    if (!engine::math::NearlyEqual(d, 0)) {
        t = -origin.z / d;
        ahead = t > 0;
    }
    const Vector3 hit = origin + direction * t;
    local = {hit.x, hit.y};
    return ahead;
}

Vector3 SceneUtils::WorldPos(const engine::ui::PointerData& data) {
    const engine::view::Camera* camera = data.pressCamera.Get();
    const Vector3 flat{data.position.x, data.position.y, 0};
    if (camera == nullptr) return flat;
    return CameraPoint(*camera, data.position, 0).value_or(camera->Owner().Position());
}

}  // namespace tamrows::client
