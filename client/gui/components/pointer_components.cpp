#include "client/gui/components/pointer_components.h"

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/simple_tween.h"

namespace tamrows::client {

using engine::ui::PointerData;

namespace {

void ShowSprite(engine::ui::SpriteImage* image, const engine::render::Sprite* sprite) {
    if (image == nullptr) return;
    image->sprite = sprite;
    image->MarkMeshDirty();
}

}  // namespace

void TouchReactionButton::Fade(engine::ui::UiGraphic* graphic, bool down) {
    if (graphic == nullptr) return;
    const engine::math::Color target = down ? TouchColor : engine::math::Color{1, 1, 1, 1};
    const engine::math::Color start = graphic->color;
    const engine::core::ObjectRef<engine::ui::UiGraphic> ref(graphic);
    (void)SimpleTween::Tween(
        *graphic,
        [ref, start, target](float k) {
            engine::ui::UiGraphic* g = ref.Get();
            if (g == nullptr) return;
            g->color.r = target.r + k * (start.r - target.r);
            g->color.g = target.g + k * (start.g - target.g);
            g->color.b = target.b + k * (start.b - target.b);
            g->MarkMeshDirty();
        },
        kFadeTime);
}

void TouchReactionButton::OnPointerDown(PointerData&) {
    if (touchReactionGraphics.Get() == nullptr) touchReactionGraphics = Owner().Get<engine::ui::UiGraphic>();
    if (interactable_) Fade(touchReactionGraphics.Get(), true);
}

void TouchReactionButton::OnPointerUp(PointerData&) {
    if (touchReactionGraphics.Get() == nullptr) touchReactionGraphics = Owner().Get<engine::ui::UiGraphic>();
    Fade(touchReactionGraphics.Get(), false);
}

void Tab::OnPointerClick(PointerData&) {
    if (!interactable) {
        NonInteractableClick();
        return;
    }
    if (!selectAudio.empty()) GuiServices::Current().playUiClip(selectAudio);
    SelectClick();
}

void Tab::SelectClick() {
    if (select.persistentCount() > 0) {
        SetSelected(true);
        return;
    }
    selectCode.Invoke(this);
}

void Tab::SetSelected(bool value) {
    selected_ = value;
    ShowSprite(bg.Get(), value ? activeSprite : inactiveSprite);
    ShowSprite(icon.Get(), value ? activeIcon : inactiveIcon);
    if (engine::core::SceneObject* body = tabBody.Get()) body->SetActive(value);
}

void CheckButton::OnCreated() {
    SelectableControl::OnCreated();
    Refresh();
}

void CheckButton::SetValue(bool value) {
    value_ = value;
    Refresh();
}

void CheckButton::OnPointerClick(PointerData&) {
    value_ = !value_;
    manualValueChanged.Invoke(value_);
    Refresh();
}

void CheckButton::Refresh() {
    if (engine::core::SceneObject* mark = check.Get()) mark->SetActive(value_);
    ShowSprite(checkImage.Get(), value_ ? spriteChecked : spriteUnchecked);
}

void ButtonWithNonInteractableCallback::OnPointerClick(PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left) return;
    if (IsInteractable()) {
        Button::OnPointerClick(data);
    } else {
        onNonInteractableClick.Invoke();
    }
}

void ClickHandler::OnPointerClick(PointerData& data) {
    current = &data;
    currentTarget = &Owner();
    callback.Invoke();
}

engine::loop::RoutineTask LongTapHandler::Wait() {
    co_yield engine::loop::Seconds(kLongTapSeconds);
    pending_ = false;
    routine_ = {};
    HandleLongTap();
}

void LongTapHandler::OnPointerDown(PointerData& data) {
    GuiContext& context = GuiContext::Current();
    if (routine_) context.routines().Stop(routine_);
    pending_ = true;
    routine_ = context.routines().Start(*this, Wait());
    data.Use();
}

void LongTapHandler::OnPointerUp(PointerData&) {
    if (!pending_) return;
    if (routine_) GuiContext::Current().routines().Stop(routine_);
    routine_ = {};
    pending_ = false;
    HandleShortTap();
}

void LongTapHandler::OnBeginDrag(PointerData&) {
    // The wait stops, but a release after the drag is still a short tap.
    if (routine_) GuiContext::Current().routines().Stop(routine_);
    routine_ = {};
}

}  // namespace tamrows::client
