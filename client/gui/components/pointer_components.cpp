#include "client/gui/components/pointer_components.h"

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/gui_utils.h"
#include "client/gui/core/simple_tween.h"
#include "client/gui/core/ui_object.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/logger.h"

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

void DropTarget::OnPointerClick(PointerData& data) { GUIUtils::PropagateClick(data); }

void DraggableIcon::OnDrag(PointerData& data) {
    if (engine::ui::UiGraphic* image = icon.Get()) image->Owner().SetPosition({data.position.x, data.position.y, 0});
}

void DraggableIcon::OnEndDrag(PointerData&) {
    if (engine::ui::UiGraphic* image = icon.Get()) image->Owner().localPosition = {0, 0, 0};
}

void CloseScreenButton::OnPointerClick(PointerData&) {
    GuiServices& services = GuiServices::Current();
    services.playUiClip(services.globalSound("objectClick"));
    if (UIObject* screen = FindInParents<UIObject>()) screen->Close();
}

void VisibilityTrigger::OnCreated() {
    scroll = FindInParents<engine::ui::ScrollView>();
    engine::ui::ScrollView* view = scroll.Get();
    if (view == nullptr) {
        korv::Logger::Current().LogWarning("Visibility trigger can't find scroll rect");
        return;
    }
    subscription_ = view->positionChanged.Subscribe([this](engine::math::Vector2) { Check(); });
}

void VisibilityTrigger::Check() {
    engine::ui::ScrollView* view = scroll.Get();
    const engine::ui::UiRect* own = Owner().Get<engine::ui::UiRect>();
    if (view == nullptr || own == nullptr) return;
    const engine::ui::UiRect* port = view->viewport.Get();
    if (port == nullptr) port = view->Owner().Get<engine::ui::UiRect>();
    if (port == nullptr) return;
    const engine::math::Vector2 c = own->rect().centre();
    const engine::math::Vector3 world = Owner().ToWorldPoint({c.x, c.y, 0});
    const engine::math::Vector3 local = port->Owner().ToLocalPoint(world);
    const engine::math::Rect area = port->rect();
    const bool now = local.x >= area.min().x && local.x < area.max().x && local.y >= area.min().y &&
                     local.y < area.max().y;
    if (now == visible) return;
    visible = now;
    onVisible.Invoke(now);
}

}  // namespace tamrows::client
