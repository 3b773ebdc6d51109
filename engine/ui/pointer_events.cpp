#include "engine/ui/pointer_events.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::ui {
namespace {

using core::ObjectRef;
using core::SceneObject;

// Counts enablings of event systems: the current one is the one enabled last.
std::uint64_t& EnableCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

std::vector<core::Signal<>::Gate*>& Gates() {
    static std::vector<core::Signal<>::Gate*> gates;
    return gates;
}

// Calls the receiver's member with the event.
template <class R, class Data>
bool Send(SceneObject* object, Data& data, void (R::*member)(Data&)) {
    return Deliver<R>(object, data, [member](R& receiver, Data& d) { (receiver.*member)(d); });
}
template <class R>
SceneObject* SendUp(SceneObject* target, PointerData& data, void (R::*member)(PointerData&)) {
    return Dispatch<R>(target, data, [member](R& receiver, PointerData& d) { (receiver.*member)(d); });
}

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

bool CanReceive(const core::Component& component) {
    if (!component.ActiveAndEnabled() || component.IsMarkedForDestroy()) return false;
    for (const SceneObject* o = &component.Owner(); o != nullptr; o = o->Parent()) {
        if (o->IsMarkedForDestroy()) return false;
    }
    return true;
}

std::string ReceiverContext(const ObjectRef<SceneObject>& object) {
    const SceneObject* o = object.Get();
    return "[PointerEvents] receiver on " + (o != nullptr ? o->Path() : std::string("a destroyed object"));
}

// --- PointerEvents ---

void PointerEvents::SetSelected(SceneObject* object) {
    if (selecting_) {
        core::Log::Error("[PointerEvents] a selection was made while one was being told; it was refused");
        return;
    }
    if (object == selected_.Get()) return;
    selecting_ = true;
    EventData data;
    Send<DeselectReceiver>(selected_.Get(), data, &DeselectReceiver::OnDeselect);
    selected_ = object;
    Send<SelectReceiver>(object, data, &SelectReceiver::OnSelect);
    selecting_ = false;
}

void PointerEvents::HitAll(const PointerData& data, std::vector<UiHit>& hits) const {
    hits.clear();
    GraphicHitTester::HitAll(data.position, hits);
}

bool PointerEvents::IsPointerOverUi(int pointerId) const {
    InputModule* module = Module();
    if (module == nullptr) return false;
    const PointerData* data = module->PointerFor(pointerId, false);
    return data != nullptr && data->enteredObject.Get() != nullptr;
}

PointerEvents* PointerEvents::Current() {
    // Read from the set of enabled ones, which a component leaves even when its table is freed
    // without its hooks.
    PointerEvents* current = nullptr;
    for (const auto& entry : core::EnabledSet<PointerEvents>::Members()) {
        if (current == nullptr || entry.item->enabledAt_ > current->enabledAt_) current = entry.item;
    }
    return current;
}

InputModule* PointerEvents::Module() const { return module_.Get(); }

void PointerEvents::Run(const input::InputState& input, double time, bool focused) {
    input_ = &input;
    time_ = time;
    focused_ = focused;
    InputModule* chosen = nullptr;
    for (std::size_t i = 0; i < Owner().ComponentCount() && chosen == nullptr; ++i) {
        auto* module = dynamic_cast<InputModule*>(Owner().ComponentAt(i));
        if (module != nullptr && module->ActiveAndEnabled()) chosen = module;
    }
    InputModule* running = module_.Get();
    if (chosen != running) {
        if (running != nullptr) core::RunLogged([&] { running->Deactivate(); }, "[PointerEvents] deactivating a module");
        module_ = chosen;
        if (chosen != nullptr) core::RunLogged([&] { chosen->Activate(); }, "[PointerEvents] activating a module");
    }
    if (InputModule* module = module_.Get()) core::RunLogged([&] { module->Process(); }, "[PointerEvents] input module");
}

void PointerEvents::OnEnabled() {
    member_.Join(*this);
    enabledAt_ = ++EnableCounter();
    PointerEventsAttachment::WakeAll();
}

void PointerEvents::OnDisabled() { member_.Leave(); }

// --- InputModule ---

PointerData* InputModule::PointerFor(int id, bool create) {
    for (const auto& pointer : pointers_) {
        if (pointer->pointerId == id) return pointer.get();
    }
    if (!create) return nullptr;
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
    data.scrollDelta = {0, button == 0 && events != nullptr ? events->Input().ScrollWheel() : 0.0f};
    ++fills_;
    const PointerData* left = button == 0 ? nullptr : PointerFor(kMouseLeft, false);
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
    if (target != nullptr && target == entered) return;
    // The ancestor both share (nullptr: exit everything up to the root).
    const SceneObject* common = nullptr;
    if (target != nullptr) {
        for (SceneObject* o = entered; o != nullptr && common == nullptr; o = o->Parent()) {
            if (IsAncestorOrSelf(o, target)) common = o;
        }
    }
    const auto exits = target == nullptr ? data.hovered : Chain(entered, common);
    const auto enters = Chain(target, common);
    const ObjectRef<SceneObject> targetRef(target);
    for (const auto& ref : exits) {
        Send<HoverExitReceiver>(ref.Get(), data, &HoverExitReceiver::OnHoverExit);
        SceneObject* left = ref.Get();
        std::erase_if(data.hovered, [&](const ObjectRef<SceneObject>& h) { return h.Get() == left || h.Get() == nullptr; });
    }
    if (target == nullptr) data.hovered.clear();
    data.enteredObject = targetRef.Get();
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
    if (chosen != events->Selected()) events->SetSelected(chosen);
}

void InputModule::Deactivate() {
    if (PointerEvents* events = Events()) events->SetSelected(nullptr);
}

// --- DefaultPointerModule ---

bool DefaultPointerModule::ShouldStartDrag(math::Vector2 press, math::Vector2 current, float threshold,
                                           bool useThreshold) {
    if (!useThreshold) return true;
    const math::Vector2 d = current - press;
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
        if (filled.pressed) ProcessPress(filled.data, true);
        if (filled.released) {
            ProcessRelease(filled.data, true);
            Remove(touch.fingerId);
        } else {
            ProcessMove(filled.data);
            ProcessDrag(filled.data);
        }
    }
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
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pressHit = data.currentHit;
    data.pressCamera = const_cast<view::Camera*>(data.currentHit.camera);
    const ObjectRef<SceneObject> target = data.currentObject;
    if (FindReceiverObject<SelectReceiver>(target.Get()) != events.Selected()) events.SetSelected(nullptr);
    if (touch) ProcessMove(data);
    SceneObject* pressed = SendUp<PointerDownReceiver>(target.Get(), data, &PointerDownReceiver::OnPointerDown);
    if (pressed == nullptr) pressed = FindReceiverObject<PointerClickReceiver>(target.Get());
    const double now = events.Time();
    // Presses too old to count again are forgotten, so fingers' ids do not pile up.
    std::erase_if(lastPresses_, [&](const LastPress& p) { return now - p.time >= kClickInterval; });
    auto last = std::find_if(lastPresses_.begin(), lastPresses_.end(),
                             [&](const LastPress& p) { return p.pointerId == data.pointerId; });
    if (last == lastPresses_.end()) last = lastPresses_.insert(lastPresses_.end(), {data.pointerId, {}, 0, 0});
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
    if (pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        Send<PointerClickReceiver>(pressed, data, &PointerClickReceiver::OnPointerClick);
    } else if (data.dragging && data.dragObject.Get() != nullptr) {
        SendUp<DropReceiver>(data.currentObject.Get(), data, &DropReceiver::OnDropped);
    }
    data.eligibleForClick = false;
    data.pressedObject = nullptr;
    data.rawPressedObject = nullptr;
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
        if (!Send<BeginDragReceiver>(data.dragObject.Get(), data, &BeginDragReceiver::OnBeginDrag)) return;
        data.dragging = true;
        data.eligibleForClick = false;
    }
    SceneObject* pressed = data.pressedObject.Get();
    if (pressed != nullptr && pressed != data.dragObject.Get()) {
        Send<PointerUpReceiver>(pressed, data, &PointerUpReceiver::OnPointerUp);
        data.eligibleForClick = false;
        data.pressedObject = nullptr;
        data.rawPressedObject = nullptr;
    }
    Send<DragReceiver>(data.dragObject.Get(), data, &DragReceiver::OnDrag);
}

// --- PointerEventsAttachment ---

PointerEventsAttachment::PointerEventsAttachment(loop::FrameLoop& loop, const input::InputState& input) {
    gate_ = loop.AttachAsleep(loop::Phase::Pointer, [this, &loop, &input] {
        PointerEvents* events = PointerEvents::Current();
        if (events == nullptr) {
            gate_.Sleep();
            return;
        }
        events->Run(input, loop.clock.unscaledTime, loop.app.focused());
    });
    Gates().push_back(&gate_);
    if (PointerEvents::Current() != nullptr) gate_.Wake();
}

PointerEventsAttachment::~PointerEventsAttachment() {
    auto& gates = Gates();
    gates.erase(std::remove(gates.begin(), gates.end(), &gate_), gates.end());
}

void PointerEventsAttachment::WakeAll() {
    for (core::Signal<>::Gate* gate : Gates()) gate->Wake();
}

}  // namespace engine::ui
