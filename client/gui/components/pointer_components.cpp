/*
 * Implements the pointer-driven widgets: press fades, tabs, check buttons, tap and drag handlers,
 * and a trigger for scroll visibility. Pointer callbacks change a component's state first and then
 * update its look or raise its event. Work that spans frames, the colour fade and the long-tap
 * wait, runs as routines of the GUI context, and a new press stops the routine still running. The
 * fades share one table keyed by graphic, so two buttons with the same graphic replace each
 * other's fade.
 */
#include "client/gui/components/pointer_components.h"

#include <algorithm>
#include <unordered_map>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/gui_utils.h"
#include "client/gui/core/ui_object.h"
#include "client/scene/scene_utils.h"
#include "engine/loop/frame_clock.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::ui::PointerData;

namespace {

// Stores a null sprite too; only a missing image is skipped.
void ShowSprite(engine::ui::SpriteImage* image, const engine::render::Sprite* sprite) {
    if (image == nullptr) return;
    image->sprite = sprite;
    image->MarkMeshDirty();
}

}  // namespace

namespace {

// The running cross-fade of each graphic (an entry may outlive its routine; stopping it then does nothing).
std::unordered_map<const engine::ui::UiGraphic*, engine::loop::RoutineHandle>& RunningFades() {
    static std::unordered_map<const engine::ui::UiGraphic*, engine::loop::RoutineHandle> fades;
    return fades;
}

// Blends by a, from 0 (start) to 1 (target): from 1 to 0.8 at a = 0.5 gives 0.9. Alpha keeps its
// value.
void SetColourChannels(engine::ui::UiGraphic& graphic, engine::math::Color start, engine::math::Color target, float a) {
    graphic.color.r = start.r + a * (target.r - start.r);
    graphic.color.g = start.g + a * (target.g - start.g);
    graphic.color.b = start.b + a * (target.b - start.b);
    graphic.MarkMeshDirty();
}

// Moves the colour channels linearly from `start` to `target` over the fade time, on unscaled time.
engine::loop::RoutineTask CrossFade(engine::core::ObjectRef<engine::ui::UiGraphic> ref, engine::math::Color start,
                                    engine::math::Color target) {
    const engine::loop::FrameClock& clock = GuiContext::Existing()->clock();
    float elapsed = 0;
    while (true) {
        // Looked up again each frame, as the graphic may be destroyed while the routine waits.
        engine::ui::UiGraphic* graphic = ref.Get();
        if (graphic == nullptr) co_return;
        // The clamp makes a long frame end exactly on the target: 0.06 s gives 0.6, while 0.13 s
        // gives 1 and not 1.3.
        const float a = std::min(elapsed / TouchReactionButton::kFadeTime, 1.0f);
        SetColourChannels(*graphic, start, target, a);
        if (a >= 1) {
            RunningFades().erase(graphic);
            co_return;
        }
        co_yield engine::loop::NextFrame{};
        // Added after the wait, so the first pass draws the start colour and each later one counts
        // the frame it resumes in.
        elapsed += clock.unscaledDuration;
    }
}

}  // namespace

void TouchReactionButton::Fade(engine::ui::UiGraphic* graphic, bool down) {
    if (graphic == nullptr) return;
    const engine::math::Color target = down ? TouchColor : engine::math::Color{1, 1, 1, 1};
    GuiContext* context = GuiContext::Existing();
    auto& fades = RunningFades();
    if (auto running = fades.find(graphic); running != fades.end()) {
        // Copied out before the erase, which invalidates the iterator.
        const engine::loop::RoutineHandle handle = running->second;
        fades.erase(running);
        if (context != nullptr) context->routines().Stop(handle);
    }
    if (context == nullptr || !graphic->Owner().ActiveInHierarchy()) {
        // No routine can run (no GUI context, or an inactive object): the end colour at once.
        SetColourChannels(*graphic, graphic->color, target, 1);
        return;
    }
    // Starts from the colour shown now, so a release in the middle of a press fade turns back
    // without a jump and still takes the full fade time.
    const engine::loop::RoutineHandle handle = context->routines().Start(
        *graphic, CrossFade(engine::core::ObjectRef<engine::ui::UiGraphic>(graphic), graphic->color, target));
    if (handle) fades[graphic] = handle;
}

void TouchReactionButton::OnPointerDown(PointerData&) {
    if (touchReactionGraphics.Get() == nullptr) touchReactionGraphics = Owner().Get<engine::ui::UiGraphic>();
    if (interactable_) Fade(touchReactionGraphics.Get(), true);
}

void TouchReactionButton::OnPointerUp(PointerData&) {
    if (touchReactionGraphics.Get() == nullptr) touchReactionGraphics = Owner().Get<engine::ui::UiGraphic>();
    // Does not ask for interactable_, so a button disabled during the press does not stay dark.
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
    // With stored listeners the tab selects itself and selectCode stays silent. Without them the
    // tab's look does not change until a subscriber calls SetSelected.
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
    // Listeners already read the new value. The refresh comes after them, so a SetValue made by a
    // listener is what ends up shown.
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
    // The callback is invoked without arguments, so the click's data and object must be in the
    // statics before it runs.
    current = &data;
    currentTarget = &Owner();
    callback.Invoke();
}

void BeginDragHandler::OnBeginDrag(PointerData&) { callback.Invoke(); }

engine::loop::RoutineTask LongTapHandler::Wait() {
    co_yield engine::loop::Seconds(kLongTapSeconds);
    // Cleared before the handler runs, so the release that ends a long press finds nothing pending
    // and is not taken for a short tap as well.
    pending_ = false;
    routine_ = {};
    HandleLongTap();
}

void LongTapHandler::OnPointerDown(PointerData& data) {
    GuiContext& context = GuiContext::Current();
    // A second press before the release restarts the wait, so two waits never run for one handler.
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

void MoveLocal(engine::core::SceneObject& node, engine::math::Vector3 local) {
    if (engine::ui::UiRect* rect = node.Get<engine::ui::UiRect>()) {
        // Brings localPosition in line with the anchored position first, so the difference is the
        // true shift: placed at (10, 0) with a goal of (25, 5), the anchor moves by (15, 5).
        rect->Place();
        const engine::math::Vector3 placed = node.localPosition;
        rect->anchoredPosition = rect->anchoredPosition + engine::math::Vector2{local.x - placed.x, local.y - placed.y};
    }
    // Needed for objects without a rect, and for z, which the anchored shift does not carry.
    node.localPosition = local;
}

void DraggableIcon::OnDrag(PointerData& data) {
    engine::ui::UiGraphic* image = icon.Get();
    if (image == nullptr) return;
    engine::core::SceneObject& node = image->Owner();
    if (const engine::ui::UiRect* rect = node.Get<engine::ui::UiRect>()) rect->Place();
    const engine::math::Vector3 before = node.localPosition;
    // SetScreenPos serves only to work out the target. The old position is then put back, so that
    // MoveLocal makes the real move and shifts the anchored position with it.
    SceneUtils::SetScreenPos(node, data.position);
    const engine::math::Vector3 target = node.localPosition;
    node.localPosition = before;
    MoveLocal(node, target);
}

void DraggableIcon::OnEndDrag(PointerData&) {
    if (engine::ui::UiGraphic* image = icon.Get()) MoveLocal(image->Owner(), {0, 0, 0});
}

void CloseScreenButton::OnPointerClick(PointerData&) {
    GuiServices& services = GuiServices::Current();
    services.playUiClip(services.globalSound("objectClick"));
    if (UIObject* screen = FindInParents<UIObject>()) screen->Close();
}

bool DebugClickHandler::HandleDebugClick(ICheatInterface* cheats) {
    onDebugClick.Invoke(cheats);
    return true;
}

void VisibilityTrigger::OnCreated() {
    scroll = FindInParents<engine::ui::ScrollView>();
    engine::ui::ScrollView* view = scroll.Get();
    if (view == nullptr) {
        korv::Logger::Current().LogWarning("Visibility trigger can't find scroll rect");
        // Without a scroll view there is no subscription, and resizes do not lead to a check
        // either.
        return;
    }
    subscription_ = view->positionChanged.Subscribe([this](engine::math::Vector2) { Check(); });
}

void VisibilityTrigger::OnRectResized() {
    const engine::ui::UiRect* own = Owner().Get<engine::ui::UiRect>();
    if (own == nullptr) return;
    const engine::math::Rect area = own->rect();
    const engine::math::Vector2 size{area.width, area.height};
    // The first report gives the size the rect starts with: no change of size yet.
    const bool changed = sized_ && size != lastSize_;
    sized_ = true;
    lastSize_ = size;
    if (changed && scroll.Get() != nullptr) Check();
}

// Takes the rect's centre through world space into the viewport's local space, so the two may sit
// under different parents, scaled or moved. Does nothing when the scroll view or either rect is
// missing.
void VisibilityTrigger::Check() {
    engine::ui::ScrollView* view = scroll.Get();
    const engine::ui::UiRect* own = Owner().Get<engine::ui::UiRect>();
    if (view == nullptr || own == nullptr) return;
    const engine::ui::UiRect* port = view->viewport.Get();
    // A scroll view without a viewport of its own is measured by its own rect.
    if (port == nullptr) port = view->Owner().Get<engine::ui::UiRect>();
    if (port == nullptr) return;
    const engine::math::Vector2 c = own->rect().centre();
    const engine::math::Vector3 world = Owner().ToWorldPoint({c.x, c.y, 0});
    const engine::math::Vector3 local = port->Owner().ToLocalPoint(world);
    const engine::math::Rect area = port->rect();
    // Half-open on both axes: in an area from x = 0 to 100, a centre at 0 is visible and one at
    // 100 is not, so a centre on the border of two adjoining areas counts for just one.
    const bool now = local.x >= area.min().x && local.x < area.max().x && local.y >= area.min().y &&
                     local.y < area.max().y;
    if (now == visible) return;
    // Stored before the event, so a listener that scrolls and causes another check compares with
    // the new state and does not get the same answer twice.
    visible = now;
    onVisible.Invoke(now);
}

}  // namespace tamrows::client
