/*
 * Routes pointer presses, drags, releases and frame ticks to one gesture control at a time, and
 * keeps the list of open world tooltips. A press or drag chooses a control and SetGestureControl
 * installs it; OnFrame then passes it the stored pointer and the elapsed time until it returns
 * false, the last touch lifts or another control takes over. The handlers share gesturePointer_,
 * currentGestureControl_ and tapStart_. Gestures end through StopGesture, which clears the last
 * two before it tells the control.
 */
#include <algorithm>

#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/engine_seams.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client {

using engine::ui::PointerData;

namespace {

InputModuleWithTutorial* InputModule() {
    ScreenController* screens = ScreenController::Instance();
    return screens != nullptr ? screens->inputModule.Get() : nullptr;
}

bool Below(const engine::core::SceneObject* node, const engine::core::SceneObject& ancestor) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &ancestor) return true;
    }
    return false;
}

}  // namespace

double WorldController::Now() const { return Engine::Clock().time(); }

// Both results start as null, so callers see no touch when neither the touchingPointers hook nor
// the input module is there. The hook wins when it is set.
void WorldController::TouchingPointers(PointerData*& first, PointerData*& second) const {
    first = second = nullptr;
    if (touchingPointers) {
        touchingPointers(&Owner(), first, second);
    } else if (InputModuleWithTutorial* module = InputModule()) {
        module->GetTouchingPointers(&Owner(), first, second);
    }
}

std::shared_ptr<IGestureControl> WorldController::CameraControl() {
    // The camera lives inside the controller: a handle that owns nothing.
    return std::shared_ptr<IGestureControl>(std::shared_ptr<void>(), &cameraController);
}

// The scene is asked first, then, outside a tutorial, the avatar; the first gesture returned takes
// the press.
void WorldController::OnPointerDown(PointerData& pointer) {
    gesturePointer_ = &pointer;
    GameScene* scene = currentScene();
    if (scene == nullptr) return;
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&Owner());
    if (auto gesture = scene->TapAt(pointer.position)) {
        SetGestureControl(std::move(gesture), &pointer);
        return;
    }
    WorldServices& services = WorldServices::Current();
    if (services.avatarExists() && !services.tutorialActive()) {
        if (auto avatar = services.avatarGestureControl()) {
            SetGestureControl(std::move(avatar), &pointer);
            return;
        }
    }
    // Acts only when the tap handling replaced the stored pointer; pinches start through begin-drag.
    if (gesturePointer_ != nullptr && gesturePointer_ != &pointer && gesturePointer_->button == pointer.button) {
        EnableCameraControl();
    }
}

void WorldController::OnBeginDrag(PointerData& pointer) {
    gesturePointer_ = &pointer;
    // With no gesture running the camera takes the drag at once; a running gesture gives way only
    // if its stopOnDrag is true.
    if (currentScene() != nullptr && (!GestureActive() || currentGestureControl_->stopOnDrag())) EnableCameraControl();
}

void WorldController::OnPointerUp(PointerData& pointer) {
    // Moves the gesture to a finger that is still down. With A and B touching and A lifted, first
    // == A gives B, and the gesture goes on; with A alone, second is null and the gesture stops
    // below.
    if (gesturePointer_ == &pointer || gesturePointer_ == nullptr || !gesturePointer_->pressedObject) {
        PointerData* first = nullptr;
        PointerData* second = nullptr;
        TouchingPointers(first, second);
        gesturePointer_ = first == &pointer ? second : first;
    }
    if (gesturePointer_ == nullptr && GestureActive()) StopGesture(&pointer);
}

void WorldController::OnFrame() {
    if (currentScene() == nullptr || !GestureActive()) return;
    if (gesturePointer_ != nullptr) {
        // Zero means that no start time is set, so the duration then counts from this frame and
        // the first update gets 0.
        if (tapStart_ == 0) tapStart_ = Now();
        const IGestureControl* control = currentGestureControl_.get();
        // Held while it runs: the control may give the pointer to another during the call.
        const std::shared_ptr<IGestureControl> running = currentGestureControl_;
        if (running->UpdateGestureControl(gesturePointer_, static_cast<float>(Now() - tapStart_))) return;
        // The update may have stopped or replaced its own control; going on to StopGesture would
        // then end the newcomer.
        if (currentGestureControl_.get() != control) return;
    }
    StopGesture(nullptr);
}

void WorldController::OnFrameEnd() { cameraController.Update(); }

void WorldController::StopGesture(PointerData* pointer) {
    if (!GestureActive()) return;
    // Emptied before the control is called, so a nested StopGesture finds nothing to stop, and a
    // successor installed from inside StopGestureControl is not cleared here.
    const std::shared_ptr<IGestureControl> control = std::move(currentGestureControl_);
    currentGestureControl_ = nullptr;
    const float duration = static_cast<float>(Now() - tapStart_);
    tapStart_ = 0;
    control->StopGestureControl(pointer, duration);
}

void WorldController::SetGestureControl(std::shared_ptr<IGestureControl> control, PointerData* pointer) {
    if (pointer == nullptr) {
        if (activePointer) {
            pointer = activePointer();
        } else if (InputModuleWithTutorial* module = InputModule()) {
            pointer = module->activePointer();
        }
    }
    gesturePointer_ = pointer;
    // The pointer is stored even when nothing starts. With a null pointer, a running gesture is
    // stopped by the next OnFrame; with a null control, it carries on with the new pointer.
    if (pointer == nullptr || !control) return;
    pointer->pressedObject = &Owner();
    pointer->dragObject = &Owner();
    // The old control hears its stop, with a null pointer, before the new one hears its start.
    if (GestureActive()) StopGesture(nullptr);
    // The camera is left out because EnableCameraControl has closed the tooltips already. A
    // control with stopOnDrag leaves them open until a drag brings in the camera.
    if (control.get() != static_cast<IGestureControl*>(&cameraController) && !control->stopOnDrag()) CloseTooltips();
    currentGestureControl_ = std::move(control);
    tapStart_ = Now();
    currentGestureControl_->StartGestureControl(gesturePointer_);
}

void WorldController::StopGestureControl(const IGestureControl* control) {
    // The identity check keeps a control that has lost the pointer from ending its successor.
    if (control != nullptr && control == currentGestureControl_.get()) StopGesture(nullptr);
}

// Tooltips close even when an active tutorial then refuses the camera; in that case the current
// gesture keeps running.
void WorldController::EnableCameraControl() {
    CloseTooltips();
    WorldServices& services = WorldServices::Current();
    if (services.tutorialActive() && !services.tutorialAllowsCameraControl()) return;
    SetGestureControl(CameraControl(), gesturePointer_);
}

std::vector<IWorldTooltip*> WorldController::allTooltips() const {
    std::vector<IWorldTooltip*> open;
    for (const TooltipEntry& entry : tooltips_) {
        if (entry.object) open.push_back(entry.tooltip);
    }
    return open;
}

void WorldController::CloseTooltips() {
    if (tooltips_.empty()) return;
    std::vector<TooltipEntry> copy;
    // The walk uses a private copy, so a Close that calls back into RemoveTooltip cannot
    // invalidate the iteration. Entries with an empty object handle are dropped on the way.
    copy.swap(tooltips_);
    const std::int64_t frame = Engine::Clock().frameCount();
    for (const TooltipEntry& entry : copy) {
        if (!entry.object) continue;
        // A tooltip opened in frame 120 survives a call in frame 120 and closes on one in frame
        // 121, so the input that opened it does not also close it.
        if (entry.tooltip->openFrame() == frame) {
            tooltips_.push_back(entry);
        } else {
            entry.tooltip->Close();
        }
    }
}

void WorldController::RemoveTooltip(const IWorldTooltip& tooltip) {
    const auto found = std::find_if(tooltips_.begin(), tooltips_.end(), [&](const TooltipEntry& e) { return e.tooltip == &tooltip; });
    if (found != tooltips_.end()) tooltips_.erase(found);
}

bool WorldController::HasTooltipOfKind(const EntityBehaviour& behaviour, bool (*isKind)(IWorldTooltip&)) const {
    const EntityController* controller = behaviour.controller();
    const WorldUIRoot* container = controller != nullptr ? controller->ui().GetContainerIfExists() : nullptr;
    if (container == nullptr) return false;
    return std::any_of(tooltips_.begin(), tooltips_.end(), [&](const TooltipEntry& entry) {
        return entry.object && isKind(*entry.tooltip) && Below(entry.object.Get(), container->Owner());
    });
}

bool WorldController::IsWorldBlockedByUI(engine::math::Vector2 screenPos) const {
    engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
    if (events == nullptr) return false;
    PointerData probe;
    probe.position = screenPos;
    std::vector<engine::ui::UiHit> hits;
    events->HitAll(probe, hits);
    if (hits.empty()) return false;
    // Only the first hit decides: a hit on the controller's own object or below it leaves the
    // world open to input, and a hit elsewhere blocks it.
    return !Below(hits.front().object, Owner());
}

}  // namespace tamrows::client
