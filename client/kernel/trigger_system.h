#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "client/kernel/delegate.h"
#include "shared/profile/system.h"

namespace tamrows::client {

// The named triggers screens raise.
enum class Trigger : std::int32_t { EnergyOffersShow = 0, EnergyBankScreenClose = 1, BankScreenClose = 2 };

// A small bus of named triggers: a screen raises one, the systems that registered for it are
// called. Created anew on every initialisation. Main thread only.
class TriggerSystem : public System<TriggerSystem> {
public:
    TriggerSystem();

    // Appends the listener to the trigger's list unless an equal one is there. A value outside the
    // triggers throws IndexOutOfRangeException (so do the other operations).
    void AddTriggerListener(Trigger trigger, const Action& listener);
    // Removes the first equal listener; nothing when the trigger has none.
    void RemoveTriggerListener(Trigger trigger, const Action& listener);
    // Calls the trigger's listeners from the last added to the first, each under its own guard;
    // nothing when it has none.
    void InvokeTrigger(Trigger trigger);

private:
    std::optional<std::vector<Action>>& Slot(Trigger trigger);

    std::vector<std::optional<std::vector<Action>>> triggerListeners;
};

}  // namespace tamrows::client
