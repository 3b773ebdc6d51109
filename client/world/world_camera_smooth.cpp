#include <algorithm>
#include <memory>

#include "client/kernel/engine_seams.h"
#include "client/world/world_camera_controller.h"

namespace tamrows::client {

CameraMove WorldCameraController::SmoothMoveTo(DragAndZoomState target, float duration, std::function<void()> onComplete) {
    struct State {
        bool started = false;
        bool landed = false;
        DragAndZoomState from{};
        float elapsed = 0;
    };
    auto state = std::make_shared<State>();
    return [this, state, target, duration, onComplete = std::move(onComplete)](DragAndZoomState& out) {
        if (state->landed) {
            if (onComplete) onComplete();
            return false;
        }
        if (!state->started) {
            state->started = true;
            state->from = this->state();
        } else {
            state->elapsed += Engine::Clock().frameDuration();
        }
        const float t = duration > 0 ? std::clamp(state->elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // Eases in and out, and lands exactly on the target.
        const float k = t * t * (3 - 2 * t);
        out.focusPoint = t >= 1 ? target.focusPoint : state->from.focusPoint + (target.focusPoint - state->from.focusPoint) * k;
        out.size = t >= 1 ? target.size : state->from.size + (target.size - state->from.size) * k;
        state->landed = t >= 1;
        return true;
    };
}

}  // namespace tamrows::client
