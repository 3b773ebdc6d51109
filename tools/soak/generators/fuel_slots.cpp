/*
 * Answers, for a fuel building at a given time, whether any slot is cooling, whether its current
 * slot is open, and whether the player can pay to end a cooldown. All three judge the stored
 * cooldown times by one shared test: a slot is closed strictly before its time and open from that
 * moment on. A null building counts as open, with nothing cooling and nothing to speed up.
 */
#include "tools/soak/generators/fuel_slots.h"

#include <algorithm>
#include <cstddef>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/speedup_prices.h"

namespace tamrows::soak {

namespace {

// Whether a slot freeing at `free` is still closed at `now` (the null time: never closed).
bool FuelSlotClosedAt(korv::Timestamp free, korv::Timestamp now) { return !free.IsNull() && now < free; }

}  // namespace

bool FuelSlotCooling(const configs::FuelProductionBuilding* building, korv::Timestamp now) {
    if (!building) return false;
    return std::any_of(building->cooldown.begin(), building->cooldown.end(),
                       [now](korv::Timestamp free) { return FuelSlotClosedAt(free, now); });
}

bool FuelSlotOpen(const configs::FuelProductionBuilding* building, const configs::FuelProductionData& data, korv::Timestamp now) {
    if (!building) return true;
    const auto& cooldown = building->cooldown;
    // The rules bring slots of another count back to free ones, a stored slot outside them to the first.
    if (cooldown.size() != static_cast<std::size_t>(std::max(data.slots(), 1))) return true;
    const auto slot = building->slot >= 0 && static_cast<std::size_t>(building->slot) < cooldown.size()
                          ? static_cast<std::size_t>(building->slot)
                          : std::size_t{0};
    return !FuelSlotClosedAt(cooldown[slot], now);
}

bool FuelSpeedupAffordable(const configs::FuelProductionBuilding* building, const Inventory& inventory, korv::Timestamp now) {
    if (!building) return false;
    // This takes the first closed slot in stored order, not the one that opens soonest, and the
    // price below covers that slot's remaining time only.
    const auto closed = std::find_if(building->cooldown.begin(), building->cooldown.end(),
                                     [now](korv::Timestamp free) { return FuelSlotClosedAt(free, now); });
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (closed == building->cooldown.end() || !global) return false;
    const korv::Duration left = *closed - now;
    if (configs::SpeedupPrice::Of(global->GetSpeedupPrices(configs::SpeedupType::Fireplace), left).cash == 0) return true;
    const configs::SpeedupTypeInfo& info = global->GetSpeedupInfo(configs::SpeedupType::Fireplace);
    if (!info.speedupItem || info.speedupTime.value <= 0) return false;
    // Part of an item's time still costs a whole item: 70 left with items worth 30 each takes 3.
    // The check above keeps the divisor positive.
    return inventory.Count(info.speedupItem->itemId) >= left.DivideRoundUp(info.speedupTime.value);
}

}  // namespace tamrows::soak
