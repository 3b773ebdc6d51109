/*
 * Works out regenerating energy on demand from a stored amount and start time, so no timer has to
 * tick. One side-effect-free calculation gives the state at the current game time. Reads return
 * its result and drop it, while changes store it first and then add or subtract. Restored units
 * pile up until a mutating collapse reports them.
 */
#include "shared/economy/energy_amount.h"

#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/game_time.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/profile/stat_event.h"

namespace tamrows {

namespace {

// The state a collapse at `now` leaves: the amount, the regeneration start and the units restored.
struct Accrued {
    std::int32_t amount;
    korv::Timestamp ts;
    std::int32_t restored;
};

// With max 10, a 60 s restoration, amount 7 and 150 s elapsed, n is 2: the amount becomes 9 and ts
// moves by 120 s, so 30 s still count. After 180 s it is full, and ts becomes now.
Accrued Accrue(std::int32_t amount, korv::Timestamp ts, const IEnergyConfig& config, korv::Timestamp now) {
    const std::int32_t max = config.max();
    const korv::Duration restoration = config.restoration();
    // A full energy does not accrue: regeneration starts counting when it drops below max.
    if (amount >= max) ts = now;
    const std::int32_t n = (now - ts) / restoration;
    // Also covers a clock behind ts.
    if (n < 1) return {amount, ts, 0};
    // Summed in 64 bits, since a null start makes n very large.
    if (static_cast<std::int64_t>(amount) + n < max) return {amount + n, ts + restoration * n, n};
    return {max, now, max - amount};
}

}  // namespace

void EnergyAmount::Collapse(const IEnergyConfig& config, bool mutating) {
    const Accrued next = Accrue(amount, ts, config, korv::GameTime::time());
    amount = next.amount;
    ts = next.ts;
    // Added up, so units from a non-mutating collapse reach the next event.
    restored += next.restored;
    if (mutating && restored > 0) {
        StatEvent("Resource", "Award", false, 1)
            .Amount(restored, amount)
            .SetItemType("Energy")
            .SetItemExtra(static_cast<std::int32_t>(config.type()))
            .SetSource("Restoration", korv::ItemId::None, 0, std::nullopt)
            .Send();
        restored = 0;
    }
}

std::int32_t EnergyAmount::CurrentCount(const IEnergyConfig& config) const {
    return Accrue(amount, ts, config, korv::GameTime::time()).amount;
}

std::int32_t EnergyAmount::GetCount(const IEnergyConfig& config) const { return CurrentCount(config); }

std::int32_t EnergyAmount::GetCount(const IEnergyConfig& config, korv::Timestamp& nextRestoreTime) const {
    const Accrued now = Accrue(amount, ts, config, korv::GameTime::time());
    nextRestoreTime = now.amount < config.max() ? now.ts + config.restoration() : korv::Timestamp::Null;
    return now.amount;
}

void EnergyAmount::Restore(const IEnergyConfig& config) {
    if (amount >= config.max()) return;
    // A null start makes every interval since the epoch count, which fills the energy to max.
    ts = korv::Timestamp::Null;
    Collapse(config, true);
}

void EnergyAmount::Award(const IEnergyConfig& config, std::int32_t value, std::int32_t& after) {
    // Must come before the addition: an award that reaches max would otherwise discard the
    // intervals already elapsed.
    Collapse(config, true);
    amount = korv::WrapAdd(amount, value);
    after = amount;
}

void EnergyAmount::Spend(const IEnergyConfig& config, std::int32_t value, std::int32_t& after) {
    Collapse(config, true);
    // A refusal keeps the collapse just stored.
    if (amount < value) {
        throw NotEnoughResourcesException(configs::ItemStack::Energy(config.type(), value), amount);
    }
    amount -= value;
    after = amount;
}

}  // namespace tamrows
