/*
 * Keeps a focus point and a zoom size for the world view and turns gestures, wheel input and
 * scripted moves into changes of that pair. The focus is stored twice, in the move area's plane
 * and in world ground coordinates, and both are written together. Changes to the focus only raise
 * a flag; the per-frame step places the camera holder once at its end, except for a warp, which
 * places it at once. The permitted focus rectangle depends on the size, so it is recomputed after
 * the size changes and before the focus is clamped to it.
 */
#include "client/world/world_camera_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/safe_area.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/math/world_utils.h"
#include "engine/input/input_state.h"
#include "engine/math/comparison.h"

namespace tamrows::client {

using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector3;

float WorldCameraController::FrameTime() const { return Engine::Clock().frameDuration(); }

// Answers (0, 0) when there is no display, so callers test the size before dividing by it.
Vector2 WorldCameraController::ScreenSize() const {
    if (const engine::platform::DisplayFacts* display = engine::view::Cameras::Display()) {
        return {static_cast<float>(display->width), static_cast<float>(display->height)};
    }
    return {};
}

void WorldCameraController::EnsureMainCamera() {
    engine::core::SceneObject* holder = cameraHolder.Get();
    if (!mainCamera && holder != nullptr) {
        engine::core::SceneObject* object = nullptr;
        for (engine::core::SceneObject* child : holder->Children()) {
            if (child->name == "Main camera") object = child;
        }
        if (object == nullptr) {
            object = &holder->Table().Create("Main camera", holder);
            // In the move area's space (z downwards): 114.6 units back along (0, −√3/2, −1/2),
            // where the size in degrees of field of view matches half the visible height.
            object->localPosition = {0, -99.24755f, -57.29578f};
            object->localRotation = engine::math::Quaternion::FromEuler(-60, 0, 0);
        }
        // A child that was found but has no camera component gets one here too. The near and far
        // planes, 10 and 200, enclose the distance of about 114.6 at which the view's centre meets
        // the ground.
        engine::view::Camera* camera = object->Get<engine::view::Camera>();
        if (camera == nullptr) {
            camera = &object->Add<engine::view::Camera>();
            camera->depth = 0;
            camera->fieldOfView = projectionController.size();
            camera->nearPlane = 10;
            camera->farPlane = 200;
        }
        mainCamera = camera;
    }
    // The main camera is added only to an empty list, so an authored list stays as it is and a
    // repeated call adds no duplicate.
    if (projectionController.cameras.empty() && mainCamera) projectionController.cameras.push_back(mainCamera);
}

void WorldCameraController::Start() {
    projectionController.Start();
    engine::view::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    // Without a screen (a tool reading the boot scene) the camera has no rays: the focus stays.
    if (camera->PixelWidth() > 0 && camera->PixelHeight() > 0) SetLocalFocus(MoveAreaCast(camera->ViewportToRay({0.5f, 0.5f})));
    // The camera hangs off the holder, which stands on the focus, so the length of its local
    // position is its distance from the point it looks at.
    const float distance = engine::math::Length(camera->Owner().localPosition);
    constexpr float degreesToRadians = 3.14159265358979f / 180;
    // Half the visible height at that distance becomes the size: 114.6 units and a field of view
    // of 8° give 114.6 × tan 4° ≈ 8.01. This comes before the lighting camera copies its settings,
    // because setting the size rebuilds the projection.
    SetSize(distance * std::tan(camera->fieldOfView * degreesToRadians / 2));
    if (engine::view::Camera* lighting = lightingCamera.Get()) {
        lighting->orthographic = camera->orthographic;
        lighting->orthographicSize = camera->orthographicSize;
        lighting->fieldOfView = camera->fieldOfView;
        lighting->nearPlane = camera->nearPlane;
        lighting->farPlane = camera->farPlane;
    }
}

void WorldCameraController::SetScene(Rect viewArea, float zoomMin, float zoomMax) {
    zoomRange = {zoomMin, zoomMax};
    if (engine::core::SceneObject* area = moveArea.Get()) {
        // The view area's corner is given along the area's own axes, while localPosition is in its
        // parent's, hence the rotation.
        area->localPosition = area->localRotation * Vector3{viewArea.x, viewArea.y, 0};
    }
    // Must be set before the clamp below, which derives the drag rectangle from it.
    moveAreaSize_ = {viewArea.width, viewArea.height};
    ClampCamera(true);
}

// The ground is seen at 30°, so a strip of it looks half as deep as it is (sin 30° = 1/2), and
// half a view height of s covers 2 × s of ground. At 1920 × 1080 and s = 5 the offset is about
// (8.89, 10).
Vector2 WorldCameraController::CameraRectOffset(float s) const {
    const Vector2 screen = ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    return {aspect * s, 2 * s};
}

// The focus may roam here without the view leaving the area. For a 100 × 60 area, a 2:1 screen and
// s = 5 the offset is (10, 10) and the result {10, 10, 80, 40}. Width or height turns negative
// when the view is larger than the area; ClampPosition deals with that.
Rect WorldCameraController::GetDragRect(float s) const {
    const Vector2 offset = CameraRectOffset(s);
    return {offset.x, offset.y, moveAreaSize_.x - 2 * offset.x, moveAreaSize_.y - 2 * offset.y};
}

Rect WorldCameraController::GetScreenViewRect() const {
    return {worldFocus_.x - cameraRectOffset_.x, worldFocus_.y - cameraRectOffset_.y, 2 * cameraRectOffset_.x,
            2 * cameraRectOffset_.y};
}

// Compares the point's ground position with the view rectangle, grown by radius on both axes. With
// the focus at (0, 0) and an offset of (10, 10), the point (0, 4, 5) lands at 5 + 4√3 ≈ 11.93, so
// radius 2 passes and radius 1 does not. The offset is the one stored by the last UpdateCamera,
// not one computed from the current size.
bool WorldCameraController::FastVisibilityTest(Vector3 p, float radius) const {
    const float y = p.z + p.y * WorldUtils::Z_TO_Y_RATIO;
    return std::fabs(p.x - worldFocus_.x) < cameraRectOffset_.x + radius &&
           std::fabs(y - worldFocus_.y) < cameraRectOffset_.y + radius;
}

Vector2 WorldCameraController::WorldToLocal(Vector3 world) const {
    const engine::core::SceneObject* area = moveArea.Get();
    // Without a move area the world axes are rearranged to the same layout, with z pointing down.
    // The height term then adds: (4, 3, −6) gives y = −6 + 3√3 ≈ −0.80.
    const Vector3 v = area != nullptr ? area->ToLocalPoint(world) : Vector3{world.x, world.z, -world.y};
    return {v.x, v.y - WorldUtils::Z_TO_Y_RATIO * v.z};
}

Vector2 WorldCameraController::WorldToLocalVector(Vector3 world) const {
    const engine::core::SceneObject* area = moveArea.Get();
    // Maps a direction, so the area's position plays no part; differences between points belong
    // here and points in WorldToLocal.
    const Vector3 v = area != nullptr ? area->LocalToWorld().Inverse().MapDirection(world) : Vector3{world.x, world.z, -world.y};
    return {v.x, v.y - WorldUtils::Z_TO_Y_RATIO * v.z};
}

Vector2 WorldCameraController::ConvertWorldPositionToLocalPosition(Vector3 p, float s, Vector2 screenPos) const {
    const Vector2 screen = ScreenSize();
    const float W = screen.x, H = screen.y;
    Rect safe = SafeAreaInfo::SafeArea();
    // An empty safe area stands for the whole screen, which makes the vertical correction b zero:
    // 0 + H/2 − H/2.
    if (!(safe.width > 0 && safe.height > 0)) safe = {0, 0, W, H};
    const float m = std::min(W, 2 * H);
    // Without a screen the divisions by m and H have no meaning, so the point's plain ground
    // position is the answer.
    if (!(m > 0 && H > 0)) return WorldToLocal(p);
    const float k = 2 * s / m;
    const float b = k * (safe.y + safe.height / 2 - H / 2);
    const Vector3 U = WorldUtils::CameraUpward;
    const Vector3 q{p.x - (screenPos.x * s * m / H + k * (safe.x + safe.width / 2 - m / 2)) + b * U.x,
                    p.y - screenPos.y * s + b * U.y, p.z + b * U.z};
    return WorldToLocal(q);
}

Vector2 WorldCameraController::MoveAreaCast(const engine::math::Ray& ray) const {
    Vector2 local{};
    if (const engine::core::SceneObject* area = moveArea.Get()) SceneUtils::RaycastLocal(*area, ray, local);
    return local;
}

// Does no clamping: callers pass a point that is already limited. The holder does not move until
// UpdateCamera runs.
void WorldCameraController::SetLocalFocus(Vector2 point) {
    localFocus_ = point;
    const engine::core::SceneObject* area = moveArea.Get();
    const Vector3 world = area != nullptr ? area->ToWorldPoint({point.x, point.y, 0}) : Vector3{point.x, 0, point.y};
    worldFocus_ = {world.x, world.z};
    cameraChanged_ = true;
}

void WorldCameraController::UpdateCamera() {
    if (engine::core::SceneObject* holder = cameraHolder.Get()) holder->localPosition = {localFocus_.x, localFocus_.y, 0};
    // Refreshed together with the holder, so the visibility queries use the extent of the last
    // placement.
    cameraRectOffset_ = CameraRectOffset(size());
}

void WorldCameraController::WarpTo(Vector3 worldPoint, float newSize, Vector2 screenPos) {
    if (newSize == -1) newSize = size();
    // Set before the focus is clamped, and newSize is passed on explicitly, so conversion, clamp
    // and projection all work with the same zoom.
    SetSize(newSize);
    SetLocalFocus(ClampPosition(true, ConvertWorldPositionToLocalPosition(worldPoint, newSize, screenPos), newSize));
    UpdateCamera();
}

void WorldCameraController::ClampCamera(bool extraArea) {
    const float e = extraArea ? sizeElasticArea : 0.0f;
    // A range narrower than twice the margin has no inside: its middle is the only safe size.
    const float low = zoomRange.min + e, high = zoomRange.max - e;
    // With a range of 1 to 10 and a margin of 1 the size is held to 2 to 9. With 4 to 5 the bounds
    // cross (5 and 4) and the size becomes 4.5.
    const float clamped = low <= high ? std::clamp(size(), low, high) : (zoomRange.min + zoomRange.max) / 2;
    if (clamped != size()) SetSize(clamped);
    UpdateDragRect();
    SetLocalFocus(ClampPosition(true, localFocus_, size()));
}

// A hard clamp keeps to the drag rectangle; a soft one lets the focus stray by the elastic
// margins, which the elastic routine then pulls back. The rectangle is computed for the given s,
// so a target can be clamped for a zoom that is not in force yet.
Vector2 WorldCameraController::ClampPosition(bool hard, Vector2 p, float s) const {
    const Rect r = GetDragRect(s);
    const Vector2 lo = r.min(), hi = r.max();
    const float ex = hard ? 0.0f : elasticAreaX, ey = hard ? 0.0f : elasticAreaY;
    // A drag rectangle turned inside out (a view wider than the area) is clamped to its centre.
    const auto clampAxis = [](float v, float low, float high) { return low <= high ? std::clamp(v, low, high) : (low + high) / 2; };
    return {clampAxis(p.x, lo.x - ex, hi.x + ex), clampAxis(p.y, lo.y - ey, hi.y + ey)};
}

// The duration is measured from the current focus and size, so call it before the move starts. A
// distance of 25 at constant size gives 0.4 × 5 = 2; a size change of 1.5 alone counts as 9 and
// gives 1.2.
float WorldCameraController::ClampTarget(DragAndZoomState& target) const {
    target.focusPoint = ClampPosition(true, target.focusPoint, target.size);
    const float distance = engine::math::Distance(localFocus_, target.focusPoint);
    return 0.4f * std::sqrt(std::max(distance, std::fabs(target.size - size()) * 6));
}

void WorldCameraController::Update() {
    const Vector2 screen = ScreenSize();
    const engine::math::Vector2Int screenSize{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    if (screenSize != lastScreenSize_) {
        lastScreenSize_ = screenSize;
        // Setting the same value again is deliberate: it rebuilds the projection for the new
        // screen shape.
        SetSize(size());
    }
    if (controlRoutine_) {
        DragAndZoomState state = this->state();
        // A copy: the move may replace itself while it steps (its waiter may start the next one).
        CameraMove routine = controlRoutine_;
        // If a waiter starts another move from within its callback, the counter no longer matches
        // and that new move is not stopped below.
        const std::uint64_t generation = routineGeneration_;
        if (routine.step(state)) {
            cameraChanged_ = true;
            SetSize(state.size);
            SetLocalFocus(ClampPosition(false, state.focusPoint, state.size));
        } else {
            // Ran to its end: its waiter hears so before the move is dropped.
            if (routine.completion) routine.completion->End(true);
            // The waiter has had its report by now, so the cancellation sent from here does
            // nothing; the call still clears the move and, for one of high priority, triggers the
            // popup check.
            if (generation == routineGeneration_) StopControlRoutine();
        }
    }
    float wheel = 0;
    if (GuiContext* context = GuiContext::Existing(); context != nullptr && context->input) wheel = context->input().ScrollWheel();
    if (wheel != 0) {
        cameraChanged_ = true;
        // A positive wheel value zooms in: size 5, wheel 1 and a coefficient of 1 give 4. The
        // clamp that follows uses the full zoom range without the margin.
        SetSize(size() - wheel * scrollWheelCoef);
        ClampCamera(false);
    }
    if (cameraChanged_) UpdateCamera();
    cameraChanged_ = false;
}

void WorldCameraController::StartGestureControl(engine::ui::PointerData*) {
    // A gesture takes over from a low-priority move such as inertia, while a high-priority one
    // goes on. Only low priority is dropped here, so no popup check is due.
    if (!hasControlRoutineHighPriority()) ReplaceControlRoutine({}, false);
    UpdateDragRect();
    prevNumTouches_ = 0;
}

bool WorldCameraController::UpdateGestureControl(engine::ui::PointerData*, float) {
    if (hasControlRoutineHighPriority()) return false;
    engine::ui::PointerData* first = nullptr;
    engine::ui::PointerData* second = nullptr;
    if (touchingPointers) touchingPointers(first, second);
    ProcessTouches(first, second);
    return true;
}

void WorldCameraController::ProcessTouches(const engine::ui::PointerData* first, const engine::ui::PointerData* second) {
    Vector2 centre{};
    int count = 0;
    if (first != nullptr && second != nullptr) {
        // The distance never counts as less than a fifth of the screen width, so fingers close
        // together cannot cause huge zoom ratios: on a width of 1000, 100 pixels count as 200.
        const float dist = std::max(engine::math::Distance(first->position, second->position), 0.2f * ScreenSize().x);
        if (prevNumTouches_ == 2 && dist > 0 && prevDistBetweenTouches_ > 0) {
            // The logarithm makes opening and closing symmetric. At size 5, spreading from 400 to
            // 500 pixels gives 5 × ln 0.8 ≈ −1.12, a zoom in.
            const float delta = size() * std::log(prevDistBetweenTouches_ / dist);
            SetSize(MathUtils::SmoothClamp(size(), zoomRange.min, zoomRange.max, delta, sizeElasticArea));
            // The drag step below limits the focus with the stored rectangle, which has to match
            // the new size first.
            UpdateDragRect();
        }
        prevDistBetweenTouches_ = dist;
        centre = (first->position + second->position) * 0.5f;
        count = 2;
    } else if (const engine::ui::PointerData* one = first != nullptr ? first : second) {
        centre = one->position;
        count = 1;
    }
    // When a finger joins or leaves, the centre jumps from a fingertip to a midpoint or back. Such
    // a frame only records the new centre, so the view does not jump with it.
    if (count == prevNumTouches_ && count > 0) {
        engine::view::Camera* camera = mainCamera.Get();
        if (camera != nullptr && (camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0)) camera = nullptr;
        // Both centres are cast through the same camera placement, and previous minus current
        // moves the focus against the finger, so the ground follows the drag. Without a usable
        // camera, raw screen positions stand in.
        const Vector2 a = camera != nullptr ? MoveAreaCast(camera->ScreenToRay(prevDragCenter_)) : prevDragCenter_;
        const Vector2 b = camera != nullptr ? MoveAreaCast(camera->ScreenToRay(centre)) : centre;
        const Vector2 delta = a - b;
        const float dt = FrameTime();
        // A frame of no length measures no speed (the last one stands).
        if (dt > 0) dragVelocity_ = delta * (dragVelocityCoef / dt);
        Vector2 focus = localFocus_;
        focus.x = MathUtils::SmoothClamp(focus.x, dragRect_.min().x - elasticAreaX, dragRect_.max().x + elasticAreaX, delta.x, elasticAreaX);
        focus.y = MathUtils::SmoothClamp(focus.y, dragRect_.min().y - elasticAreaY, dragRect_.max().y + elasticAreaY, delta.y, elasticAreaY);
        SetLocalFocus(focus);
    }
    prevDragCenter_ = centre;
    prevNumTouches_ = count;
}

void WorldCameraController::StopGestureControl(engine::ui::PointerData* pointer, float) {
    prevNumTouches_ = 0;
    if (pointer != nullptr) {
        // The velocity is passed by value, so clearing the member afterwards does not affect the
        // routine. Being of low priority, the routine is refused while a high-priority move runs.
        RunControlRoutine(ElasticClampRoutine(dragVelocity_, [this](Vector2 v) { return DecelerateVelocity(v); }, nullptr),
                          false);
    }
    dragVelocity_ = {};
}

}  // namespace tamrows::client
