#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/presentation/drag_and_zoom_state.h"
#include "client/world/camera_projection_controller.h"
#include "client/world/world_fields.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client {

// The waiter of a scripted camera move, told once how the move ended: `reached` true when it ran
// to its end, false when another move replaced it, a high-priority move refused it, a gesture
// took the camera or the move was stopped.
using CameraMoveDone = std::function<void(bool reached)>;

// The one report of a move's end to its waiter; every call after the first does nothing, so the
// routine (at its end) and the camera (on a replacement or a stop) may both report.
class CameraMoveCompletion {
public:
    explicit CameraMoveCompletion(CameraMoveDone done) : done_(std::move(done)) {}
    void End(bool reached) {
        if (!done_) return;
        CameraMoveDone done = std::move(done_);
        done_ = nullptr;
        done(reached);
    }

private:
    CameraMoveDone done_;
};

// One scripted camera move: each call of `step` is one frame's step, which writes the state to
// apply and answers true, or answers false once the move has ended; `completion`, when set, tells
// the move's waiter how it ended. Copies share the completion.
struct CameraMove {
    std::function<bool(DragAndZoomState& state)> step;
    std::shared_ptr<CameraMoveCompletion> completion;

    explicit operator bool() const { return static_cast<bool>(step); }
};

// The world camera: a focus point in the move area's local plane and a zoom size (the
// projection's size: degrees of vertical field of view to the projection, half the visible
// height in world units to the rectangles). It keeps the focus inside the scene's view area with
// elastic margins, drags and pinches under the world pointer, gives a released drag its inertia,
// zooms by wheel, and runs scripted moves; a high-priority move refuses user gestures and, when
// it ends, asks the popup queue to check. A serializable part of the world controller, which
// starts it, hands it the pointer and calls Update once per frame after every other update.
// Main thread.
class WorldCameraController : public IGestureControl {
public:
    // Authored.
    engine::core::ObjectRef<engine::core::SceneObject> cameraHolder;
    engine::core::ObjectRef<engine::view::Camera> mainCamera;
    engine::core::ObjectRef<engine::view::Camera> lightingCamera;
    // Its local plane z = 0 is the ground plane (x along world x, y along world z).
    engine::core::ObjectRef<engine::core::SceneObject> moveArea;
    float scrollWheelCoef = 1;
    FloatRange zoomRange{1, 10};
    float sizeElasticity = 3;
    float sizeElasticArea = 1;
    float elasticity = 3;
    float elasticAreaX = 5;
    float elasticAreaY = 7;
    float decelerationLinear = 1;
    float decelerationExpo = 2;
    float dragVelocityCoef = 1;
    CameraProjectionController projectionController;

    // --- Life cycle ---
    // The engine's camera is not an authored component: without an authored main camera the rig
    // gets one on the camera holder's child "Main camera" (made when absent, 114.6 units back
    // along the view direction, looking down at 30°), at depth 0, which the projection drives.
    void EnsureMainCamera();
    // Starts the projection, takes the focus under the viewport centre and the size from the main
    // camera's distance and field of view, and copies the projection settings to the lighting camera.
    void Start();
    // The scene's view area (the move area's position and size) and zoom range, then a clamp.
    void SetScene(engine::math::Rect viewArea, float zoomMin, float zoomMax);
    // The per-frame step: a new screen size rebuilds the projection, the running move steps, the
    // mouse wheel zooms (hard-clamped), and the camera is placed when it changed.
    void Update();

    // --- Queries ---
    float size() const { return projectionController.size(); }
    DragAndZoomState state() const { return {localFocus_, size()}; }
    engine::math::Vector2 localFocus() const { return localFocus_; }
    engine::math::Vector2 worldFocus() const { return worldFocus_; }
    engine::math::Vector2 screenCenterPosition() const { return worldFocus_; }
    engine::math::Rect dragRect() const { return dragRect_; }
    engine::math::Vector2 dragVelocity() const { return dragVelocity_; }
    bool hasControlRoutine() const { return static_cast<bool>(controlRoutine_); }
    bool hasControlRoutineHighPriority() const { return hasControlRoutine() && routineHighPriority_; }
    // (worldFocus − offset, 2 × offset) in the ground plane.
    engine::math::Rect GetScreenViewRect() const;
    bool FastVisibilityTest(engine::math::Vector3 p, float radius) const;
    // The camera rect offset at size s: (aspect × s, 2 × s).
    engine::math::Vector2 CameraRectOffset(float s) const;
    // The move area's rectangle shrunk by the offset at size s on every side.
    engine::math::Rect GetDragRect(float s) const;

    // --- Conversions ---
    // With v the point in the move area's space: (v.x, v.y − √3·v.z).
    engine::math::Vector2 WorldToLocal(engine::math::Vector3 world) const;
    engine::math::Vector2 WorldToLocalVector(engine::math::Vector3 world) const;
    // The focus that shows p at the screen offset `screenPos` (in the view's half extents) at size
    // s, corrected for the safe area.
    engine::math::Vector2 ConvertWorldPositionToLocalPosition(engine::math::Vector3 p, float s,
                                                             engine::math::Vector2 screenPos) const;
    // The ray's meeting point with the move area's plane, in local coordinates ((0, 0) when none).
    engine::math::Vector2 MoveAreaCast(const engine::math::Ray& ray) const;

    // --- Direct placement ---
    void SetLocalFocus(engine::math::Vector2 point);
    // Places at once (size −1 keeps it); a running move goes on.
    void WarpTo(engine::math::Vector3 worldPoint, float size, engine::math::Vector2 screenPos);
    void ClampCamera(bool extraArea);
    engine::math::Vector2 ClampPosition(bool hard, engine::math::Vector2 point, float size) const;
    // Hard-clamps the target's focus and answers the suggested duration: 0.4 × √(max(focus
    // distance, |size change| × 6)).
    float ClampTarget(DragAndZoomState& target) const;
    void UpdateDragRect() { dragRect_ = GetDragRect(size()); }
    void UpdateCamera();
    // Sets the projection's size (and rebuilds it).
    void SetSize(float value) { projectionController.SetSize(value); }

    // --- Scripted moves ---
    // A smooth move of high priority to show the world point at the screen offset (size −1 keeps
    // it); replaces any move (whose waiter is told it was cancelled). `onComplete` is told once how
    // this move ended. Answers the duration.
    float MoveCameraTo(engine::math::Vector3 worldPoint, float size, engine::math::Vector2 screenPos,
                       CameraMoveDone onComplete = {});
    // Moves just enough to show the local box (p0, p1) at the current size; 0 and nothing when it
    // is in view (then `onComplete` is told at once that it reached its end). Duration −1: 0.4 ×
    // √distance.
    float MoveCameraToShow(engine::math::Vector2 p0, engine::math::Vector2 p1, float duration,
                           CameraMoveDone onComplete = {});
    float MoveCameraToShowPoint(engine::math::Vector3 worldPoint, float radius);
    // Moves just enough to show a UI rectangle that floats over the world: inside a world UI
    // container, the rectangle's corners are taken relative to the container's anchor (one screen
    // pixel standing for as much ground as the projection shows per pixel); outside one, a move
    // to the rectangle's own position at the current size.
    void MoveCameraToShowRect(const engine::ui::UiRect& rect);
    // The elastic routine with that velocity, of high priority, replacing any move.
    void MoveCameraToEdge(engine::math::Vector2 velocity, CameraMoveDone onComplete = {});
    // A low-priority smooth zoom to `size` with the focus moved by `offset`.
    void ZoomCamera(float size, engine::math::Vector2 offset);
    // Runs `routine` unless a high-priority move runs and `overrideUserInput` is not set (a
    // refused routine's waiter is told it was cancelled).
    void RunControlRoutine(CameraMove routine, bool overrideUserInput);
    // Drops the running move, telling its waiter it was cancelled; a high-priority one asks the
    // popup queue to check.
    void StopControlRoutine();
    // The inertia and elastic return: one state per frame until settled and slow.
    CameraMove ElasticClampRoutine(engine::math::Vector2 velocity,
                                   std::function<engine::math::Vector2(engine::math::Vector2)> velocityUpdate,
                                   CameraMoveDone onComplete);
    // The inertia's slowdown over one frame.
    engine::math::Vector2 DecelerateVelocity(engine::math::Vector2 v) const;
    // The presentation's smooth move from the current state to `target` over `duration` seconds,
    // landing exactly on it; then `onComplete` (reached).
    CameraMove SmoothMoveTo(DragAndZoomState target, float duration, CameraMoveDone onComplete);

    // --- Zoom memory ---
    void RecordZoomLevel();
    void SetZoomLevelToRestore(float value) { recordedZoomLevel_ = value; }
    void RestoreZoomLevel();
    float recordedZoomLevel() const { return recordedZoomLevel_; }

    // --- Gesture control ---
    void StartGestureControl(engine::ui::PointerData* pointer) override;
    bool UpdateGestureControl(engine::ui::PointerData* pointer, float duration) override;
    void StopGestureControl(engine::ui::PointerData* pointer, float duration) override;
    bool stopOnDrag() const override { return false; }
    // One frame of touches (null: none): pinch, then drag with the fingers' centre.
    void ProcessTouches(const engine::ui::PointerData* first, const engine::ui::PointerData* second);

    // The first two pointers pressing the world controller's object (set by the controller).
    std::function<void(engine::ui::PointerData*& first, engine::ui::PointerData*& second)> touchingPointers;

private:
    float FrameTime() const;
    engine::math::Vector2 ScreenSize() const;
    // Makes `routine` the running move (null: none) with that priority; the move it replaces has
    // its waiter told that it was cancelled, after the new one is in place, so a waiter that moves
    // the camera again wins.
    void ReplaceControlRoutine(CameraMove routine, bool highPriority);

    engine::math::Vector2 localFocus_{};
    engine::math::Vector2 worldFocus_{};
    engine::math::Vector2 cameraRectOffset_{};
    engine::math::Rect dragRect_{};
    engine::math::Vector2 dragVelocity_{};
    CameraMove controlRoutine_;
    bool routineHighPriority_ = false;
    // Counts the moves made running, so a step that replaced its own move is not taken for its end.
    std::uint64_t routineGeneration_ = 0;
    int prevNumTouches_ = 0;
    float prevDistBetweenTouches_ = 0;
    engine::math::Vector2 prevDragCenter_{};
    bool cameraChanged_ = false;
    float recordedZoomLevel_ = 0;
    engine::math::Vector2Int lastScreenSize_{};
    // The move area's rectangle in its local plane: from its origin, the view area's size.
    engine::math::Vector2 moveAreaSize_{};

public:
    BOOST_DESCRIBE_CLASS(WorldCameraController, (),
                         (cameraHolder, mainCamera, lightingCamera, moveArea, scrollWheelCoef, zoomRange, sizeElasticity,
                          sizeElasticArea, elasticity, elasticAreaX, elasticAreaY, decelerationLinear, decelerationExpo,
                          dragVelocityCoef, projectionController),
                         (), ())
};

}  // namespace tamrows::client
