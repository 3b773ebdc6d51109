#include <memory>

#include "client/presentation/smooth_move.h"
#include "client/world/world_camera_controller.h"

namespace tamrows::client {

CameraMove WorldCameraController::SmoothMoveTo(DragAndZoomState target, float duration, std::function<void()> onComplete) {
    // The presentation's smooth move starts from the camera's state (PresentationServices'
    // world camera state, which the world controller fills) and lands exactly on the target.
    std::shared_ptr<SmoothMoveRoutine> routine = SmoothMove(target, duration, std::move(onComplete));
    return [routine](DragAndZoomState& state) {
        if (!routine->Step()) return false;
        state = routine->state();
        return true;
    };
}

}  // namespace tamrows::client
