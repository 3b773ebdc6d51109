/*
 * Shows a short text above an entity, either typed out or at once, and can close it after a delay.
 * Spawning places a copy of the global template in the entity's UI, and Show then starts one of
 * two routines on the GUI context's runner. Both wait for the opening to complete before going on.
 * routine_ holds the current run, which is stopped before another one starts.
 */
#include "client/gui/tooltips/floating_text.h"

#include "client/gui/core/gui_context.h"
#include "client/gui/tooltips/floating_icon.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

FloatingText* FloatingText::SpawnFloatingText(EntityController& controller, LStringPtr value, bool typing,
                                              std::int32_t animation, bool autoClose) {
    // Zero means no animation. It is requested before the template is looked up, so it can play
    // even when null is returned.
    if (animation != 0 && characterIdle && characterIdle(controller) && FloatingIcon::playCharacterAnimation) {
        FloatingIcon::playCharacterAnimation(controller, animation);
    }
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> object = GlobalContent::LoadedTemplate(content->floatingText);
    const FloatingText* templ = object != nullptr ? object->Get<FloatingText>() : nullptr;
    if (templ == nullptr) return nullptr;
    FloatingText* shown = controller.ui().SetContent(templ, true, true);
    if (shown != nullptr) shown->Show(std::move(value), typing, autoClose);
    return shown;
}

void FloatingText::StopRoutine() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(routine_);
    routine_ = {};
}

void FloatingText::Show(LStringPtr value, bool typing, bool autoClose) {
    // The old run goes first, even if nothing new starts below, so two routines never drive the
    // same label.
    StopRoutine();
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !Owner().ActiveInHierarchy()) return;
    routine_ = context->routines().Start(*this, typing ? TypedShow(std::move(value), autoClose) : InstantShow(std::move(value), autoClose));
}

engine::loop::RoutineTask FloatingText::TypedShow(LStringPtr value, bool autoClose) {
    closing = false;
    LText* label = text.Get();
    if (label == nullptr) co_return;
    // Made once and kept, since every helper adds a processor that stays with the label.
    if (typing_ == nullptr) typing_ = std::make_unique<TypingTextHelper>(*label);
    const std::string shown = value != nullptr ? value->ToString() : std::string();
    // The text is set fully transparent before opening, so it is not seen until typing begins.
    typing_->PreSetText(shown);
    korv::Task<void> open = OnOpen();
    while (!open.IsCompleted()) co_yield engine::loop::NextFrame{};
    // The typing routine is stepped by hand and its waits are passed on, so stopping this routine
    // stops the typing with it.
    engine::loop::RoutineTask typed = typing_->TypingTextEnumerator(shown);
    while (typed.Step()) co_yield typed.Current();
    if (!autoClose) co_return;
    co_yield engine::loop::Seconds(kShowSeconds);
    Close();
}

engine::loop::RoutineTask FloatingText::InstantShow(LStringPtr value, bool autoClose) {
    if (LText* label = text.Get()) label->SetText(std::move(value));
    korv::Task<void> open = OnOpen();
    while (!open.IsCompleted()) co_yield engine::loop::NextFrame{};
    if (!autoClose) co_return;
    co_yield engine::loop::Seconds(kShowSeconds);
    Close();
}

void FloatingText::SkipText() {
    // The routine itself goes on: typing ends at its next step and the auto-close delay follows.
    if (typing_ != nullptr) typing_->Stop();
}

void FloatingText::Close() {
    TooltipBase::Close();
    StopRoutine();
    // The stopped routine can no longer reach its own cleanup, so the typing sound is ended here.
    SkipText();
}

}  // namespace tamrows::client
