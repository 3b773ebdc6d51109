/*
 * Builds the camera's scripted moves and decides which one may run. A request works out a target
 * focus and size, limits it to the scene, wraps it in a step function and installs it as the
 * single running move; the controller's Update then calls that step each frame. Starting a move
 * also refreshes the drag rectangle, which the elastic steps read, and forgets the touch count, so
 * a finger still down begins its drag afresh. Replaced or refused moves report a cancellation to
 * their waiter.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/engine_seams.h"
#include "client/visuals/math/math_utils.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_camera_controller.h"
#include "client/visuals/math/world_utils.h"
#include "engine/math/comparison.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

float WorldCameraController::MoveCameraTo(Vector3 worldPoint, float newSize, Vector2 screenPos, CameraMoveDone onComplete) {
    if (newSize == -1) newSize = size();
    DragAndZoomState target{ConvertWorldPositionToLocalPosition(worldPoint, newSize, screenPos), newSize};
    // Also moves the target's focus inside the permitted rectangle for the new size, so it has to
    // come before the step is built from that target.
    const float duration = ClampTarget(target);
    UpdateDragRect();
    prevNumTouches_ = 0;
    ReplaceControlRoutine(SmoothMoveTo(target, duration, std::move(onComplete)), true);
    return duration;
}

float WorldCameraController::MoveCameraToShow(Vector2 p0, Vector2 p1, float duration, CameraMoveDone onComplete) {
    const float s = size();
    const Vector2 screen = ScreenSize();
    // The box has to fit an inner window, 0.6 of the visible half width and 0.7 × size in depth,
    // which leaves a margin to the screen's edge. On a 2:1 screen at size 5 the window is ±6 by
    // ±3.5.
    const float hw = screen.y > 0 ? s * screen.x / screen.y * 0.6f : 0.0f;
    const float hh = s * 0.7f;
    Vector2 focus = localFocus_;
    // Shifts the focus only as far as needed: with the focus at 0 and a half width of 6, a box
    // from 4 to 8 moves it to 2. A box that sticks out on both sides is aligned by its lower edge,
    // since only one branch runs: −10 to 10 gives −4.
    if (std::min(p0.x, p1.x) < focus.x - hw) {
        focus.x = std::min(p0.x, p1.x) + hw;
    } else if (std::max(p0.x, p1.x) > focus.x + hw) {
        focus.x = std::max(p0.x, p1.x) - hw;
    }
    if (std::min(p0.y, p1.y) < focus.y - hh) {
        focus.y = std::min(p0.y, p1.y) + hh;
    } else if (std::max(p0.y, p1.y) > focus.y + hh) {
        focus.y = std::max(p0.y, p1.y) - hh;
    }
    // At the scene's border the clamp can bring the focus back to where it already is; that also
    // counts as nothing to do.
    focus = ClampPosition(true, focus, s);
    const float squared = engine::math::SquaredLength(focus - localFocus_);
    if (squared < engine::math::kSameVectorSquaredDistance) {
        // The box is in view: nothing moves, and a waiter has nothing to wait for.
        if (onComplete) onComplete(true);
        return 0;
    }
    // The inner root turns the squared length into a distance, the outer one is the timing rule: a
    // distance of 9 takes 0.4 × 3 = 1.2.
    if (duration == -1) duration = 0.4f * std::sqrt(std::sqrt(squared));
    UpdateDragRect();
    prevNumTouches_ = 0;
    ReplaceControlRoutine(SmoothMoveTo({focus, s}, duration, std::move(onComplete)), true);
    return duration;
}

// The two opposite corners of a cube around p bound it on the ground. Height adds to depth there,
// so in an unrotated area radius 1 spans 2 units across and 2 × (1 + √3) ≈ 5.46 in depth.
float WorldCameraController::MoveCameraToShowPoint(Vector3 p, float radius) {
    const Vector3 corner{radius, radius, radius};
    return MoveCameraToShow(WorldToLocal(p - corner), WorldToLocal(p + corner), -1);
}

void WorldCameraController::MoveCameraToShowRect(const engine::ui::UiRect& rect) {
    const WorldUIRoot* root = rect.FindInParents<WorldUIRoot>(true);
    if (root == nullptr || root->target() == nullptr) {
        MoveCameraTo(rect.Owner().Position(), -1, {0, 0});
        return;
    }
    // The container sits at its anchor's screen point, so the corners' offsets from the container
    // are screen offsets from the anchor: measured in the root canvas's own units (its object's
    // local space, whatever world scale its mode gives it), times its scale factor, they are
    // pixels; a pixel covers 2 × size / min(width, 2 × height) of ground along the screen's axes.
    const Vector2 screen = ScreenSize();
    const float reference = std::min(screen.x, 2 * screen.y);
    const engine::ui::Canvas* canvas = root->canvas();
    const engine::ui::Canvas* top = canvas != nullptr ? canvas->RootCanvas() : nullptr;
    const float scale = top != nullptr && top->scaleFactor > 0 ? top->scaleFactor : 1.0f;
    // For example, 1600 × 900 at size 8 gives 16 / 1600 = 0.01 ground units per pixel. Without a
    // screen it is 0 and both corners fall on the pivot.
    const float perPixel = reference > 0 ? 2 * size() / reference : 0.0f;
    const auto pixels = [&](Vector3 world) { return (top != nullptr ? top->Owner().ToLocalPoint(world) : world) * scale; };
    const Vector2 pivot = WorldToLocal(root->target()->uiPivot());
    const Vector3 origin = pixels(root->Owner().Position());
    const std::array<Vector3, 4> corners = rect.CornersInWorld();
    auto local = [&](Vector3 corner) {
        // Subtracting the container's own position cancels the canvas's placement and leaves a
        // pure offset.
        const Vector3 offset = (pixels(corner) - origin) * perPixel;
        return pivot + WorldToLocalVector(Vector3{offset.x, 0, 0} + WorldUtils::CameraUpward * offset.y);
    };
    // Corners 0 and 2 lie diagonally opposite; MoveCameraToShow sorts the coordinates itself, so
    // their order does not matter.
    MoveCameraToShow(local(corners[0]), local(corners[2]), -1);
}

void WorldCameraController::MoveCameraToEdge(Vector2 velocity, CameraMoveDone onComplete) {
    UpdateDragRect();
    prevNumTouches_ = 0;
    // Passing no velocity update leaves out the frame-by-frame slowdown that a released drag has.
    ReplaceControlRoutine(ElasticClampRoutine(velocity, nullptr, std::move(onComplete)), true);
}

void WorldCameraController::ZoomCamera(float newSize, Vector2 offset) {
    // An unchanged size ends the call, and the offset is then ignored as well.
    if (newSize == size()) return;
    DragAndZoomState target{localFocus_ + offset, newSize};
    const float duration = ClampTarget(target);
    RunControlRoutine(SmoothMoveTo(target, duration, nullptr), false);
}

void WorldCameraController::RunControlRoutine(CameraMove routine, bool overrideUserInput) {
    UpdateDragRect();
    prevNumTouches_ = 0;
    if (hasControlRoutineHighPriority() && !overrideUserInput) {
        if (routine.completion) routine.completion->End(false);
        return;
    }
    // The flag serves twice: a routine allowed to override others also runs at high priority and
    // so shuts out gestures itself.
    ReplaceControlRoutine(std::move(routine), overrideUserInput);
}

void WorldCameraController::StopControlRoutine() {
    if (!controlRoutine_) return;
    // Read first, because the replacement below resets the priority.
    const bool highPriority = routineHighPriority_;
    ReplaceControlRoutine({}, false);
    if (highPriority) AutoScreens::CheckShowScreens();
}

void WorldCameraController::ReplaceControlRoutine(CameraMove routine, bool highPriority) {
    // The old move is held in a local until the end, so its completion is still alive when the
    // waiter is called.
    CameraMove replaced = std::exchange(controlRoutine_, std::move(routine));
    routineHighPriority_ = controlRoutine_ && highPriority;
    ++routineGeneration_;
    if (replaced.completion) replaced.completion->End(false);
}

// Combines a proportional and a constant slowdown. At speed 10, a frame of 0.02 and the default
// coefficients the factor is 1 − 0.02 × (2 + 0.1) = 0.958. At speed 0.01 it would be −1.04; the
// clamp to 0 stops the motion instead of reversing it.
Vector2 WorldCameraController::DecelerateVelocity(Vector2 v) const {
    const float speed = engine::math::Length(v);
    if (speed <= 0) return v;
    return v * std::clamp(1 - FrameTime() * (decelerationExpo + decelerationLinear / speed), 0.0f, 1.0f);
}

CameraMove WorldCameraController::ElasticClampRoutine(Vector2 velocity, std::function<Vector2(Vector2)> velocityUpdate,
                                                      CameraMoveDone onComplete) {
    struct State {
        bool started = false;
        bool finished = false;
        float sizeVelocity = 0;
        Vector2 focus{};
        Vector2 velocity{};
    };
    // Shared because Update copies the move before stepping it: every copy of the step must
    // advance the same progress.
    auto state = std::make_shared<State>();
    state->velocity = velocity;
    auto completion = onComplete ? std::make_shared<CameraMoveCompletion>(std::move(onComplete)) : nullptr;
    auto step = [this, state, velocityUpdate = std::move(velocityUpdate), completion](DragAndZoomState& out) {
        if (!state->started) {
            state->started = true;
            // The starting focus is taken at the first step, not when the routine is built, so a
            // change of focus in between is respected.
            state->focus = localFocus_;
        } else if (state->finished && engine::math::SquaredLength(state->velocity) <= 0.05f) {
            if (completion) completion->End(true);
            return false;
        }
        if (velocityUpdate) state->velocity = velocityUpdate(state->velocity);
        // The size is read afresh each frame, so a wheel zoom during the inertia is kept, whereas
        // the focus continues from the routine's own state.
        float s = size();
        const float dt = FrameTime();
        const bool fx = MathUtils::ElasticClamp(state->focus.x, state->velocity.x, dragRect_.min().x - elasticAreaX,
                                                dragRect_.max().x + elasticAreaX, elasticAreaX, elasticity, dt);
        const bool fy = MathUtils::ElasticClamp(state->focus.y, state->velocity.y, dragRect_.min().y - elasticAreaY,
                                                dragRect_.max().y + elasticAreaY, elasticAreaY, elasticity, dt);
        const bool fs = MathUtils::ElasticClamp(s, state->sizeVelocity, zoomRange.min, zoomRange.max, sizeElasticArea,
                                                sizeElasticity, dt);
        out = {state->focus, s};
        // The three results are stored first so that all three clamps run each frame; joining the
        // calls directly with && would skip the later ones while an earlier one is unsettled. The
        // end test reads this on the next frame, so the settled state is still applied.
        state->finished = fx && fy && fs;
        return true;
    };
    return CameraMove{std::move(step), std::move(completion)};
}

void WorldCameraController::RecordZoomLevel() {
    // Zero means that nothing is recorded, and the first record stands: after 5 is stored, another
    // call at size 3 keeps 5.
    if (recordedZoomLevel_ == 0) recordedZoomLevel_ = size();
}

void WorldCameraController::RestoreZoomLevel() {
    if (recordedZoomLevel_ == 0) return;
    ZoomCamera(recordedZoomLevel_, {0, 2});
    recordedZoomLevel_ = 0;
}

}  // namespace tamrows::client
