#include <functional>
#include <memory>
#include <utility>

#include "client/presentation/smooth_move.h"
#include "client/world/world_camera_controller.h"

namespace tamrows::client {

CameraMove WorldCameraController::SmoothMoveTo(DragAndZoomState target, float duration, CameraMoveDone onComplete) {
    // The presentation's smooth move starts from the camera's state (PresentationServices'
    // world camera state, which the world controller fills) and lands exactly on the target; it
    // reports the landing, the camera reports a replacement or a stop.
    auto completion = onComplete ? std::make_shared<CameraMoveCompletion>(std::move(onComplete)) : nullptr;
    std::function<void()> landed;
    if (completion) landed = [completion] { completion->End(true); };
    std::shared_ptr<SmoothMoveRoutine> routine = SmoothMove(target, duration, std::move(landed));
    auto step = [routine](DragAndZoomState& state) {
        if (!routine->Step()) return false;
        state = routine->state();
        return true;
    };
    return CameraMove{std::move(step), std::move(completion)};
}

}  // namespace tamrows::client
