/*
 * Keeps one optional listener list per trigger and calls it on demand. Adding, removing and
 * invoking reach the list through Slot, which checks the bounds; the first add creates it.
 */
#include "client/kernel/trigger_system.h"

#include <algorithm>

#include "client/kernel/game_callbacks.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

// One slot for each Trigger value, 0 to 2; a new value needs a larger number here, or Slot throws
// for it.
TriggerSystem::TriggerSystem() : triggerListeners(3) {}

std::optional<std::vector<Action>>& TriggerSystem::Slot(Trigger trigger) {
    const auto index = static_cast<std::int32_t>(trigger);
    if (index < 0 || static_cast<std::size_t>(index) >= triggerListeners.size()) throw korv::IndexOutOfRangeException();
    return triggerListeners[static_cast<std::size_t>(index)];
}

void TriggerSystem::AddTriggerListener(Trigger trigger, const Action& listener) {
    auto& slot = Slot(trigger);
    if (!slot) slot.emplace();
    if (std::find(slot->begin(), slot->end(), listener) == slot->end()) slot->push_back(listener);
}

void TriggerSystem::RemoveTriggerListener(Trigger trigger, const Action& listener) {
    auto& slot = Slot(trigger);
    if (!slot) return;
    const auto found = std::find(slot->begin(), slot->end(), listener);
    if (found != slot->end()) slot->erase(found);
}

void TriggerSystem::InvokeTrigger(Trigger trigger) {
    const auto& slot = Slot(trigger);
    if (!slot) return;
    // A snapshot: a listener may add or remove listeners.
    const std::vector<Action> listeners = *slot;
    // A listener removed during this walk is still called; one added waits for the next raise.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) GameCallbacks::SafeInvoke(*it);
}

}  // namespace tamrows::client
