/*
 * Lets a button's icon be dragged out over the world. ActivateButton makes the button the world
 * controller's gesture control; each update puts the icon under the finger and passes the pointer
 * to DragOverWorld, and the stop brings the icon back to its slot.
 */
#include "client/screens/home/tools/tool_drag_button.h"

#include "client/scene/scene_utils.h"

namespace tamrows::client {

void ToolDragButtonBase::ActivateButton(engine::ui::PointerData* pointer) {
    if (!interactable) return;
    if (WorldController* world = WorldController::Instance()) world->SetGestureControl(SelfGesture(), pointer);
}

void ToolDragButtonBase::SetNonMaskableIcon() {
    if (engine::ui::UiGraphic* icon = image.Get()) icon->maskable = false;
}

// A return still running from the last drag would pull the icon away from the finger.
void ToolDragButtonBase::StartGestureControl(engine::ui::PointerData*) { tween.Stop(); }

bool ToolDragButtonBase::UpdateGestureControl(engine::ui::PointerData* pointer, float) {
    if (pointer == nullptr) return true;
    if (engine::ui::UiGraphic* icon = image.Get()) SceneUtils::SetScreenPos(icon->Owner(), pointer->position);
    return DragOverWorld(*pointer);
}

void ToolDragButtonBase::StopGestureControl(engine::ui::PointerData*, float) {
    engine::ui::UiGraphic* icon = image.Get();
    if (icon == nullptr) return;
    icon->maskable = true;
    // With its screen closed there is no flight to show, so the icon is put back at once.
    if (!Owner().ActiveInHierarchy()) {
        tween.Stop();
        icon->Owner().localPosition = {};
        return;
    }
    // The icon may be destroyed during the flight, so the step holds a reference it can test
    // instead of a bare pointer.
    const engine::core::ObjectRef<engine::ui::UiGraphic> target(icon);
    tween.Start(
        *this,
        [target](float factor) {
            if (engine::ui::UiGraphic* alive = target.Get()) {
                engine::core::SceneObject& node = alive->Owner();
                // Scales the current position, so steps multiply: factors 0.9 and 0.5 take 100 to
                // 90 and then 45. Factor 0 lands exactly on the slot.
                node.localPosition = factor > 0 ? node.localPosition * factor : engine::math::Vector3{};
            }
        },
        kReturnSeconds);
}

std::shared_ptr<IGestureControl> ToolDragButtonBase::SelfGesture() {
    // Shares no ownership: the pointer has an empty owner and never deletes the button, which must
    // therefore outlive the gesture.
    return std::shared_ptr<IGestureControl>(std::shared_ptr<void>(), static_cast<IGestureControl*>(this));
}

}  // namespace tamrows::client
