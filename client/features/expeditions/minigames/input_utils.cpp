/*
 * Reduces the frame's touches, or failing those the left mouse button, to a single TapStatus. The
 * followed finger comes first, then a newly begun touch, and the mouse is read only when no touch
 * gave a status. The finger id and its last position live in static state between calls. The call
 * that reports a finger's end also clears the id, so polling twice in a frame does not give the
 * same answer twice.
 */
#include "client/features/expeditions/minigames/input_utils.h"

#include "client/gui/core/gui_context.h"

namespace tamrows::client {

using engine::input::TouchPhase;

bool InputUtils::RaycastUi(engine::math::Vector2 touchPos) {
    results_.clear();
    engine::ui::GraphicHitTester::HitAll(touchPos, results_);
    if (results_.empty()) return false;
    // Two hits block even if one of them is the camera surface; a lone hit without an object
    // blocks too.
    if (results_.size() > 1) return true;
    const engine::core::SceneObject* object = results_.front().object;
    return object == nullptr || object->name != "CameraMoveRect";
}

TapStatus InputUtils::TouchToTapStatus(const engine::input::Touch& touch) {
    lastTouchPosition_ = touch.position;
    TapStatus status;
    status.screenPosition = touch.position;
    status.startedThisFrame = touch.phase == TouchPhase::Began;
    status.endedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    status.active = true;
    status.isBlockedByUi = RaycastUi(touch.position);
    return status;
}

TapStatus InputUtils::GetTapStatus() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->input) return {};
    return GetTapStatus(context->input());
}

TapStatus InputUtils::GetTapStatus(const engine::input::InputState& input) {
    const std::vector<engine::input::Touch>& touches = input.Touches();
    if (!touches.empty()) {
        const engine::input::Touch* began = nullptr;
        for (const engine::input::Touch& touch : touches) {
            if (touch.fingerId == handlingFingerId_) {
                // Clearing the id now lets the next frame follow another finger, while this frame
                // still reports the end.
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) handlingFingerId_ = -1;
                return TouchToTapStatus(touch);
            }
            // Later touches overwrite earlier ones: if fingers 4 and 7 both begin in this frame
            // and none is followed, 7 is taken.
            if (touch.phase == TouchPhase::Began) began = &touch;
        }
        if (handlingFingerId_ != -1) {
            // The followed finger went without a reported end: it counts as released where it was.
            handlingFingerId_ = -1;
            TapStatus status;
            status.screenPosition = lastTouchPosition_;
            status.endedThisFrame = true;
            status.isBlockedByUi = RaycastUi(lastTouchPosition_);
            return status;
        }
        if (began != nullptr) {
            handlingFingerId_ = began->fingerId;
            return TouchToTapStatus(*began);
        }
    }
    if (!input.mousePresent) return {};
    const bool down = input.ButtonDown(0);
    const bool up = input.ButtonUp(0);
    const bool held = input.ButtonHeld(0);
    if (!down && !up && !held) return {};
    TapStatus status;
    status.screenPosition = input.MousePosition();
    status.startedThisFrame = down;
    status.endedThisFrame = up;
    // Unlike a touch, which stays active in its ending frame, a mouse frame with only the release
    // is not active.
    status.active = down || held;
    status.isBlockedByUi = RaycastUi(status.screenPosition);
    return status;
}

void InputUtils::Reset() {
    handlingFingerId_ = -1;
    lastTouchPosition_ = {};
    results_.clear();
}

}  // namespace tamrows::client
