/*
 * Runs a tooltip that already sits in the layout and is switched on and off instead of being
 * spawned. Show activates it, fades it in and makes it the selected object; OnFrame then watches
 * the selection and closes it when that moves to a closing target.
 */
#include "client/widgets/tooltips/inline_tooltip.h"

#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/scene/scene_utils.h"
#include "engine/ui/pointer_events.h"

namespace tamrows::client {

void InlineTooltip::OnCreated() {
    Owner().SetActive(false);
    UIObject::OnCreated();
}

void InlineTooltip::Show() {
    Owner().SetActive(true);
    closing = false;
    (void)Fade(true, true);
    Refresh();
    // Selecting the tooltip itself satisfies the first check in OnFrame, so the previous selection
    // cannot close it at once.
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&Owner());
}

void InlineTooltip::ShowAt(engine::ui::UiRect& target) {
    Owner().SetActive(false);
    SetAnchoredPosition(target);
    Show();
}

void InlineTooltip::SetAnchoredPosition(engine::ui::UiRect& target) {
    engine::ui::UiRect* own = Owner().Get<engine::ui::UiRect>();
    engine::ui::UiRect* parent = own != nullptr ? own->ParentRect() : nullptr;
    if (parent == nullptr) return;
    // Both rectangles are placed before they are read, since the position is computed from their
    // current layout.
    target.Place();
    parent->Place();
    const engine::math::Rect extent = target.rect();
    const auto screen = SceneUtils::GetScreenPos(target.Owner(), {extent.x, extent.y, 0});
    const auto corner = SceneUtils::ScreenToLocalPoint(*parent, screen);
    if (!corner) return;
    // From the corner, this goes half the width across and the full height along y: corner (-40,
    // 10) with a 100 by 30 target gives (10, 40).
    own->anchoredPosition = *corner + engine::math::Vector2{extent.width / 2, extent.height};
}

void InlineTooltip::OnFrame() {
    engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
    engine::core::SceneObject* selected = events != nullptr ? events->Selected() : nullptr;
    if (IsSelfOrBelow(selected, Owner())) return;
    if (TooltipBase::IsTargetClosingTootlip(selected, Owner())) Close();
}

void InlineTooltip::Die() {
    NotifyCloseListeners();
    // The object is only deactivated, so Show can use it again.
    if (closing) Owner().SetActive(false);
    closing = false;
}

}  // namespace tamrows::client
