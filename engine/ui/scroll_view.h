#pragma once

#include <array>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/math/vector.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

// The way a scroll bar's value grows along its rect.
enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A bar with a value from 0 to 1 and a handle (`handle`, a rect below the bar's own) that covers
// `size` of the bar's length at the value's place. Dragging the handle changes the value; every
// change of the value raises `changed` once. Main thread.
class ScrollBar : public SelectableControl, public BeginDragReceiver, public DragReceiver {
public:
    core::ObjectRef<UiRect> handle;
    BarDirection direction = BarDirection::LeftToRight;
    core::Signal<float> changed;

    float value() const { return value_; }
    // Clamps to 0…1; raises `changed` when the value moves.
    void SetValue(float value);
    // Sets the value without raising `changed`.
    void SetValueQuietly(float value);
    float size() const { return size_; }
    void SetSize(float size);
    Axis BarAxis() const;

    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;

private:
    void PlaceHandle();
    float value_ = 0;
    float size_ = 0.2f;
    float dragStartValue_ = 0;
    math::Vector2 dragStart_{};
    bool dragging_ = false;
};

// Moves `content` (a rect below the viewport, in a space aligned with it) inside `viewport` (its
// own rect when none) on the axes it scrolls: drags move the content by the pointer's movement and
// the wheel by `wheelSensitivity` a unit of the wheel's delta, both clamped at the content's ends;
// a direction whose content fits in the viewport does not move. The normalised position per axis
// is 0 at the left or bottom end and 1 at the right or top end. Every change of the position
// raises `positionChanged` once and is written to the linked scroll bars; a bar's change moves
// the view, without echo. Main thread.
class ScrollView : public core::Component,
                   public BeginDragReceiver,
                   public DragReceiver,
                   public EndDragReceiver,
                   public WheelReceiver {
public:
    core::ObjectRef<UiRect> content;
    core::ObjectRef<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    float wheelSensitivity = 100;
    core::Signal<math::Vector2> positionChanged;

    math::Vector2 normalizedPosition() const;
    float NormalizedPosition(Axis axis) const;
    void SetNormalizedPosition(Axis axis, float value);
    // Whether the view scrolls along `axis` and its content is longer than the viewport there.
    bool CanScroll(Axis axis) const;
    // Links `bar` (nullptr: none) to one axis.
    void SetScrollBar(Axis axis, ScrollBar* bar);

    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnWheel(PointerData& data) override;

private:
    UiRect* ViewRect() const;
    // The content's and the viewport's bounds in the viewport's local space along `axis`.
    struct Span {
        float contentMin, contentMax, viewMin, viewMax;
    };
    bool SpanOf(Axis axis, Span& span) const;
    // Moves the content by `offset` on the axes it may move there, clamped at its ends.
    void MoveContent(math::Vector2 offset);
    // Raises positionChanged and writes the bars when the position moved.
    void Changed();

    math::Vector2 lastPosition_{-1, -1};
    math::Vector2 dragStartPointer_{};
    math::Vector2 dragStartContent_{};
    bool dragging_ = false;
    bool writingBars_ = false;
    std::array<core::ObjectRef<ScrollBar>, 2> bars_;
    std::array<core::Subscription, 2> barLinks_;
};

}  // namespace engine::ui
