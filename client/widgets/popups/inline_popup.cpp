/*
 * Shows and hides a popup in place; since Show clears closing and Die returns without it, a popup
 * reopened during its close stays visible.
 */
#include "client/widgets/popups/inline_popup.h"

namespace tamrows::client {

void InlinePopup::Show() {
    closing = false;
    Owner().SetActive(true);
    (void)Fade(true, false);
}

void InlinePopup::OnPointerClick(engine::ui::PointerData& data) {
    if (data.pressedObject.Get() == &Owner()) Close();
}

void InlinePopup::Die() {
    if (!closing) return;
    NotifyCloseListeners();
    Owner().SetActive(false);
}

}  // namespace tamrows::client
