/*
 * Runs the motion of a windowed list, turning drags, swipes and scroll requests into changes of a
 * continuous position that a whole index follows. Drags write that position directly, while
 * releases, swipes and smooth scrolls start a damped routine that carries it to a whole target.
 * Both paths end in Refresh, which steps the index, has the subclass rotate its views and requests
 * a layout. Before a new move starts, the list's running routines are stopped, so that two of them
 * do not pull at the same position.
 */
#include "client/gui/components/custom_list.h"

#include <cmath>
#include <exception>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "engine/math/comparison.h"
#include "engine/math/damping.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::ui::Axis;

namespace {

float FrameDelta() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameDuration : 0;
}

// Whether `object` is `list` or lies below it.
bool Inside(const engine::core::SceneObject* object, const engine::core::SceneObject& list) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &list) return true;
    }
    return false;
}

}  // namespace

// The last valid index leaves a full page in view: with 10 items and a pitch of 3, a value of 9
// becomes 7.
int CustomList::ClampIndex(int value) const {
    if (pitch() >= count_ || value < 0) return 0;
    return std::min(value, count_ - pitch());
}

int CustomList::ScrollTo(int value) {
    korv::Logger::Current().Log("scroll to");
    // A failed lookup arrives here as −1, so a negative value leaves the list where it is, whereas
    // ClampIndex would turn it into 0.
    if (value >= 0) SetIndex(pitch() >= count_ ? 0 : std::min(value, count_ - pitch()));
    return value;
}

void CustomList::SmoothScrollTo(int value) {
    // With 10 items and a pitch of 3, −1 becomes 7, the last valid index, and −2 becomes 6.
    if (value < 0) value = value + count_ - pitch() + 1;
    // A target past the valid indices could never be reached (Refresh holds smoothIndex there).
    const int target = ClampIndex(value);
    StartUpdating();
    StopRoutines();
    StartMove(target, 0, kTimePerElement);
}

void CustomList::SwipeLeft(float timePerElement) {
    if (index_ <= 0) return;
    StopRoutines();
    StartUpdating();
    StartMove(index_ - 1, 0, timePerElement);
}

void CustomList::SwipeRight(float timePerElement) {
    if (index_ >= count_ - pitch()) return;
    StopRoutines();
    StartUpdating();
    StartMove(index_ + 1, 0, timePerElement);
}

// The value is taken as given; SetData and ScrollTo limit it beforehand. Both positions are set
// before Refresh, which therefore finds them level and rotates nothing.
void CustomList::SetIndex(int value) {
    index_ = value;
    smoothIndex_ = static_cast<float>(value);
    Refresh();
    OnIndexChanged();
}

void CustomList::BindElement(engine::ui::UiRect* view, int dataIndex) {
    if (view == nullptr || !setDataDelegate) return;
    try {
        setDataDelegate(*view, dataIndex);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

// A negative preferred size counts as unset, and the list's own size stands in for it.
float CustomList::TotalPreferred(Axis axisPass) const {
    const float preferred = Sizes(axisPass).preferred;
    if (preferred >= 0) return preferred;
    return OwnSize(axisPass);
}

void CustomList::StopRoutines() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().StopAll(*this);
}

// An inactive list gets an empty handle, which StartMove tests in order to finish the move without
// animation.
engine::loop::RoutineHandle CustomList::StartRoutine(engine::loop::RoutineTask routine) {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !Owner().ActiveInHierarchy()) return {};
    return context->routines().Start(*this, std::move(routine));
}

float CustomList::DragDelta(const engine::ui::PointerData& data) const {
    const float d = axis == Axis::Horizontal ? data.delta.x : data.delta.y;
    const float length = TotalPreferred(axis);
    if (!(length > 0)) return 0;
    // Converts pointer travel to index units: with 3 elements over a length of 300 and sensitivity
    // 1, a horizontal delta of −50 yields +0.5.
    const float moved = sensitivity * static_cast<float>(mainElementCount()) * d / length;
    // A drag to the left or upwards moves towards higher indices.
    return axis == Axis::Horizontal ? -moved : moved;
}

void CustomList::OnBeginDrag(engine::ui::PointerData& data) {
    engine::core::SceneObject* pressed = data.rawPressedObject.Get();
    if (pressed == nullptr) pressed = data.pressedObject.Get();
    dragOut_ = nullptr;
    // The nearest handler at or above the pressed object wins; it is kept for OnDrag, which needs
    // it once the pointer leaves the list.
    for (engine::core::SceneObject* at = pressed; at != nullptr; at = at->Parent()) {
        if (auto* handler = at->Get<IDragOutHandler>()) {
            dragOut_ = dynamic_cast<engine::core::Component*>(handler);
            break;
        }
    }
    StopRoutines();
    StartUpdating();
}

void CustomList::OnDrag(engine::ui::PointerData& data) {
    if (frozen_) return;
    if (engine::core::Component* handlerComponent = dragOut_.Get()) {
        const engine::core::SceneObject* over = data.currentObject.Get();
        if (over == nullptr || !Inside(over, Owner())) {
            OnEndDrag(data);
            dragOut_ = nullptr;
            data.dragObject = &handlerComponent->Owner();
            if (auto* handler = dynamic_cast<IDragOutHandler*>(handlerComponent)) handler->OnBeginDragOut(data);
        }
    }
    const float delta = DragDelta(data);
    if (delta != 0) smoothIndex_ += delta;
    Refresh();
}

void CustomList::OnEndDrag(engine::ui::PointerData& data) {
    // The last drag delta decides the direction. At index 4 and position 4.2, a delta above 0 goes
    // on to 5, while a zero or backward one returns to 4.
    const float d = DragDelta(data);
    const float at = static_cast<float>(index_);
    int target = index_;
    if (d < 0 && index_ >= 1 && smoothIndex_ < at) {
        target = index_ - 1;
    } else if (d > 0 && smoothIndex_ > at && index_ < count_ - pitch()) {
        target = index_ + 1;
    } else if (smoothIndex_ == at) {
        StopUpdating();
        return;
    }
    StartMove(target, d, kTimePerElement);
}

void CustomList::StartMove(int target, float initialDelta, float timePerElement) {
    if (!StartRoutine(Move(target, initialDelta, timePerElement))) {
        // Without a routine the list cannot glide: it lands on the target at once.
        smoothIndex_ = static_cast<float>(target);
        Refresh();
        StopUpdating();
    }
}

engine::loop::RoutineTask CustomList::Move(int target, float initialDelta, float timePerElement) {
    const float goal = static_cast<float>(target);
    const float dt0 = FrameDelta();
    // The release delta becomes a speed in indices per second, so the glide continues the finger's
    // motion; a zero frame time starts it from rest.
    float velocity = dt0 > 0 ? initialDelta / dt0 : 0;
    float smoothTime = timePerElement * std::abs(smoothIndex_ - goal);
    if (smoothTime > 0.1f && !switchAudio.empty()) GuiServices::Current().playUiClip(switchAudio);
    while (smoothIndex_ != goal) {
        const float dt = FrameDelta();
        smoothIndex_ = engine::math::DampStep(smoothIndex_, goal, velocity, smoothTime, dt);
        // The loop ends only on exact equality, so a position close enough is snapped to the goal.
        if (engine::math::NearlyEqual(smoothIndex_, goal)) smoothIndex_ = goal;
        smoothTime -= dt;
        Refresh();
        co_yield engine::loop::NextFrame{};
    }
    // A routine stopped midway does not get here, so the updating flag stays set for the drag or
    // move that replaced it.
    StopUpdating();
}

void CustomList::Refresh() {
    // Steps the index one element at a time until it is level with the smooth index: one frame of
    // a fast glide may cover more than one element, and the glide ends as soon as the smooth
    // index reaches its goal, so a single step here would leave the index behind for good.
    for (;;) {
        // The index holds while the position lies in [c, c + 1). With switchAtHalf, index 2 and
        // position 3.6, the bound rises from 1.5 to 3.5 and the index settles at 4.
        const float c = switchAtHalf ? static_cast<float>(index_) - 0.5f : static_cast<float>(index_);
        if (smoothIndex_ < c) {
            if (index_ < 1) {
                smoothIndex_ = std::max(smoothIndex_, static_cast<float>(index_) - (switchAtHalf ? 0.5f : 1.0f));
                break;
            }
            --index_;
            Rotate(-1);
            OnIndexChanged();
        } else if (smoothIndex_ >= c + 1) {
            if (index_ >= count_ - pitch()) {
                // At the last valid index the overshoot is held at this bound: index 7 stops at
                // 7.5 with switchAtHalf, else at 8.
                smoothIndex_ = c + 1;
                break;
            }
            ++index_;
            Rotate(1);
            OnIndexChanged();
        } else {
            break;
        }
    }
    if (const auto* rect = Get<engine::ui::UiRect>()) engine::ui::Layout::MarkForRebuild(*rect);
}

}  // namespace tamrows::client
