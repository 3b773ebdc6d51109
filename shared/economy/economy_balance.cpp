/*
 * Keeps the process-wide economy balance in a shared slot; SetCurrent must run before Current,
 * which otherwise throws.
 */
#include "shared/economy/economy_balance.h"

#include "shared/economy/detail/installed_slot.h"

namespace tamrows {

using BalanceSlot = detail::InstalledSlot<IEconomyBalance>;

const IEconomyBalance& IEconomyBalance::Current() { return BalanceSlot::Require("The economy balance is not installed"); }

bool IEconomyBalance::Installed() noexcept { return BalanceSlot::Slot() != nullptr; }

void IEconomyBalance::SetCurrent(std::shared_ptr<const IEconomyBalance> balance) noexcept {
    // Passing null empties the slot again. Replacing the balance may destroy the old one, leaving
    // references from Current dangling.
    BalanceSlot::Slot() = std::move(balance);
}

}  // namespace tamrows
