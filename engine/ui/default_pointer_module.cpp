/*
 * Turns each frame's touches and mouse state into pointer calls on scene objects. Process fills a
 * PointerData per finger or mouse button and takes it through press, release, move and drag steps,
 * which share their state in that data: the press records what was pressed and what could be
 * dragged, the drag step can cancel the click, and the release sends its calls and clears the
 * record. Click counts outlive a press in lastPresses_.
 */
#include "engine/ui/default_pointer_module.h"

#include <algorithm>

#include "engine/ui/detail/pointer_send.h"

namespace engine::ui {

using core::ObjectRef;
using core::SceneObject;
using detail::Send;
using detail::SendUp;

bool DefaultPointerModule::ShouldStartDrag(math::Vector2 press, math::Vector2 current, float threshold,
                                           bool useThreshold) {
    if (!useThreshold) return true;
    const math::Vector2 d = current - press;
    // Compares squares, which needs no root: a move of (6, 8) gives 100 and just reaches a
    // threshold of 10.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void DefaultPointerModule::Process() {
    PointerEvents* events = Events();
    if (events == nullptr) return;
    if (!events->Focused()) {
        // Input is ignored; a drag running when the focus went is released where it is.
        for (std::size_t i = 0; i < Pointers().size(); ++i) {
            PointerData& data = *Pointers()[i];
            if (data.dragging) ProcessRelease(data, data.pointerId >= 0);
        }
        return;
    }
    SendSelectedUpdate();
    bool touched = false;
    for (const input::Touch& touch : events->Input().Touches()) {
        if (touch.indirect) continue;
        touched = true;
        const Filled filled = FillTouch(touch);
        // Press goes before release, as both flags can be handled in one pass; the finger's data
        // is removed only after the release has used it.
        if (filled.pressed) ProcessPress(filled.data, true);
        if (filled.released) {
            ProcessRelease(filled.data, true);
            Remove(touch.fingerId);
        } else {
            ProcessMove(filled.data);
            ProcessDrag(filled.data);
        }
    }
    // The mouse is left alone in a frame with a direct touch; indirect touches do not hold it
    // back.
    if (touched || !events->Input().mousePresent) return;
    for (int button = 0; button < 3; ++button) {
        const Filled filled = FillMouse(button);
        if (filled.pressed) ProcessPress(filled.data, false);
        if (filled.released) ProcessRelease(filled.data, false);
        if (button == 0) ProcessMove(filled.data);
        ProcessDrag(filled.data);
    }
    PointerData& left = *PointerFor(kMouseLeft, true);
    if (left.scrollDelta.y != 0) SendUp<WheelReceiver>(left.currentObject.Get(), left, &WheelReceiver::OnWheel);
}

void DefaultPointerModule::ProcessPress(PointerData& data, bool touch) {
    PointerEvents& events = *Events();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    // Set again for each press before OnPotentialDrag, where a receiver can clear it to drag
    // without a threshold.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pressHit = data.currentHit;
    data.pressCamera = const_cast<view::Camera*>(data.currentHit.camera);
    const ObjectRef<SceneObject> target = data.currentObject;
    // Clears a selection that the press falls outside of. This comes before OnPointerDown, so a
    // selection made by that handler stays.
    if (FindReceiverObject<SelectReceiver>(target.Get()) != events.Selected()) events.SetSelected(nullptr);
    if (touch) ProcessMove(data);
    SceneObject* pressed = SendUp<PointerDownReceiver>(target.Get(), data, &PointerDownReceiver::OnPointerDown);
    // With no press receiver, the click receiver is remembered instead, so that the release can
    // still match it.
    if (pressed == nullptr) pressed = FindReceiverObject<PointerClickReceiver>(target.Get());
    const double now = events.Time();
    // Presses too old to count again are forgotten, so fingers' ids do not pile up.
    std::erase_if(lastPresses_, [&](const LastPress& p) { return now - p.time >= kClickInterval; });
    auto last = std::find_if(lastPresses_.begin(), lastPresses_.end(),
                             [&](const LastPress& p) { return p.pointerId == data.pointerId; });
    if (last == lastPresses_.end()) last = lastPresses_.insert(lastPresses_.end(), {data.pointerId, {}, 0, 0});
    // A new record has count 0, so its press counts as 1. Pressing the same object again within
    // the interval gives 2, then 3; another object starts over at 1.
    const bool again = last->count > 0 && last->object.Get() == pressed && now - last->time < kClickInterval;
    data.clickCount = again ? last->count + 1 : 1;
    data.clickTime = now;
    *last = {data.pointerId, pressed, now, data.clickCount};
    data.pressedObject = pressed;
    data.rawPressedObject = target.Get();
    data.dragObject = FindReceiverObject<DragReceiver>(target.Get());
    Send<PotentialDragReceiver>(data.dragObject.Get(), data, &PotentialDragReceiver::OnPotentialDrag);
}

void DefaultPointerModule::ProcessRelease(PointerData& data, bool touch) {
    Send<PointerUpReceiver>(data.pressedObject.Get(), data, &PointerUpReceiver::OnPointerUp);
    SceneObject* clickHandler = FindReceiverObject<PointerClickReceiver>(data.currentObject.Get());
    SceneObject* pressed = data.pressedObject.Get();
    // A click needs the release to be over the click receiver that was pressed, with no drag begun
    // since. Otherwise a running drag is dropped here.
    if (pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        Send<PointerClickReceiver>(pressed, data, &PointerClickReceiver::OnPointerClick);
    } else if (data.dragging && data.dragObject.Get() != nullptr) {
        SendUp<DropReceiver>(data.currentObject.Get(), data, &DropReceiver::OnDropped);
    }
    data.eligibleForClick = false;
    data.pressedObject = nullptr;
    data.rawPressedObject = nullptr;
    // Sent after the drop, while dragObject still names the receiver; the fields are cleared
    // below.
    if (data.dragging) Send<EndDragReceiver>(data.dragObject.Get(), data, &EndDragReceiver::OnEndDrag);
    data.dragging = false;
    data.dragObject = nullptr;
    if (touch) {
        EnterAndExit(data, nullptr);
    } else if (data.currentObject.Get() != data.enteredObject.Get()) {
        ProcessMove(data);
    }
}

void DefaultPointerModule::ProcessDrag(PointerData& data) {
    if (data.delta == math::Vector2{} || data.dragObject.Get() == nullptr) return;
    if (!data.dragging) {
        const PointerEvents* events = Events();
        if (!ShouldStartDrag(data.pressPosition, data.position, events->dragThreshold, data.useDragThreshold)) return;
        // If nothing takes the start, there is no drag and the click stays possible.
        if (!Send<BeginDragReceiver>(data.dragObject.Get(), data, &BeginDragReceiver::OnBeginDrag)) return;
        data.dragging = true;
        data.eligibleForClick = false;
    }
    SceneObject* pressed = data.pressedObject.Get();
    // A pressed object other than the dragged one, such as a button inside a dragged panel, gets
    // its release now; clearing it keeps ProcessRelease from sending a second one.
    if (pressed != nullptr && pressed != data.dragObject.Get()) {
        Send<PointerUpReceiver>(pressed, data, &PointerUpReceiver::OnPointerUp);
        data.eligibleForClick = false;
        data.pressedObject = nullptr;
        data.rawPressedObject = nullptr;
    }
    Send<DragReceiver>(data.dragObject.Get(), data, &DragReceiver::OnDrag);
}

}  // namespace engine::ui
