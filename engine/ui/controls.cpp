/*
 * Decides whether a control takes input now; a button asks this on a left click before invoking
 * its listeners.
 */
#include "engine/ui/controls.h"

#include "engine/ui/ui_group.h"

namespace engine::ui {

bool SelectableControl::IsInteractable() const {
    return interactable && ActiveAndEnabled() && UiGroup::Of(Owner()).interactable;
}

void Button::OnPointerClick(PointerData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
