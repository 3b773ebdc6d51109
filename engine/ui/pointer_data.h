#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/hit_tester.h"
#include "engine/view/camera.h"

namespace engine::ui {

// What an event carries: whether a receiver has used it.
struct EventData {
    bool used = false;
    void Use() { used = true; }
};

// The button a pointer is.
enum class PointerButton { Left, Right, Middle };

// The state of one pointer (a finger, or one mouse button) as the input module follows it.
struct PointerData : EventData {
    // A finger's id (0 and up), or the mouse's buttons: -1 left, -2 right, -3 middle.
    int pointerId = 0;
    math::Vector2 position{};
    // Moved since the last frame.
    math::Vector2 delta{};
    math::Vector2 pressPosition{};
    // The wheel's movement this frame (0.1 a notch, up positive) on y.
    math::Vector2 scrollDelta{};
    PointerButton button = PointerButton::Left;
    // The object that took the press (or the click receiver above the object under it).
    core::ObjectRef<core::SceneObject> pressedObject;
    // The object under the pointer at the press.
    core::ObjectRef<core::SceneObject> rawPressedObject;
    // The drag receiver above the object under the press.
    core::ObjectRef<core::SceneObject> dragObject;
    // The object the pointer is over, and it with the ancestors the pointer entered.
    core::ObjectRef<core::SceneObject> enteredObject;
    std::vector<core::ObjectRef<core::SceneObject>> hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    // The time of the last press (seconds of unscaled time).
    double clickTime = 0;
    // The best hit under the pointer this frame (empty: none), and the one at the press. Their raw
    // pointers are those of the frame they were taken in; `currentObject` is the current hit's
    // object while it lives.
    UiHit currentHit;
    UiHit pressHit;
    core::ObjectRef<core::SceneObject> currentObject;
    // The camera of the canvas that took the press (none: an overlay canvas or no hit).
    core::ObjectRef<view::Camera> pressCamera;
};

// The receivers of pointer and selection events: components implement the ones they take; the
// event module calls each with the event's data.
class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void OnPointerDown(PointerData& data) = 0;
};
class PointerUpReceiver {
public:
    virtual ~PointerUpReceiver() = default;
    virtual void OnPointerUp(PointerData& data) = 0;
};
class PointerClickReceiver {
public:
    virtual ~PointerClickReceiver() = default;
    virtual void OnPointerClick(PointerData& data) = 0;
};
class PotentialDragReceiver {
public:
    virtual ~PotentialDragReceiver() = default;
    virtual void OnPotentialDrag(PointerData& data) = 0;
};
class BeginDragReceiver {
public:
    virtual ~BeginDragReceiver() = default;
    virtual void OnBeginDrag(PointerData& data) = 0;
};
class DragReceiver {
public:
    virtual ~DragReceiver() = default;
    virtual void OnDrag(PointerData& data) = 0;
};
class EndDragReceiver {
public:
    virtual ~EndDragReceiver() = default;
    virtual void OnEndDrag(PointerData& data) = 0;
};
class DropReceiver {
public:
    virtual ~DropReceiver() = default;
    virtual void OnDropped(PointerData& data) = 0;
};
class HoverEnterReceiver {
public:
    virtual ~HoverEnterReceiver() = default;
    virtual void OnHoverEnter(PointerData& data) = 0;
};
class HoverExitReceiver {
public:
    virtual ~HoverExitReceiver() = default;
    virtual void OnHoverExit(PointerData& data) = 0;
};
class WheelReceiver {
public:
    virtual ~WheelReceiver() = default;
    virtual void OnWheel(PointerData& data) = 0;
};
class SelectReceiver {
public:
    virtual ~SelectReceiver() = default;
    virtual void OnSelect(EventData& data) = 0;
};
class DeselectReceiver {
public:
    virtual ~DeselectReceiver() = default;
    virtual void OnDeselect(EventData& data) = 0;
};
class SelectedUpdateReceiver {
public:
    virtual ~SelectedUpdateReceiver() = default;
    virtual void OnSelectedUpdate(EventData& data) = 0;
};

// Whether `component` may take an event: active and enabled, and neither it nor its object nor
// an ancestor marked for destroying.
bool CanReceive(const core::Component& component);

// The object an exception of a receiver on `object` is logged with.
std::string ReceiverContext(const core::ObjectRef<core::SceneObject>& object);

// Calls `fn(receiver, data)` for each R on `object` that can receive, in component order; a
// receiver destroyed, disabled or marked for destroying by an earlier one is skipped, and one that
// throws is logged with the object's path while the others run. `fn` may return false to keep
// the event from that receiver. Whether any receiver took it.
template <class R, class Data, class Fn>
bool Deliver(core::SceneObject* object, Data& data, Fn&& fn) {
    if (object == nullptr) return false;
    std::size_t count = object->ComponentCount();
    std::size_t first = 0;
    while (first < count && !(dynamic_cast<R*>(object->ComponentAt(first)) && CanReceive(*object->ComponentAt(first)))) {
        ++first;
    }
    if (first == count) return false;
    // A receiver may add, remove or destroy components: the rest are held by reference.
    std::vector<core::ObjectRef<core::Component>> receivers;
    for (std::size_t i = first; i < count; ++i) {
        if (dynamic_cast<R*>(object->ComponentAt(i)) != nullptr) receivers.emplace_back(object->ComponentAt(i));
    }
    const core::ObjectRef<core::SceneObject> owner(object);
    bool taken = false;
    for (const auto& ref : receivers) {
        core::Component* component = ref.Get();
        if (component == nullptr || !CanReceive(*component)) continue;
        R& receiver = *dynamic_cast<R*>(component);
        core::RunLogged(
            [&] {
                if constexpr (std::is_same_v<decltype(fn(receiver, data)), bool>) {
                    taken = fn(receiver, data) || taken;
                } else {
                    fn(receiver, data);
                    taken = true;
                }
            },
            [&] { return ReceiverContext(owner); });
    }
    return taken;
}

// The first object from `target` up whose components include an R that can receive; nullptr when none.
template <class R>
core::SceneObject* FindReceiverObject(core::SceneObject* target) {
    for (core::SceneObject* object = target; object != nullptr; object = object->Parent()) {
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            core::Component* component = object->ComponentAt(i);
            if (dynamic_cast<R*>(component) != nullptr && CanReceive(*component)) return object;
        }
    }
    return nullptr;
}

// Sends an event to the first object from `target` up with an R that can receive: `fn` is called
// for each R on it (see Deliver). That object when a receiver took it, else nullptr.
template <class R, class Data, class Fn>
core::SceneObject* Dispatch(core::SceneObject* target, Data& data, Fn&& fn) {
    core::SceneObject* object = FindReceiverObject<R>(target);
    if (object == nullptr) return nullptr;
    const core::ObjectRef<core::SceneObject> ref(object);
    return Deliver<R>(object, data, fn) ? ref.Get() : nullptr;
}

}  // namespace engine::ui
