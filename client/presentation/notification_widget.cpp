/*
 * Keeps a ribbon up for a limited time using the object's active flag and one hide timer. The
 * timer runs on the GUI context's routine runner, keyed to this component, so without a context
 * none is started and the ribbon stays until it is hidden another way.
 */
#include "client/presentation/notification_widget.h"

#include "client/gui/core/gui_context.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

void NotificationWidget::OnDisabled() {
    // Disabling the component hides the ribbon; a deactivation in progress needs nothing more.
    if (Owner().ActiveSelf() && !IsBeingDestroyed()) Owner().SetActive(false);
}

void NotificationWidget::Show(const std::string& message, float hideTimeout, NotificationColor color) {
    const engine::core::SceneObject* parent = Owner().Parent();
    if (parent != nullptr && !parent->ActiveInHierarchy()) return;
    LText* label = text.Get();
    if (Owner().ActiveSelf() && label != nullptr && label->RawText() == message) return;
    const auto at = static_cast<std::size_t>(color);
    // An index past the end of `colors` keeps the ribbon's previous colour, for example Completed
    // (2) with only two colours authored.
    if (engine::ui::UiGraphic* image = ribbon.Get(); image != nullptr && at < colors.size()) image->color = colors[at];
    // The old timer would otherwise cut the new message short: a 3 s message replaced after 2 s
    // would take its successor down 1 s later.
    StopRoutines();
    if (label != nullptr) label->SetText(korv::localization::LString::FromText(message));
    Owner().SetActive(true);
    if (SimpleAnimation* animation = anim.Get()) animation->Play();
    if (GuiContext* context = GuiContext::Existing()) context->routines().Start(*this, HideAfter(hideTimeout));
}

void NotificationWidget::Hide() {
    StopRoutines();
    Owner().SetActive(false);
}

void NotificationWidget::StopRoutines() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().StopAll(*this);
}

engine::loop::RoutineTask NotificationWidget::HideAfter(float seconds) {
    co_yield engine::loop::Seconds(seconds);
    Owner().SetActive(false);
}

}  // namespace tamrows::client
