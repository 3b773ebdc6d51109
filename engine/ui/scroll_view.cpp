/*
 * Implements a scroll bar and a scroll view that keep each other in step. The view measures
 * content and viewport in the viewport's local space, and drags, the wheel and bar changes all end
 * as a shift of the content's anchoredPosition. After a shift, Changed writes size and value to
 * the linked bars and then emits the position. The writingBars_ flag is up during those writes, so
 * the bars' own signals do not move the content again.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
float& At(math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float At(const math::Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
// NaN and both infinities become 0; std::clamp alone would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// ---- ScrollBar ----

Axis ScrollBar::BarAxis() const {
    return direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft ? Axis::Horizontal : Axis::Vertical;
}

void ScrollBar::SetValueQuietly(float value) {
    value_ = Clamp01(value);
    PlaceHandle();
}

void ScrollBar::SetValue(float value) {
    const float v = Clamp01(value);
    // Compared after clamping, so pushing further past an end emits nothing.
    if (v == value_) return;
    SetValueQuietly(v);
    changed.Emit(v);
}

void ScrollBar::SetSize(float size) {
    size_ = Clamp01(size);
    PlaceHandle();
}

void ScrollBar::PlaceHandle() {
    UiRect* h = handle.Get();
    if (h == nullptr) return;
    const Axis axis = BarAxis();
    // The handle slides over the part it does not cover: value 0.5 with size 0.2 spans 0.4 to 0.6.
    // For a reversed direction the span is mirrored, so 0.2 to 0.4 becomes 0.6 to 0.8.
    float lo = value_ * (1 - size_), hi = lo + size_;
    if (direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom) {
        const float flipped = 1 - hi;
        hi = 1 - lo;
        lo = flipped;
    }
    // Only the bar's axis is written; the handle's layout across the bar stays as it was set.
    At(h->anchorMin, axis) = lo;
    At(h->anchorMax, axis) = hi;
    At(h->sizeDelta, axis) = 0;
    At(h->anchoredPosition, axis) = 0;
}

void ScrollBar::OnBeginDrag(PointerData& data) {
    // Cleared first, so a begin refused below leaves the following OnDrag calls without effect.
    dragging_ = false;
    const UiRect* own = Get<UiRect>();
    if (own == nullptr || data.button != PointerButton::Left || !IsInteractable()) return;
    const auto local = ScreenToLocal(*own, data.position, data.pressCamera.Get());
    if (!local) return;
    dragging_ = true;
    dragStart_ = *local;
    dragStartValue_ = value_;
}

void ScrollBar::OnDrag(PointerData& data) {
    const UiRect* own = Get<UiRect>();
    if (!dragging_ || own == nullptr || !IsInteractable()) return;
    const auto local = ScreenToLocal(*own, data.position, data.pressCamera.Get());
    if (!local) return;
    const Axis axis = BarAxis();
    const math::Rect r = own->rect();
    // A bar 200 wide with size 0.2 leaves 160 of travel, so a pointer movement of 40 changes the
    // value by 0.25. A handle filling the bar leaves none, and the drag is ignored before the
    // division.
    const float travel = (axis == Axis::Horizontal ? r.width : r.height) * (1 - size_);
    if (!(travel > 0)) return;
    float moved = (At(*local, axis) - At(dragStart_, axis)) / travel;
    if (direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom) moved = -moved;
    // Counted from the value at the start, not the last one, so a pointer that overshot an end
    // must come back before the value moves.
    SetValue(dragStartValue_ + moved);
}

// ---- ScrollView ----

UiRect* ScrollView::ViewRect() const {
    if (UiRect* v = viewport.Get()) return v;
    return Get<UiRect>();
}

bool ScrollView::SpanOf(Axis axis, Span& span) const {
    const UiRect* view = ViewRect();
    const UiRect* c = content.Get();
    if (view == nullptr || c == nullptr) return false;
    // Taking all corners through world space into the viewport's space brings the content's scale
    // and rotation into the bounds.
    const auto corners = c->CornersInWorld();
    const math::Matrix4x4 toView = view->Owner().LocalToWorld().Inverse();
    span.contentMin = INFINITY;
    span.contentMax = -INFINITY;
    for (const math::Vector3& corner : corners) {
        const math::Vector3 p = toView.MapPoint(corner);
        const float v = axis == Axis::Horizontal ? p.x : p.y;
        span.contentMin = std::min(span.contentMin, v);
        span.contentMax = std::max(span.contentMax, v);
    }
    const math::Rect r = view->rect();
    span.viewMin = axis == Axis::Horizontal ? r.x : r.y;
    span.viewMax = span.viewMin + (axis == Axis::Horizontal ? r.width : r.height);
    return true;
}

float ScrollView::NormalizedPosition(Axis axis) const {
    Span s;
    if (!SpanOf(axis, s)) return 0;
    // With the viewport at 0 to 100 and content at -50 to 250, 200 is hidden and the position is
    // 50 / 200 = 0.25. Content that fits reads as 0.
    const float hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
    if (!(hidden > 0)) return 0;
    return (s.viewMin - s.contentMin) / hidden;
}

math::Vector2 ScrollView::normalizedPosition() const {
    return {NormalizedPosition(Axis::Horizontal), NormalizedPosition(Axis::Vertical)};
}

bool ScrollView::CanScroll(Axis axis) const {
    Span s;
    if (!(axis == Axis::Horizontal ? horizontal : vertical) || !SpanOf(axis, s)) return false;
    return (s.contentMax - s.contentMin) > (s.viewMax - s.viewMin);
}

void ScrollView::SetNormalizedPosition(Axis axis, float value) {
    Span s;
    UiRect* c = content.Get();
    if (c == nullptr || !SpanOf(axis, s)) return;
    const float hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
    if (!(hidden > 0)) return;
    // Inverse of NormalizedPosition: in a viewport 0 to 100 with content at -50 to 250, value 1
    // wants the content's start at -200, an offset of -150, which brings its far end to 100.
    const float offset = (s.viewMin - Clamp01(value) * hidden) - s.contentMin;
    if (offset == 0) return;
    // The offset is measured in the viewport's space and added unconverted, which relies on the
    // content's parent space being aligned with it and equally scaled.
    At(c->anchoredPosition, axis) += offset;
    Changed();
}

void ScrollView::MoveContent(math::Vector2 offset) {
    UiRect* c = content.Get();
    if (c == nullptr) return;
    bool moved = false;
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Span s;
        if (At(offset, axis) == 0 || !CanScroll(axis) || !SpanOf(axis, s)) continue;
        const float length = s.contentMax - s.contentMin;
        // Keeps the viewport covered: content 300 long in a viewport 0 to 100 may start from -200
        // to 0, so a start of -50 moved by 80 stops at 0. CanScroll has made sure the content is
        // longer, without which the lower bound would exceed the upper one, which std::clamp does
        // not allow.
        const float newMin = std::clamp(s.contentMin + At(offset, axis), s.viewMax - length, s.viewMin);
        const float applied = newMin - s.contentMin;
        if (applied == 0) continue;
        At(c->anchoredPosition, axis) += applied;
        moved = true;
    }
    if (moved) Changed();
}

void ScrollView::Changed() {
    const math::Vector2 position = normalizedPosition();
    writingBars_ = true;
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        ScrollBar* bar = bars_[Index(axis)].Get();
        Span s;
        if (bar == nullptr || !SpanOf(axis, s)) continue;
        const float length = s.contentMax - s.contentMin;
        // The handle shows the visible share, 100 of 300 giving a third; content without length
        // fills the bar.
        bar->SetSize(length > 0 ? (s.viewMax - s.viewMin) / length : 1);
        bar->SetValue(At(position, axis));
    }
    writingBars_ = false;
    // Emitted after the bars are written, so listeners find them up to date.
    positionChanged.Emit(position);
}

void ScrollView::SetScrollBar(Axis axis, ScrollBar* bar) {
    const int i = Index(axis);
    bars_[i] = bar;
    barLinks_[i] = {};
    if (bar == nullptr) return;
    barLinks_[i] = bar->changed.Subscribe([this, axis](float value) {
        if (!writingBars_) SetNormalizedPosition(axis, value);
    });
    // The bar takes the view's position here; the flag keeps linking from moving the content.
    writingBars_ = true;
    bar->SetValue(NormalizedPosition(axis));
    writingBars_ = false;
}

void ScrollView::OnBeginDrag(PointerData& data) {
    dragging_ = false;
    const UiRect* view = ViewRect();
    const UiRect* c = content.Get();
    if (view == nullptr || c == nullptr || data.button != PointerButton::Left) return;
    const auto local = ScreenToLocal(*view, data.position, data.pressCamera.Get());
    if (!local) return;
    dragging_ = true;
    // Measured in the viewport's space, which stays put while the content moves under the pointer.
    dragStartPointer_ = *local;
    dragStartContent_ = c->anchoredPosition;
}

void ScrollView::OnDrag(PointerData& data) {
    const UiRect* view = ViewRect();
    const UiRect* c = content.Get();
    if (!dragging_ || view == nullptr || c == nullptr) return;
    const auto local = ScreenToLocal(*view, data.position, data.pressCamera.Get());
    if (!local) return;
    const math::Vector2 target = dragStartContent_ + (*local - dragStartPointer_);
    // The target comes from the drag's start and only the remaining difference is passed on, so
    // movement cut off at an end does not build up as error.
    MoveContent(target - c->anchoredPosition);
}

void ScrollView::OnEndDrag(PointerData&) { dragging_ = false; }

void ScrollView::OnWheel(PointerData& data) {
    // Wheel up lowers the content to show what lies above: a delta of 0.1 at sensitivity 100 moves
    // it by -10 on y.
    MoveContent({data.scrollDelta.x * wheelSensitivity, -data.scrollDelta.y * wheelSensitivity});
}

}  // namespace engine::ui
