/*
 * Keeps one record per finger or mouse button and turns raw input into its position, movement and
 * hit, then into hover and selection events. A fill sets the pointer's current object; the hover
 * step compares that with the object entered last and sends exits before enters. Receivers may
 * destroy objects while being told, so the chains are held as references that are read again at
 * each step.
 */
#include "engine/ui/input_module.h"

#include <algorithm>

#include "engine/ui/detail/pointer_send.h"

namespace engine::ui {
namespace {

using core::ObjectRef;
using core::SceneObject;

// `object` and its ancestors up to (not including) `stop`, nearest first.
std::vector<ObjectRef<SceneObject>> Chain(SceneObject* object, const SceneObject* stop) {
    std::vector<ObjectRef<SceneObject>> chain;
    for (SceneObject* o = object; o != nullptr && o != stop; o = o->Parent()) chain.emplace_back(o);
    return chain;
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* object) {
    for (const SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace

using detail::Send;

PointerData* InputModule::PointerFor(int id, bool create) {
    for (const auto& pointer : pointers_) {
        if (pointer->pointerId == id) return pointer.get();
    }
    if (!create) return nullptr;
    // Held by unique_ptr, so the reference a Filled carries stays good when the table grows;
    // Remove ends it.
    pointers_.push_back(std::make_unique<PointerData>());
    pointers_.back()->pointerId = id;
    return pointers_.back().get();
}

void InputModule::Remove(int id) {
    std::erase_if(pointers_, [id](const std::unique_ptr<PointerData>& p) { return p->pointerId == id; });
}

InputModule::Filled InputModule::FillTouch(const input::Touch& touch) {
    PointerData& data = *PointerFor(touch.fingerId, true);
    const bool pressed = touch.phase == input::TouchPhase::Began;
    data.used = false;
    data.button = PointerButton::Left;
    // A finger id can be used again, so on a press the stored position may be that of an earlier
    // touch and the delta is zero.
    data.delta = pressed ? math::Vector2{} : touch.position - data.position;
    data.position = touch.position;
    data.scrollDelta = {};
    if (const PointerEvents* events = Events()) events->HitAll(data, hits_);
    data.currentHit = hits_.empty() ? UiHit{} : hits_.front();
    data.currentObject = data.currentHit.object;
    return {data, pressed, touch.phase == input::TouchPhase::Ended || touch.phase == input::TouchPhase::Cancelled};
}

InputModule::Filled InputModule::FillMouse(int button) {
    const PointerEvents* events = Events();
    const int id = kMouseLeft - button;
    const bool fresh = PointerFor(id, false) == nullptr;
    PointerData& data = *PointerFor(id, true);
    const math::Vector2 position = events != nullptr ? events->Input().MousePosition() : data.position;
    data.used = false;
    data.button = static_cast<PointerButton>(button);
    data.delta = fresh ? math::Vector2{} : position - data.position;
    data.position = position;
    // Only the left pointer carries the wheel, so one turn is not reported three times.
    data.scrollDelta = {0, button == 0 && events != nullptr ? events->Input().ScrollWheel() : 0.0f};
    ++fills_;
    const PointerData* left = button == 0 ? nullptr : PointerFor(kMouseLeft, false);
    // Holds only for buttons filled in order right after the left one: with the left at fill 10,
    // the right must be fill 11 and the middle 12. Otherwise the button makes its own hit test.
    if (left != nullptr && leftFilled_ + static_cast<std::uint64_t>(button) == fills_) {
        data.currentHit = left->currentHit;  // the left button was filled just before, at this position
    } else {
        if (events != nullptr) events->HitAll(data, hits_);
        data.currentHit = hits_.empty() || events == nullptr ? UiHit{} : hits_.front();
        if (button == 0) leftFilled_ = fills_;
    }
    data.currentObject = data.currentHit.object;
    const bool pressed = events != nullptr && events->Input().ButtonDown(button);
    const bool released = events != nullptr && events->Input().ButtonUp(button);
    return {data, pressed, released};
}

void InputModule::EnterAndExit(PointerData& data, SceneObject* target) {
    SceneObject* entered = data.enteredObject.Get();
    // No early return for a null target: objects still listed as hovered get their exit even when
    // the entered object is gone.
    if (target != nullptr && target == entered) return;
    // The ancestor both share (nullptr: exit everything up to the root).
    const SceneObject* common = nullptr;
    if (target != nullptr) {
        // From A/B/C to A/D the shared ancestor is A: C and then B are exited, D is entered, and A
        // hears nothing.
        for (SceneObject* o = entered; o != nullptr && common == nullptr; o = o->Parent()) {
            if (IsAncestorOrSelf(o, target)) common = o;
        }
    }
    // A copy, as the loop below takes entries out of `hovered`.
    const auto exits = target == nullptr ? data.hovered : Chain(entered, common);
    const auto enters = Chain(target, common);
    const ObjectRef<SceneObject> targetRef(target);
    for (const auto& ref : exits) {
        Send<HoverExitReceiver>(ref.Get(), data, &HoverExitReceiver::OnHoverExit);
        // Read again after the call: a receiver that destroyed the object leaves nullptr here, and
        // the erase drops dead entries as well.
        SceneObject* left = ref.Get();
        std::erase_if(data.hovered, [&](const ObjectRef<SceneObject>& h) { return h.Get() == left || h.Get() == nullptr; });
    }
    if (target == nullptr) data.hovered.clear();
    data.enteredObject = targetRef.Get();
    // Parents are entered before their children, and each object is listed as hovered before it is
    // told.
    for (auto it = enters.rbegin(); it != enters.rend(); ++it) {
        if (it->Get() == nullptr) continue;
        data.hovered.push_back(*it);
        Send<HoverEnterReceiver>(it->Get(), data, &HoverEnterReceiver::OnHoverEnter);
    }
}

void InputModule::SendSelectedUpdate() {
    PointerEvents* events = Events();
    if (events == nullptr) return;
    EventData data;
    Send<SelectedUpdateReceiver>(events->Selected(), data, &SelectedUpdateReceiver::OnSelectedUpdate);
}

void InputModule::Activate() {
    PointerEvents* events = Events();
    if (events == nullptr) return;
    SceneObject* chosen = events->Selected() != nullptr ? events->Selected() : events->firstSelected.Get();
    // True only when nothing is selected and a first object is set, so an existing selection is
    // not selected again.
    if (chosen != events->Selected()) events->SetSelected(chosen);
}

void InputModule::Deactivate() {
    if (PointerEvents* events = Events()) events->SetSelected(nullptr);
}

}  // namespace engine::ui
