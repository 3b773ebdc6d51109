/*
 * Keeps one process-wide balance in a function-local static, created on first use and empty until
 * SetCurrent fills it.
 */
#include "shared/profile/economy/economy_balance.h"

#include "shared/framework/core/system_errors.h"

namespace tamrows {

namespace {
std::shared_ptr<const IEconomyBalance>& Slot() {
    static std::shared_ptr<const IEconomyBalance> balance;
    return balance;
}
}  // namespace

const IEconomyBalance& IEconomyBalance::Current() {
    if (!Slot()) throw korv::InvalidOperationException("The economy balance is not installed");
    return *Slot();
}

bool IEconomyBalance::Installed() noexcept { return Slot() != nullptr; }

// Replacing the balance may destroy the old one, so references from Current must not be kept
// across this call.
void IEconomyBalance::SetCurrent(std::shared_ptr<const IEconomyBalance> balance) noexcept { Slot() = std::move(balance); }

}  // namespace tamrows
