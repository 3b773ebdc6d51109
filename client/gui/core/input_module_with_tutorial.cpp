/*
 * Turns touches and mouse buttons into UI events, while a filter can refuse downs, clicks, drags
 * and drops. Process handles each direct touch, or the three mouse buttons when there is none,
 * through press, release, move and drag, and then looks for long taps. One pointer, the latest
 * pressed, leads: a new press takes the click and the drag from the previous one, and ups and
 * drops reach receivers only from the leader. The filtered sends set a shared flag that callers
 * clear beforehand, to tell a passed event from a refused one. The tap reaction advances with the
 * time between calls.
 */
#include "client/gui/core/input_module_with_tutorial.h"

#include <algorithm>

#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_fade.h"
#include "engine/ui/controls.h"
#include "engine/ui/default_pointer_module.h"
#include "engine/ui/pointer_events.h"
#include "client/startup/initialization.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using engine::core::Component;
using engine::core::SceneObject;
using engine::ui::PointerData;
namespace ui = engine::ui;

namespace {

// Whether `object` is `parent` or lies below it.
bool IsBelow(const SceneObject* object, const SceneObject& parent) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &parent) return true;
    }
    return false;
}

// The first component on `object` that is an R and can receive.
template <class R>
Component* ReceiverOn(SceneObject* object) {
    if (object == nullptr) return nullptr;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        if (dynamic_cast<R*>(component) != nullptr && ui::CanReceive(*component)) return component;
    }
    return nullptr;
}

// Whether a click on `handler` is a button's: the engine's button or a touch-reaction button.
bool IsButton(const Component* handler) {
    return dynamic_cast<const ui::Button*>(handler) != nullptr ||
           dynamic_cast<const TouchReactionButton*>(handler) != nullptr;
}

// The global content's button click sound, as a UI sound; a failure is logged and the click goes on.
void PlayClickSound() {
    try {
        GuiServices::Current().playUiSound(UiSound::ButtonClick);
    } catch (const std::exception& e) {
        korv::Logger::Current().LogException(e);
    }
}

// Sends an event past both the filter and GlobalInputEventHandler. The follow-up events of a drag
// go this way, so a drag that was allowed to start also gets its end if the filter changes in
// between.
template <class R>
void SendPlain(SceneObject* object, PointerData& data, void (R::*member)(PointerData&)) {
    ui::Deliver<R>(object, data, [member](R& receiver, PointerData& d) { (receiver.*member)(d); });
}

}  // namespace

// Copies the settings only; the filter, the pointers and a running tap reaction are not taken
// over.
InputModuleWithTutorial::InputModuleWithTutorial(const InputModuleWithTutorial& other)
    : InputModule(),
      IEventSystemFilterHolder(),
      longTapTime(other.longTapTime),
      tapReactionContainer(other.tapReactionContainer),
      tapReactionWidget(other.tapReactionWidget),
      tapReactionTime(other.tapReactionTime) {}

bool InputModuleWithTutorial::ShouldStartDrag(engine::math::Vector2 pressPosition, engine::math::Vector2 currentPosition,
                                              float threshold, bool useDragThreshold) {
    return ui::DefaultPointerModule::ShouldStartDrag(pressPosition, currentPosition, threshold, useDragThreshold);
}

bool InputModuleWithTutorial::PassFilter(Component* handler, InputEvent inputEvent) const {
    const ScreenController* controller = ScreenController::Instance();
    // A locked screen controller refuses everything, before the filter is asked.
    if (controller != nullptr && controller->locked()) return false;
    // An event without a component passes the filter unasked.
    if (filter_ != nullptr && handler != nullptr && !filter_->Filter(&handler->Owner(), inputEvent)) return false;
    // Called last, so the global handler hears only of events that passed.
    if (GlobalInputEventHandler) GlobalInputEventHandler(handler, inputEvent);
    return true;
}

SceneObject* InputModuleWithTutorial::FilteredDown(SceneObject* target, PointerData& data) {
    return ui::Dispatch<ui::PointerDownReceiver>(target, data, [this](ui::PointerDownReceiver& r, PointerData& d) {
        if (!PassFilter(dynamic_cast<Component*>(&r), InputEvent::Down)) return false;
        lastEventPassed_ = true;
        r.OnPointerDown(d);
        return true;
    });
}

bool InputModuleWithTutorial::FilteredClick(SceneObject* object, PointerData& data) {
    return ui::Deliver<ui::PointerClickReceiver>(object, data, [this](ui::PointerClickReceiver& r, PointerData& d) {
        Component* handler = dynamic_cast<Component*>(&r);
        if (!PassFilter(handler, InputEvent::Click)) return false;
        lastEventPassed_ = true;
        // Before the start-up has completed, buttons work but make no sound.
        if (IsButton(handler) && Initialization::initializationCompleted()) {
            // The sound's slot may take the handler down: it gets the click only while it can.
            const engine::core::ObjectRef<Component> alive(handler);
            PlayClickSound();
            if (alive.Get() == nullptr || !ui::CanReceive(*alive.Get())) return false;
        }
        r.OnPointerClick(d);
        return true;
    });
}

bool InputModuleWithTutorial::FilteredDrag(SceneObject* object, PointerData& data) {
    return ui::Deliver<ui::BeginDragReceiver>(object, data, [this](ui::BeginDragReceiver& r, PointerData& d) {
        if (!PassFilter(dynamic_cast<Component*>(&r), InputEvent::Drag)) return false;
        lastEventPassed_ = true;
        r.OnBeginDrag(d);
        return true;
    });
}

SceneObject* InputModuleWithTutorial::FilteredDrop(SceneObject* target, PointerData& data, bool up) {
    auto deliver = [this](ui::DropReceiver& r, PointerData& d) {
        if (!PassFilter(dynamic_cast<Component*>(&r), InputEvent::Drop)) return false;
        lastEventPassed_ = true;
        // Checked after PassFilter, so the filter and the global handler would still learn of a
        // drop from a pointer that no longer leads, while the receiver does not get it.
        if (&d != latestDownPointer_) return false;
        r.OnDropped(d);
        return true;
    };
    if (up) return ui::Dispatch<ui::DropReceiver>(target, data, deliver);
    // Without `up` only the target itself is offered the drop, so the answer is the target or
    // null.
    return ui::Deliver<ui::DropReceiver>(target, data, deliver) ? target : nullptr;
}

void InputModuleWithTutorial::EventfulUp(SceneObject* object, PointerData& data) {
    ui::Deliver<ui::PointerUpReceiver>(object, data, [this](ui::PointerUpReceiver& r, PointerData& d) {
        // Ups are reported but cannot be refused: a receiver that got its down should not be left
        // pressed because the filter changed.
        if (GlobalInputEventHandler) GlobalInputEventHandler(dynamic_cast<Component*>(&r), InputEvent::None);
        if (&d != latestDownPointer_) return false;
        r.OnPointerUp(d);
        return true;
    });
}

// Compares addresses without reading through the pointer, so it can be asked about one whose data
// is already gone.
bool InputModuleWithTutorial::Alive(const PointerData* pointer) const {
    if (pointer == nullptr) return false;
    return std::any_of(Pointers().begin(), Pointers().end(), [&](const auto& p) { return p.get() == pointer; });
}

void InputModuleWithTutorial::SetLatestDownPointer(PointerData* pointer) {
    // Must come first: the code below writes through the old pointer, which may have been removed
    // since its press.
    if (!Alive(latestDownPointer_)) latestDownPointer_ = nullptr;
    if (pointer != latestDownPointer_ && latestDownPointer_ != nullptr) {
        PointerData& previous = *latestDownPointer_;
        // With two fingers, the second press ends what the first was doing: lifting the first
        // finger later gives neither a click nor a drop.
        previous.eligibleForClick = false;
        if (previous.dragging && previous.dragObject.Get() != nullptr) {
            SendPlain<ui::EndDragReceiver>(previous.dragObject.Get(), previous, &ui::EndDragReceiver::OnEndDrag);
        }
        // Cleared after OnEndDrag, so that the receiver still finds the drag object in the data.
        previous.dragObject = nullptr;
        previous.dragging = false;
    }
    latestDownPointer_ = pointer;
    latestDownPointerPressed_ = true;
}

// Unlike SetLatestDownPointer, this leaves the previous pointer's click and drag as they are. The
// pointer need not be in Pointers(); if it is not, CancelAllDrags does nothing for it.
void InputModuleWithTutorial::SetFakePressedPointer(PointerData* pointer) {
    latestDownPointer_ = pointer;
    latestDownPointerPressed_ = true;
}

// Finds up to two pointers pressing `target`, in the order of Pointers(): one finger leaves
// `second` null, and a third is ignored. A null target matches none, though pointers that press
// nothing also hold null.
void InputModuleWithTutorial::GetTouchingPointers(SceneObject* target, PointerData*& first, PointerData*& second) const {
    first = second = nullptr;
    for (const auto& pointer : Pointers()) {
        if (target == nullptr || pointer->pressedObject.Get() != target) continue;
        if (first == nullptr) {
            first = pointer.get();
        } else {
            second = pointer.get();
            return;
        }
    }
}

void InputModuleWithTutorial::CancelAllDrags(SceneObject& parent) {
    if (!Alive(latestDownPointer_)) return;
    PointerData& data = *latestDownPointer_;
    SceneObject* dragged = data.dragObject.Get();
    // Only a drag at or below `parent` is ended. The click needs no cancelling here, since
    // ProcessDrag took it away when the drag began.
    if (!data.dragging || dragged == nullptr || !IsBelow(dragged, parent)) return;
    SendPlain<ui::EndDragReceiver>(dragged, data, &ui::EndDragReceiver::OnEndDrag);
    data.dragObject = nullptr;
    data.dragging = false;
}

void InputModuleWithTutorial::OnCreated() {
    // Process returns at once without this component.
    if (Events() == nullptr) Owner().Add<engine::ui::PointerEvents>();
}

void InputModuleWithTutorial::Process() {
    ui::PointerEvents* events = Events();
    if (events == nullptr) return;
    const double now = events->Time();
    // A negative last time marks the first call, which counts as no time passed.
    const double elapsed = lastTime_ < 0 ? 0 : now - lastTime_;
    lastTime_ = now;
    // Runs before the focus check, so a tap reaction fades out even while the input is ignored.
    StepTapReaction(elapsed);
    if (!events->Focused()) {
        // Without the focus input is ignored; a drag running when it went is released where it is.
        for (std::size_t i = 0; i < Pointers().size(); ++i) {
            PointerData& data = *Pointers()[i];
            // Ids from 0 up are released as touches, negative ones as mouse buttons.
            if (data.dragging) ProcessRelease(data, data.pointerId >= 0);
        }
        inputPointerEvent_ = nullptr;
        return;
    }
    SendSelectedUpdate();
    bool touched = false;
    for (const engine::input::Touch& touch : events->Input().Touches()) {
        // Skipped before `touched` is set, so indirect touches alone do not turn the mouse off.
        if (touch.indirect) continue;
        touched = true;
        const Filled filled = FillTouch(touch);
        // A quick tap can be pressed and released within one call. Both steps then run, press
        // first, and the tap still counts as a click.
        if (filled.pressed) ProcessPress(filled.data, true);
        if (filled.released) {
            ProcessRelease(filled.data, true);
            // ProcessRelease has just stored this pointer as the current one. Both members must
            // let go of it before Remove discards it.
            if (inputPointerEvent_ == &filled.data) inputPointerEvent_ = nullptr;
            if (latestDownPointer_ == &filled.data) latestDownPointer_ = nullptr;
            Remove(touch.fingerId);
        } else {
            ProcessMove(filled.data);
            ProcessDrag(filled.data);
        }
    }
    if (!touched && events->Input().mousePresent) {
        for (int button = 0; button < 3; ++button) {
            const Filled filled = FillMouse(button);
            // The left button's pointer speaks for the mouse as a whole: it sets the focused
            // object, gets the enter and exit handling and carries the wheel, while presses and
            // drags are handled for each button.
            if (button == 0) focused_ = filled.data.currentObject;
            if (filled.pressed) ProcessPress(filled.data, false);
            if (filled.released) ProcessRelease(filled.data, false);
            if (button == 0) ProcessMove(filled.data);
            ProcessDrag(filled.data);
        }
        ProcessWheel(*PointerFor(kMouseLeft, true));
    }
    ProcessLongTaps(now, elapsed);
}

void InputModuleWithTutorial::ProcessWheel(PointerData& data) {
    if (data.scrollDelta.y == 0 && data.scrollDelta.x == 0) return;
    ui::Dispatch<ui::WheelReceiver>(data.currentObject.Get(), data, [this](ui::WheelReceiver& r, PointerData& d) {
        // Without a filter the wheel always scrolls; with one, only where a drag would pass.
        if (filter_ != nullptr && !PassFilter(dynamic_cast<Component*>(&r), InputEvent::Drag)) return false;
        r.OnWheel(d);
        return true;
    });
}

void InputModuleWithTutorial::ProcessPress(PointerData& data, bool touch) {
    ui::PointerEvents& events = *Events();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pressHit = data.currentHit;
    data.pressCamera = const_cast<engine::view::Camera*>(data.currentHit.camera);
    // Held by reference object, since the receivers called below may destroy the target.
    const engine::core::ObjectRef<SceneObject> target = data.currentObject;
    // A press outside the selected object clears the selection; a press on it keeps it.
    if (ui::FindReceiverObject<ui::SelectReceiver>(target.Get()) != events.Selected()) events.SetSelected(nullptr);
    // A finger does not hover before it presses, so the enter handling has to happen here, ahead
    // of the down.
    if (touch) ProcessMove(data);

    // Cleared so that line-up of receivers below is judged by this press alone; if none passed the
    // filter, the result of the dispatch is dropped.
    lastEventPassed_ = false;
    SceneObject* pressed = FilteredDown(target.Get(), data);
    if (!lastEventPassed_) pressed = nullptr;
    SceneObject* clickObject = ui::FindReceiverObject<ui::PointerClickReceiver>(target.Get());
    // A click receiver that takes no down still has to become the pressed object, because
    // ProcessRelease clicks only when the pressed object and the click receiver are the same. The
    // filter is asked about it as a down.
    if (pressed == nullptr && clickObject != nullptr &&
        PassFilter(ReceiverOn<ui::PointerClickReceiver>(clickObject), InputEvent::Down)) {
        pressed = clickObject;
    }
    const engine::core::ObjectRef<SceneObject> pressedRef(pressed);
    if (pressed != nullptr && clickObject != nullptr) SpawnTapReaction(data, clickObject);

    const double now = events.Time();
    // Entries older than the click interval can no longer continue a series, so they are dropped
    // and the list stays short.
    std::erase_if(lastPresses_, [&](const LastPress& p) { return now - p.time >= kClickInterval; });
    auto last = std::find_if(lastPresses_.begin(), lastPresses_.end(),
                             [&](const LastPress& p) { return p.pointerId == data.pointerId; });
    if (last == lastPresses_.end()) last = lastPresses_.insert(lastPresses_.end(), {data.pointerId, {}, 0, 0});
    // Counts presses of one pointer on one object, each within the interval of the previous press
    // and not of the first. Two quick presses on A count 1 and 2; a third on B starts again at 1.
    const bool again = last->count > 0 && last->object.Get() == pressedRef.Get() && now - last->time < kClickInterval;
    data.clickCount = again ? last->count + 1 : 1;
    // Also the moment from which ProcessLongTaps counts.
    data.clickTime = now;
    *last = {data.pointerId, pressedRef, now, data.clickCount};

    data.pressedObject = pressedRef;
    data.rawPressedObject = target;
    // Comes after the down was sent, so the previous pointer loses its click and drag only once
    // the new press has been delivered.
    SetLatestDownPointer(&data);
    data.dragObject = ui::FindReceiverObject<ui::DragReceiver>(target.Get());
    SendPlain<ui::PotentialDragReceiver>(data.dragObject.Get(), data, &ui::PotentialDragReceiver::OnPotentialDrag);
    inputPointerEvent_ = &data;
}

void InputModuleWithTutorial::ProcessRelease(PointerData& data, bool touch) {
    if (&data == latestDownPointer_) latestDownPointerPressed_ = false;
    // The up goes out before the click or drop, while the pressed object is still set and this
    // pointer still leads.
    EventfulUp(data.pressedObject.Get(), data);
    SceneObject* clickHandler = ui::FindReceiverObject<ui::PointerClickReceiver>(data.currentObject.Get());
    SceneObject* pressed = data.pressedObject.Get();
    // A click needs the release over the same click receiver that was pressed. Sliding from one
    // button to another gives neither of them a click.
    if (pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        FilteredClick(pressed, data);
    } else if (data.dragging && data.dragObject.Get() != nullptr) {
        // The drop is sent before OnEndDrag below, so the drop's receiver still sees the drag
        // object and the running drag.
        FilteredDrop(data.currentObject.Get(), data, !touch);
    }
    data.eligibleForClick = false;
    data.pressedObject = nullptr;
    data.rawPressedObject = nullptr;
    if (data.dragging) SendPlain<ui::EndDragReceiver>(data.dragObject.Get(), data, &ui::EndDragReceiver::OnEndDrag);
    data.dragging = false;
    data.dragObject = nullptr;
    if (touch) {
        // A lifted finger is over nothing, so what it had entered is left; the mouse stays where
        // it is and only catches up with the object now under it.
        EnterAndExit(data, nullptr);
    } else if (data.currentObject.Get() != data.enteredObject.Get()) {
        ProcessMove(data);
    }
    inputPointerEvent_ = &data;
    // Told of each release, including the end of a drag and a release whose click was refused.
    if (filter_ != nullptr) filter_->AnyTap();
    // Must stay behind the up and the drop, which are delivered only while this pointer is the
    // latest.
    if (&data == latestDownPointer_) latestDownPointer_ = nullptr;
}

void InputModuleWithTutorial::ProcessDrag(PointerData& data) {
    if (data.delta == engine::math::Vector2{} || data.dragObject.Get() == nullptr) return;
    if (!data.dragging) {
        if (!ShouldStartDrag(data.pressPosition, data.position, Events()->dragThreshold, data.useDragThreshold)) return;
        lastEventPassed_ = false;
        // After a refusal `dragging` stays false, so the start is tried again on each later
        // movement, and the click remains possible.
        if (!FilteredDrag(data.dragObject.Get(), data) || !lastEventPassed_) return;
        data.dragging = true;
        // Once a drag has started, its release must not click as well.
        data.eligibleForClick = false;
    }
    SceneObject* pressed = data.pressedObject.Get();
    // The usual case is a button inside a scrolling list: when the list starts to move, the button
    // gets its up early and is no longer pressed.
    if (pressed != nullptr && pressed != data.dragObject.Get()) {
        EventfulUp(pressed, data);
        data.eligibleForClick = false;
        data.pressedObject = nullptr;
        data.rawPressedObject = nullptr;
    }
    SendPlain<ui::DragReceiver>(data.dragObject.Get(), data, &ui::DragReceiver::OnDrag);
}

void InputModuleWithTutorial::ProcessLongTaps(double now, double elapsed) {
    for (std::size_t i = 0; i < Pointers().size(); ++i) {
        PointerData& data = *Pointers()[i];
        const double over = now - data.clickTime - longTapTime;
        // The tap fires in a short window after the limit, not at any time beyond it. With a limit
        // of 0.5, a press at 10.0 and calls 0.02 apart, the call at 10.51 is 0.01 over and within
        // 0.07, so it fires; at 10.60 it is 0.10 over and does not.
        if (!(over > 0 && over < elapsed + 0.05) || data.dragging || !data.eligibleForClick || data.used) continue;
        SceneObject* pressed = data.pressedObject.Get();
        if (ReceiverOn<ILongTapHandler>(pressed) == nullptr) continue;
        // Prevents both a second long tap in the next call and a click on release. A press on an
        // object without a long-tap handler keeps its click.
        data.eligibleForClick = false;
        ui::Deliver<ILongTapHandler>(pressed, data, [](ILongTapHandler& h, PointerData& d) { h.OnPointerLongTap(d); });
    }
}

void InputModuleWithTutorial::SpawnTapReaction(PointerData& pointer, SceneObject* handler) {
    // No reaction on a click handler that refuses input (it still gets its events) or on a backdrop.
    for (std::size_t i = 0; i < handler->ComponentCount(); ++i) {
        Component* component = handler->ComponentAt(i);
        if (dynamic_cast<ui::PointerClickReceiver*>(component) == nullptr) continue;
        if (const auto* selectable = dynamic_cast<ui::SelectableControl*>(component);
            selectable != nullptr && !selectable->IsInteractable()) {
            return;
        }
        if (dynamic_cast<ScreenFade*>(component) != nullptr) return;
    }
    SceneObject* container = tapReactionContainer.Get();
    ui::UiGraphic* widget = tapReactionWidget.Get();
    if (container == nullptr || widget == nullptr) return;
    container->SetActive(true);
    widget->Owner().SetPosition({pointer.position.x, pointer.position.y, 0});
    // A reaction still running starts over at the new place. The step of 0 applies the starting
    // size and alpha at once, so the widget does not appear with those of the previous reaction.
    reactionRunning_ = true;
    reactionTime_ = 0;
    StepTapReaction(0);
}

void InputModuleWithTutorial::StepTapReaction(double elapsed) {
    if (!reactionRunning_) return;
    SceneObject* container = tapReactionContainer.Get();
    ui::UiGraphic* widget = tapReactionWidget.Get();
    if (container == nullptr || widget == nullptr) {
        reactionRunning_ = false;
        return;
    }
    reactionTime_ += elapsed;
    // Leaving here also keeps the division below from a zero duration: a time of 0 hides the
    // reaction at once.
    if (reactionTime_ >= tapReactionTime) {
        container->SetActive(false);
        reactionRunning_ = false;
        return;
    }
    // `k` runs from 0 to 1 over the reaction. The scale grows from 0.25 to 1, and the alpha falls
    // from 1.25 to 0, so fading shows only after k = 0.2; at k = 0.6 the scale is 0.7 and the
    // alpha 0.5.
    const float k = static_cast<float>(reactionTime_ / tapReactionTime);
    const float scale = 0.25f + 0.75f * k;
    widget->Owner().localScale = {scale, scale, scale};
    widget->color = {1, 1, 1, 1.25f - 1.25f * k};
}

}  // namespace tamrows::client
