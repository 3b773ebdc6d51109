/*
 * Shows and hides bubbles by toggling their objects, with the timed hide run as a routine of the
 * component. Show stops the component's routines first, so an earlier countdown cannot hide newer
 * text.
 */
#include "client/widgets/speech_bubble.h"

#include "client/gui/core/gui_context.h"

namespace tamrows::client {

void SpeechBubble::OnCreated() {
    // A Show made before this call has already set the flag; deactivating then would hide its text
    // at once.
    if (!activated_) Owner().SetActive(false);
}

void SpeechBubble::StopRoutines() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().StopAll(*this);
}

SpeechBubble& SpeechBubble::Show(korv::localization::LStringPtr value) {
    activated_ = true;
    StopRoutines();
    Owner().SetActive(true);
    if (LText* label = text.Get()) label->SetText(std::move(value));
    return *this;
}

SpeechBubble& SpeechBubble::Show(korv::localization::LStringPtr value, float seconds) {
    Show(std::move(value));
    HideInTime(seconds);
    return *this;
}

void SpeechBubble::HideInTime(float seconds) {
    GuiContext* context = GuiContext::Existing();
    // An object that is inactive in the hierarchy, for instance under a hidden parent, gets no
    // countdown.
    if (context == nullptr || !Owner().ActiveInHierarchy()) return;
    context->routines().Start(*this, HideRoutine(seconds));
}

engine::loop::RoutineTask SpeechBubble::HideRoutine(float seconds) {
    co_yield engine::loop::Seconds(seconds);
    Hide();
}

void SpeechBubble::Hide() {
    if (IsAlive() && !Owner().IsBeingDestroyed()) Owner().SetActive(false);
}

void MiniBubble::Show() { (void)Fade(true, false); }

}  // namespace tamrows::client
