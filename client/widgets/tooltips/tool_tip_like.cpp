/*
 * Keeps an open tooltip's panel beside its target and closes it once the focus moves away.
 * OnCreated gives the tooltip its own canvas, OnOpen places the panel before the base opening
 * runs, and OnFrame then either closes the tooltip or places it again, so it follows a moving
 * target. Placement brings the target into the tooltip's own coordinates, picks a side, sets the
 * pivot for that side and only then clamps. anchorPos and actualPosition carry the last place and
 * side from frame to frame.
 */
#include "client/widgets/tooltips/tool_tip_like.h"

#include <algorithm>
#include <cstddef>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/gui_services.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/scene/scene_utils.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"

namespace tamrows::client {

using engine::core::SceneObject;
using engine::math::Rect;
using engine::math::Vector2;
using engine::math::Vector3;
using engine::ui::UiRect;

// A null node gives false, so callers can pass a selection or an arrow target without checking it
// first.
bool IsSelfOrBelow(const SceneObject* node, const SceneObject& root) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &root) return true;
    }
    return false;
}

void ToolTipLike::OnCreated() {
    engine::ui::Canvas* canvas = Owner().Get<engine::ui::Canvas>();
    if (canvas == nullptr) canvas = &Owner().Add<engine::ui::Canvas>();
    // With its own sorting the tooltip is ordered by sortingOrder and not by its place in the
    // tree. A canvas already in the template is reused, but its order is overwritten.
    canvas->ownSorting = true;
    canvas->sortingOrder = 100;
    if (Owner().Get<engine::ui::GraphicHitTester>() == nullptr) Owner().Add<engine::ui::GraphicHitTester>();
    UIBlueprint<bool>::OnCreated();
}

korv::Task<void> ToolTipLike::OnOpen() {
    UpdateTooltipPosition();
    return UIBlueprint<bool>::OnOpen();
}

void ToolTipLike::OnFrame() {
    if (!closing && ShouldCloseTooltip()) {
        // Closing starts from the last computed place, even if something has moved the panel
        // since. A tooltip that is already closing takes the other branch and keeps following its
        // target.
        if (UiRect* panel = tooltip.Get()) panel->anchoredPosition = anchorPos;
        Close();
    } else {
        UpdateTooltipPosition();
    }
}

void ToolTipLike::Select() {
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&Owner());
}

// Returns the shift that brings the span from pos + offsetMin to pos + offsetMax inside min..max,
// or 0 if it fits. With offsets -100 and 100 and bounds -960..960, pos 900 gives -40 and pos -920
// gives 60. The upper end is tested first, so a span wider than the bounds lines up with max and
// sticks out at min.
float ToolTipLike::ClampInterval(float pos, float offsetMin, float offsetMax, float min, float max) {
    const float excess = pos + offsetMax - max;
    if (excess > 0) return -excess;
    return std::max(min - pos - offsetMin, 0.0f);
}

void ToolTipLike::UpdateTooltipPosition() {
    UiRect* targetRect = target();
    UiRect* panel = tooltip.Get();
    UiRect* own = Owner().Get<UiRect>();
    if (targetRect == nullptr || panel == nullptr || own == nullptr) return;

    // The target's lower-left corner through the screen into the own rect's space, its size by
    // the ratio of the world scales.
    targetRect->Place();
    own->Place();
    const Rect targetLocal = targetRect->rect();
    const Vector2 screen = SceneUtils::GetScreenPos(targetRect->Owner(), Vector3{targetLocal.x, targetLocal.y, 0});
    const auto corner = SceneUtils::ScreenToLocalPoint(*own, screen);
    if (!corner) return;
    const Vector3 targetScale = targetRect->Owner().LossyScale();
    const Vector3 ownScale = Owner().LossyScale();
    // A target 100 wide at world scale 2 is 200 wide in a tooltip at scale 1. A zero own scale
    // uses the factor 1 to avoid dividing by zero.
    const float w = targetLocal.width * (ownScale.x != 0 ? targetScale.x / ownScale.x : 1);
    const float h = targetLocal.height * (ownScale.y != 0 ? targetScale.y / ownScale.y : 1);
    const float x = corner->x, y = corner->y;
    const Vector2 centre{x + w / 2, y + h / 2};
    panel->Owner().localPosition.z = Owner().ToLocalPoint(targetRect->Owner().Position()).z;  // x and y: the rect's

    const Rect bounds = own->rect();
    Vector2 anchor;
    TooltipPosition side;
    switch (position) {
    case TooltipPosition::Bottom:
        anchor = {centre.x, y};
        side = TooltipPosition::Bottom;
        break;
    case TooltipPosition::Left:
        anchor = {x, centre.y};
        side = TooltipPosition::Left;
        break;
    case TooltipPosition::Right:
        anchor = {x + w, centre.y};
        side = TooltipPosition::Right;
        break;
    case TooltipPosition::Center:
        anchor = centre;
        side = TooltipPosition::Center;
        break;
    case TooltipPosition::LeftOrRight:
        // Strictly more than half: a target exactly in the middle opens to the right.
        if (centre.x - bounds.min().x > bounds.width / 2) {
            anchor = {x, centre.y};
            side = TooltipPosition::Left;
        } else {
            anchor = {x + w, centre.y};
            side = TooltipPosition::Right;
        }
        break;
    case TooltipPosition::TopOrBottom:
        // In a rect 1080 high with its origin at the centre, a target centred at y 300 is 840
        // above the lower edge, more than 540, so the panel opens below it. At y 0 the two are
        // equal and it opens above.
        if (centre.y - bounds.min().y > bounds.height / 2) {
            anchor = {centre.x, y};
            side = TooltipPosition::Bottom;
        } else {
            anchor = {centre.x, y + h};
            side = TooltipPosition::Top;
        }
        break;
    case TooltipPosition::Fixed:
        actualPosition = static_cast<std::int32_t>(TooltipPosition::Fixed);
        // Fixed keeps the template's place and returns before the pivot, clamp and arrow steps.
        // anchorPos is still recorded, because OnFrame writes it back on closing.
        anchorPos = panel->anchoredPosition;
        panel->anchoredPosition = anchorPos;
        return;
    default:
        anchor = {centre.x, y + h};
        side = TooltipPosition::Top;
        break;
    }
    anchorPos = anchor;
    // Must come before panel->rect() is read below: the pivot set here decides how far the panel
    // reaches to each side of its anchor, and the clamp works on those distances.
    UpdateViewBasedOnPosition(side, centre, bounds);

    // Inside the bounds; the side's arrow alone shows, moved back onto the target.
    const Rect extent = panel->rect();
    const Vector2 offset{ClampInterval(anchor.x, extent.min().x, extent.max().x, bounds.min().x, bounds.max().x),
                         ClampInterval(anchor.y, extent.min().y, extent.max().y, bounds.min().y, bounds.max().y)};
    anchorPos = anchorPos + offset;
    // An arrow's index is the number of the side it stands for, so the order of the list is part
    // of the template's contract. Empty entries are skipped but keep their index.
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        SceneObject* arrow = arrows[i].Get();
        if (arrow == nullptr) continue;
        const bool shown = static_cast<std::int32_t>(i) == static_cast<std::int32_t>(side);
        arrow->SetActive(shown);
        UiRect* arrowRect = shown ? arrow->Get<UiRect>() : nullptr;
        if (arrowRect == nullptr) continue;
        // The arrow moves against the clamp, along the panel's edge only. A panel above its target
        // that was pushed 40 left gets its arrow 40 to the right, still over the target's centre.
        if (side == TooltipPosition::Left || side == TooltipPosition::Right) {
            arrowRect->anchoredPosition.y = -offset.y;
        } else {
            arrowRect->anchoredPosition.x = -offset.x;
        }
    }
    panel->anchoredPosition = anchorPos;
}

void ToolTipLike::UpdateViewBasedOnPosition(TooltipPosition side, Vector2, Rect) {
    // Pivot and animation direction are written only when the side changes, so a target moving on
    // the same side leaves them alone.
    if (static_cast<std::int32_t>(side) == actualPosition) return;
    actualPosition = static_cast<std::int32_t>(side);
    UiRect* panel = tooltip.Get();
    if (panel == nullptr) return;
    // The pivot is the point of the panel that sits on the anchor. With pivotOffset 0 and
    // sideOffset 0.5, Bottom gives {0.5, 1}: the middle of the top edge touches the target and the
    // panel hangs below. Center shares the default with Top.
    switch (side) {
    case TooltipPosition::Left: panel->pivot = {1 - pivotOffset, sideOffset}; break;
    case TooltipPosition::Right: panel->pivot = {pivotOffset, sideOffset}; break;
    case TooltipPosition::Bottom: panel->pivot = {sideOffset, 1 - pivotOffset}; break;
    default: panel->pivot = {sideOffset, pivotOffset}; break;
    }
    if (animationDelta == 0) return;
    auto* element = panel->Owner().Get<AnimatedLayoutElement>();
    if (element == nullptr) return;
    // With a positive animationDelta the direction points from the target towards the panel, so
    // Left gives a negative x.
    switch (side) {
    case TooltipPosition::Top: element->animationDirection = {0, animationDelta}; break;
    case TooltipPosition::Left: element->animationDirection = {-animationDelta, 0}; break;
    case TooltipPosition::Right: element->animationDirection = {animationDelta, 0}; break;
    case TooltipPosition::Bottom: element->animationDirection = {0, -animationDelta}; break;
    default: break;
    }
}

bool ToolTipLike::ShouldCloseTooltip() {
    UiRect* targetRect = target();
    // Checked first, so neither the tutorial nor the selection can keep a tooltip whose target is
    // gone or hidden.
    if (targetRect == nullptr || !targetRect->Owner().ActiveInHierarchy()) return true;
    GuiServices& services = GuiServices::Current();
    if (services.tutorialRunning()) {
        // While the tutorial's arrow points into this tooltip it stays open whatever is selected.
        // Any other arrow target falls through to the usual checks.
        if (IsSelfOrBelow(services.tutorialArrowTarget(), Owner())) return false;
    }
    engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current();
    SceneObject* selected = events != nullptr ? events->Selected() : nullptr;
    // No selection counts as focus lost, so an open tooltip depends on something being selected;
    // Select puts the selection on the tooltip itself.
    if (selected == nullptr) return true;
    if (IsSelfOrBelow(selected, Owner()) || IsSelfOrBelow(selected, targetRect->Owner())) return false;
    // A selection outside both the tooltip and its target is left to the rule in TooltipBase.
    return TooltipBase::IsTargetClosingTootlip(selected, Owner());
}

engine::core::SceneObject& GlobalToolTip::RootCanvasOf(engine::core::SceneObject& object) {
    engine::core::SceneObject* root = &object;
    engine::core::SceneObject* canvas = nullptr;
    // The walk goes up to the root and overwrites `canvas` at each match, so the outermost canvas
    // wins. Stopping at the first would pick a nested one, such as the canvas OnCreated adds to an
    // open tooltip.
    for (engine::core::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at->Get<engine::ui::Canvas>() != nullptr) canvas = at;
        root = at;
    }
    return canvas != nullptr ? *canvas : *root;
}

}  // namespace tamrows::client
