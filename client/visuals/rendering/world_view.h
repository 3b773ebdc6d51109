#pragma once

#include <functional>

#include "engine/math/vector.h"

namespace engine::view {
class Camera;
}

namespace tamrows::client {

// What the visuals ask of the world camera, as slots the world controller fills when it starts:
// whether the camera is moving, its projection size (half the view's height in world units), its
// cheap test whether a point is on screen with a margin, and the world's main camera. Until then
// the slots answer from the kernel's world camera (SceneUtils::WorldCamera): not moving, its
// orthographic size (5 without a camera), its viewport widened by the margin (true without a
// camera), that camera. Main thread.
struct WorldView {
    std::function<bool()> cameraMoving;
    std::function<float()> projectionSize;
    std::function<bool(engine::math::Vector3 position, float margin)> fastVisibilityTest;
    std::function<engine::view::Camera*()> mainCamera;

    WorldView();
    // The installed slots (one per process; Reset puts the defaults back).
    static WorldView& Current();
    static void Reset();
};

}  // namespace tamrows::client
