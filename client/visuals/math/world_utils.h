#pragma once

#include <array>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {
class SceneData;
}

namespace tamrows::client {

// The fixed geometry of the world view: the camera looks down at 30° from the horizontal along
// the world's +z axis. A world point has a view position (its place in the camera's picture plane,
// y along the picture's upward direction (0, √3/2, 1/2)), a 2-D ground position (the ground point
// the camera sees behind it, as (x, z)) and a flat position (the point moved the other way).
// Pure functions; any thread.
class WorldUtils {
public:
    static constexpr float Z_TO_Y_RATIO = 1.7320508f;
    static constexpr float Z_TO_Y_RATIO_INV = 0.57735026f;
    // The camera's view direction scaled to a vertical component of −1.
    static constexpr engine::math::Vector3 CameraForwardY1{0, -1, Z_TO_Y_RATIO};
    // CameraForwardY1 normalised.
    static constexpr engine::math::Vector3 CameraForward{0, -0.5f, 0.8660254f};
    // CameraForward × (−1, 0, 0): opposite to the picture's upward direction.
    static constexpr engine::math::Vector3 CameraUpward{0, -0.8660254f, -0.5f};
    // The four grid steps (1, 0), (0, 1), (−1, 0), (0, −1), in this order.
    static constexpr std::array<engine::math::Vector2Int, 4> Directions{
        engine::math::Vector2Int{1, 0}, engine::math::Vector2Int{0, 1}, engine::math::Vector2Int{-1, 0},
        engine::math::Vector2Int{0, -1}};

    // The rotation by Euler angles (90°, 0°, 0°) and its 4 × 4 matrix (no translation).
    static engine::math::Quaternion RotationUp();
    static const engine::math::Matrix4x4& MatrixRotationUp();
    // The rotation by Euler angles (30°, 0°, 0°).
    static engine::math::Quaternion RotationFacingCamera();

    // (p.x, (p.z + p.y·√3) / 2).
    static engine::math::Vector2 WorldToViewPos(engine::math::Vector3 p) {
        return {p.x, (p.z + p.y * Z_TO_Y_RATIO) / 2};
    }
    // (p.x, p.z + p.y·√3): p moved along CameraForward down to height 0, as (x, z).
    static engine::math::Vector2 WorldTo2dPos(engine::math::Vector3 p) { return {p.x, p.z + p.y * Z_TO_Y_RATIO}; }
    // (p.x, p.z − p.y·√3).
    static engine::math::Vector2 WorldToFlatPos(engine::math::Vector3 p) { return {p.x, p.z - p.y * Z_TO_Y_RATIO}; }
    // The world point at height h whose view position is v.
    static engine::math::Vector3 ViewToWorld(engine::math::Vector2 v, float h) {
        return {v.x, h, 2 * v.y - h * Z_TO_Y_RATIO};
    }
    // The ray from the point of view position v at height 40 along CameraForward.
    static engine::math::Ray ViewToWorldRay(engine::math::Vector2 v) {
        return engine::math::Ray({v.x, 40, 2 * v.y - 69.28203f}, CameraForward);
    }
    // The ray from p − 40 × CameraForward along CameraForward.
    static engine::math::Ray WorldToRay(engine::math::Vector3 p) {
        return engine::math::Ray(p - CameraForward * 40.0f, CameraForward);
    }

    // Whether the object `id` of `scene` can be pointed at: in the current world scene, whether
    // its controller is spawned; otherwise whether an opened, playable cloud of the player's
    // progress of `scene` lists it. False without a scene or a profile. Main thread. Defined by the
    // world library (client/world/world_utils.cpp), which holds the controller it reads.
    static bool ObjectPotentiallyAccessible(const configs::SceneData* scene, SceneId id);
};

}  // namespace tamrows::client
