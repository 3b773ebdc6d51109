/*
 * Works out a rect's size and position from its anchors, pivot, size delta and parent rect, and
 * writes the position to the object's local x and y. Sizes are not cached: rect asks ParentSize,
 * which asks the parent's rect, and so on up to a root canvas or an object without a layout rect.
 * Placing is a separate step, so local positions are current only after Place or PlaceIn has run.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/require.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_graphic.h"

namespace engine::ui {
namespace {

bool Finite(math::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The own UiRect is asked first; on a root canvas its rect() gives the same centred screen rect as
// the branch below. On false, `out` is left untouched.
bool UiRect::LayoutRectOf(const core::SceneObject& object, math::Rect& out) {
    if (const UiRect* r = object.Get<UiRect>()) {
        out = r->rect();
        return true;
    }
    if (const Canvas* c = object.Get<Canvas>(); c != nullptr && c->IsRoot()) {
        const math::Vector2 size = c->Size();
        out = {-size.x / 2, -size.y / 2, size.x, size.y};
        return true;
    }
    return false;
}

math::Vector2 UiRect::lowerLeftOffset() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

void UiRect::SetLowerLeftOffset(math::Vector2 offset) {
    const math::Vector2 current = lowerLeftOffset();
    const math::Vector2 move{offset.x - current.x, offset.y - current.y};
    // The size gives up the move and the pivot takes its (1 - pivot) share, which holds the
    // upper-right corner. With size 100, pivot 0.5 and position 0, going from -50 to -40 gives
    // size 90 and position 5: the corners are -40 and still 50.
    sizeDelta = {sizeDelta.x - move.x, sizeDelta.y - move.y};
    anchoredPosition = {anchoredPosition.x + move.x * (1 - pivot.x), anchoredPosition.y + move.y * (1 - pivot.y)};
}

math::Vector2 UiRect::upperRightOffset() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void UiRect::SetUpperRightOffset(math::Vector2 offset) {
    const math::Vector2 current = upperRightOffset();
    const math::Vector2 move{offset.x - current.x, offset.y - current.y};
    sizeDelta = {sizeDelta.x + move.x, sizeDelta.y + move.y};
    // The pivot's share of the move holds the lower-left corner: from the same start, going from
    // 50 to 60 gives size 110 and position 5, and 5 - 55 is still -50.
    anchoredPosition = {anchoredPosition.x + move.x * pivot.x, anchoredPosition.y + move.y * pivot.y};
}

void UiRect::RequireFinite() const {
    // Returns before the message is built, as this check runs on every rect computation.
    if (Finite(anchorMin) && Finite(anchorMax) && Finite(pivot) && Finite(anchoredPosition) && Finite(sizeDelta)) return;
    const std::string message = "UiRect of " + Owner().Path() +
                                ": an anchor, the pivot, the anchored position or the size delta is not finite";
    core::Require(false, message.c_str());
}

UiRect* UiRect::ParentRect() const {
    const core::SceneObject* parent = Owner().Parent();
    return parent == nullptr ? nullptr : parent->Get<UiRect>();
}

math::Vector2 UiRect::ParentSize() const {
    if (const Canvas* canvas = Owner().Get<Canvas>(); canvas != nullptr && canvas->IsRoot()) return canvas->Size();
    math::Rect r;
    const core::SceneObject* parent = Owner().Parent();
    // With a zero parent size the anchors' span adds nothing, so sizeDelta alone is the size.
    if (parent == nullptr || !LayoutRectOf(*parent, r)) return {};
    return {r.width, r.height};
}

math::Rect UiRect::rect() const {
    RequireFinite();
    if (const Canvas* canvas = Owner().Get<Canvas>(); canvas != nullptr && canvas->IsRoot()) {
        // A root canvas's rect is the screen's, centred on its object.
        const math::Vector2 size = canvas->Size();
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    return RectIn(ParentSize());
}

math::Rect UiRect::RectIn(math::Vector2 parent) const {
    RequireFinite();
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give a width of 780, and pivot 0.5
    // puts the left edge at -390.
    const float w = (anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x;
    const float h = (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void UiRect::SetSizeKeepingAnchors(Axis axis, float size) {
    const math::Vector2 parent = ParentSize();
    if (axis == Axis::Horizontal) {
        // RectIn's width solved for sizeDelta: a size of 300 with anchors spanning half of 800
        // needs 300 - 400 = -100.
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.x;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.y;
    }
}

void UiRect::PlaceInParent() const {
    if (const Canvas* canvas = Owner().Get<Canvas>(); canvas != nullptr && canvas->IsRoot()) {
        canvas->PlaceRoot();
        return;
    }
    math::Rect p;
    const core::SceneObject* parent = Owner().Parent();
    // Without a parent layout rect the object keeps the local position it has.
    if (parent == nullptr || !LayoutRectOf(*parent, p)) return;
    PlaceIn(p);
}

void UiRect::PlaceIn(const math::Rect& p) const {
    RequireFinite();
    // The point the anchors give for the pivot, in the parent's local space.
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    core::SceneObject& object = Owner();
    // p.x is the parent's left edge seen from the parent's own pivot: with p.x -400, width 800, ax
    // 0.5 and anchored position 10, the result is -400 + 400 + 10 = 10.
    object.localPosition.x = p.x + ax * p.width + anchoredPosition.x;
    object.localPosition.y = p.y + ay * p.height + anchoredPosition.y;
}

void UiRect::Place() const {
    std::vector<const UiRect*> chain;
    for (const core::SceneObject* o = &Owner(); o != nullptr; o = o->Parent()) {
        if (const UiRect* r = o->Get<UiRect>()) chain.push_back(r);
    }
    // A root canvas above without a rect of its own still places its object.
    for (const core::SceneObject* o = &Owner(); o != nullptr; o = o->Parent()) {
        if (const Canvas* c = o->Get<Canvas>(); c != nullptr && c->IsRoot() && o->Get<UiRect>() == nullptr) c->PlaceRoot();
    }
    // The chain was gathered child first, so it is walked backwards to place ancestors before
    // descendants.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->PlaceInParent();
}

std::array<math::Vector3, 4> UiRect::CornersInWorld() const {
    // The world matrix depends on the local positions of this object and its ancestors, so they
    // are written before it is read.
    Place();
    const math::Rect r = rect();
    const math::Matrix4x4 world = Owner().LocalToWorld();
    return {world.MapPoint({r.x, r.y, 0}), world.MapPoint({r.x, r.y + r.height, 0}),
            world.MapPoint({r.x + r.width, r.y + r.height, 0}), world.MapPoint({r.x + r.width, r.y, 0})};
}

void UiRect::OnEnabled() { UiLayout::Changed(); }
void UiRect::OnDisabled() { UiLayout::Changed(); }

// Without this the layout's list of roots could still point at the destroyed rect.
UiRect::~UiRect() { Layout::Forget(*this); }

}  // namespace engine::ui
