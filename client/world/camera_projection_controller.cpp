/*
 * Rebuilds one projection matrix whenever size or offset changes and pushes it to every listed
 * camera that still resolves; a separate component corrects sprite height once at start.
 */
#include "client/world/camera_projection_controller.h"

#include <cmath>

#include "engine/math/comparison.h"

namespace tamrows::client {

void CameraProjectionController::SetSize(float value) {
    _size = value;
    UpdateCameraProjection();
}

void CameraProjectionController::SetOffset(float x, float y, float z) {
    offset = {x, y, z};
    UpdateCameraProjection();
}

void CameraProjectionController::Start() { UpdateCameraProjection(); }

void CameraProjectionController::UpdateCameraProjection() {
    int width = 0, height = 0;
    if (const engine::platform::DisplayFacts* display = engine::view::Cameras::Display()) {
        width = display->width;
        height = display->height;
    }
    // The perspective needs an aspect and a field of view in (0, 180): a zero-sized screen or a
    // degenerate size keeps the last projection instead of stopping the program.
    if (width <= 0 || height <= 0 || !(_size > 0 && _size < 180)) return;
    // Built afresh each time, so offsets do not add up over calls. A 1920 by 1080 display gives an
    // aspect of about 1.78.
    mx_ = engine::math::Matrix4x4::Perspective(_size, static_cast<float>(width) / static_cast<float>(height), 10, 200);
    mx_(0, 3) += offset.x;
    mx_(1, 3) += offset.y;
    mx_(2, 3) += offset.z;
    for (const auto& camera : cameras) {
        if (engine::view::Camera* c = camera.Get()) c->SetProjection(mx_);
    }
}

void Billboard::OnStart() {
    engine::core::SceneObject& object = Owner();
    const engine::math::Vector3 scale = object.localScale;
    // Height comes from z, not from the old y, so a repeat gives the same result: z 2 gives y
    // 2.3094.
    const engine::math::Vector3 wanted{scale.x, scale.z * BILLBOARD_SCALE_Y, scale.z};
    if (!engine::math::SameVector(wanted, scale)) object.localScale = wanted;
    // Comes last, because the component asks for its own removal here.
    object.Table().Destroy(this);
}

}  // namespace tamrows::client
