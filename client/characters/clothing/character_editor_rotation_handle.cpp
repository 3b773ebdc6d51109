/*
 * Turns the editor's preview with the pointer and lets it swing back after a drag. The drag events
 * change the turn or the returning_ flag, and while that flag is set each frame passes its length
 * to StepReturn.
 */
#include "client/characters/clothing/character_editor_rotation_handle.h"

#include <algorithm>
#include <cmath>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/ui_screen.h"
#include "engine/math/quaternion.h"

namespace tamrows::client {

void CharacterEditorRotationHandle::SetRotation(float value) {
    rotation_ = value;
    if (UIBlueprintView* view = target.Get()) view->setRotation(engine::math::Quaternion::FromEuler(0, value + 180, 0));
}

void CharacterEditorRotationHandle::OnEnabled() {
    if (target.Get() == nullptr) {
        if (UIScreen<>* screen = FindInParents<UIScreen<>>(true)) target = screen->FindInChildren<UIBlueprintView>(true);
    }
    returning_ = false;
    SetRotation(defaultRotation);
}

void CharacterEditorRotationHandle::OnPointerDown(engine::ui::PointerData&) { returning_ = false; }

void CharacterEditorRotationHandle::OnPointerClick(engine::ui::PointerData&) { callback.Invoke(); }

void CharacterEditorRotationHandle::OnDrag(engine::ui::PointerData& data) { SetRotation(rotation_ - data.delta.x * speed); }

void CharacterEditorRotationHandle::OnEndDrag(engine::ui::PointerData&) {
    returning_ = true;
    returnElapsed_ = 0;
}

void CharacterEditorRotationHandle::OnFrame() {
    if (!returning_) return;
    const GuiContext* context = GuiContext::Existing();
    // Without a context the step has length zero, so the swing waits and does not jump.
    StepReturn(context != nullptr ? context->clock().frameDuration : 0);
}

void CharacterEditorRotationHandle::StepReturn(float frameSeconds) {
    if (!returning_) return;
    returnElapsed_ += frameSeconds;
    if (returnElapsed_ >= kReturnSeconds) {
        returning_ = false;
        SetRotation(defaultRotation);
        return;
    }
    // Brings the difference into -180 to 180 degrees. From 200 to -20 it is -220, which becomes
    // 140; a frame of 0.02 seconds then moves a fifth of that, to 228.
    float difference = std::fmod(defaultRotation - rotation_, 360.0f);
    if (difference < 0) difference += 360;
    if (difference > 180) difference -= 360;
    SetRotation(rotation_ + difference * std::min(1.0f, 10 * frameSeconds));
}

}  // namespace tamrows::client
