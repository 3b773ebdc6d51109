/*
 * Shows short texts in the world, either over an entity or at a free position. Both spawn
 * functions find the floating-text template, place a copy under a world UI root and end in Show,
 * which runs one of two routines: typed or instant. `routine_` holds the one running, and both
 * Show and Close stop it, so two never compete for the label.
 */
#include "client/widgets/tooltips/floating_text.h"

#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

FloatingText* FloatingText::SpawnFloatingText(EntityController& controller, LStringPtr value, bool typing,
                                              std::int32_t animation, bool autoClose) {
    // Zero means no animation. A busy character is left alone, and both hooks must be filled
    // before they are called.
    if (animation != 0 && characterIdle && characterIdle(controller) && FloatingIcon::playCharacterAnimation) {
        FloatingIcon::playCharacterAnimation(controller, animation);
    }
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> object = GlobalContent::LoadedTemplate(content->floatingText, "floatingText");
    const FloatingText* templ = object != nullptr ? object->Get<FloatingText>() : nullptr;
    if (templ == nullptr) return nullptr;
    FloatingText* shown = controller.ui().SetContent(templ, true, true);
    if (shown != nullptr) shown->Show(std::move(value), typing, autoClose);
    return shown;
}

FloatingText* FloatingText::SpawnFreeFloatingText(engine::math::Vector3 position, LStringPtr value) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    ScreenController* screens = ScreenController::Instance();
    if (content == nullptr || screens == nullptr) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> object = GlobalContent::LoadedTemplate(content->floatingText, "floatingText");
    // The template is checked before a root is spawned, so this failure leaves no empty root
    // behind.
    if (object == nullptr || object->Get<FloatingText>() == nullptr) return nullptr;
    // The root keeps a plain pointer to its target, so the target rides on the root's own object;
    // a stand-in anchors the spawn until it is there.
    FakeWorldUITarget anchor;
    anchor.position = position;
    const std::shared_ptr<engine::core::SceneObject> prototype = GlobalContent::LoadedTemplate(content->worldUIPrototype, "worldUIPrototype");
    WorldUIRoot* root = screens->SpawnUiRoot<WorldUIRoot>(prototype.get(), anchor);
    if (root == nullptr) return nullptr;
    auto& target = root->Owner().Add<FakeWorldUITarget>();
    target.position = position;
    // `anchor` is a local, so the root must be pointed at the lasting target before this function
    // returns.
    root->setTarget(&target);
    // The root switches its own canvas off while its anchor is far off screen.
    SceneUtils::GetOrAddComponent<engine::ui::Canvas>(root->Owner());
    root->Refresh();
    engine::core::SceneObject& copy = root->Owner().Table().Instantiate(*object, &root->Owner());
    copy.SetActive(true);
    FloatingText* shown = copy.Get<FloatingText>();
    if (shown != nullptr) shown->Show(std::move(value), false, true);
    return shown;
}

void FloatingText::StopRoutine() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(routine_);
    routine_ = {};
}

void FloatingText::Show(LStringPtr value, bool typing, bool autoClose) {
    // The old routine stops even when no new one can start, as with an inactive object.
    StopRoutine();
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !Owner().ActiveInHierarchy()) return;
    routine_ = context->routines().Start(*this, typing ? TypedShow(std::move(value), autoClose) : InstantShow(std::move(value), autoClose));
}

engine::loop::RoutineTask FloatingText::TypedShow(LStringPtr value, bool autoClose) {
    closing = false;
    LText* label = text.Get();
    if (label == nullptr) co_return;
    // The helper is made on the first typed show and kept for later ones, bound to this label.
    if (typing_ == nullptr) typing_ = std::make_unique<TypingTextHelper>(*label);
    // A null value is typed as an empty string.
    const std::string shown = value != nullptr ? value->ToString() : std::string();
    typing_->PreSetText(shown);
    korv::Task<void> open = OnOpen();
    while (!open.IsCompleted()) co_yield engine::loop::NextFrame{};
    // Typing is stepped inside this routine and its waits are passed on, so stopping `routine_`
    // also halts the typing.
    engine::loop::RoutineTask typed = typing_->TypingTextEnumerator(shown);
    while (typed.Step()) co_yield typed.Current();
    // Without auto close the text stays until something else calls Close. With it, the wait begins
    // after typing: 2 seconds of typing means closing 7 seconds after the fade-in.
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
    if (typing_ != nullptr) typing_->Stop();
}

void FloatingText::Close() {
    TooltipBase::Close();
    // Both show routines call Close as their last step, so this can stop the very routine that is
    // running. Code added after Close() there must not be relied on to run.
    StopRoutine();
    SkipText();
}

}  // namespace tamrows::client
