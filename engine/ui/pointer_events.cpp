/*
 * Picks the event system enabled last and, in the loop's pointer phase, hands it the input so that
 * one input module can process it. Each attachment owns a gate in that phase: enabling a system
 * wakes the registered gates, and a gate's callback puts it back to sleep when it finds no current
 * system. The selected object is kept here too, with its changes told to receivers. The counter
 * and the gate list are unguarded statics shared by every system and attachment.
 */
#include "engine/ui/pointer_events.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/detail/pointer_send.h"
#include "engine/ui/input_module.h"

namespace engine::ui {
namespace {

// Counts enablings of event systems: the current one is the one enabled last.
std::uint64_t& EnableCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

std::vector<core::Signal<>::Gate*>& Gates() {
    static std::vector<core::Signal<>::Gate*> gates;
    return gates;
}

}  // namespace

using core::ObjectRef;
using core::SceneObject;
using detail::Send;

void PointerEvents::SetSelected(SceneObject* object) {
    if (selecting_) {
        core::Log::Error("[PointerEvents] a selection was made while one was being told; it was refused");
        return;
    }
    // Selecting the same object again tells nobody.
    if (object == selected_.Get()) return;
    selecting_ = true;
    EventData data;
    // During OnDeselect, Selected() still gives the old object; by OnSelect it gives the new one.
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
        // With A stamped 1 and B stamped 2, B is current; once B is disabled A takes over again.
        if (current == nullptr || entry.item->enabledAt_ > current->enabledAt_) current = entry.item;
    }
    return current;
}

InputModule* PointerEvents::Module() const { return module_.Get(); }

void PointerEvents::Run(const input::InputState& input, double time, bool focused) {
    // Only the address is kept, so the input must outlive its use, and Input() needs a Run before
    // it.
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
        // Stored before Activate, so Module() already names the new module while it activates.
        module_ = chosen;
        if (chosen != nullptr) core::RunLogged([&] { chosen->Activate(); }, "[PointerEvents] activating a module");
    }
    // Resolved afresh, since activating may have destroyed the module or changed the running one.
    if (InputModule* module = module_.Get()) core::RunLogged([&] { module->Process(); }, "[PointerEvents] input module");
}

void PointerEvents::OnEnabled() {
    member_.Join(*this);
    enabledAt_ = ++EnableCounter();
    PointerEventsAttachment::WakeAll();
}

void PointerEvents::OnDisabled() { member_.Leave(); }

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
    // Covers a system enabled before this attachment existed, whose WakeAll could not reach this
    // gate.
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
