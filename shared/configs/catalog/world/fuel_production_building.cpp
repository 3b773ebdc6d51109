/*
 * Answers whether a fuel building can take fuel from its own slot state and the player's
 * inventory, and passes the actual filling and speeding up to a rules object installed at run
 * time. SetRules must therefore run before AddFuel or Speedup, while the queries work without it.
 */
#include "shared/configs/catalog/world/fuel_production_building.h"

#include <algorithm>

#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {
namespace {

// A function-local static exists from its first use, so installing rules during start-up does not
// depend on initialization order across source files.
std::shared_ptr<const IFuelProductionRules>& InstalledRules() {
    static std::shared_ptr<const IFuelProductionRules> rules;
    return rules;
}

const IFuelProductionRules& RequireRules() {
    const auto& rules = InstalledRules();
    if (!rules) throw korv::NotSupportedException("No fuel production rules are installed");
    // The caller gets a plain reference without ownership, so the rules must not be replaced while
    // a call on them is running.
    return *rules;
}

}  // namespace

std::int32_t FuelProductionBuilding::AddFuel(std::int32_t fuelIndex, const IFuelProductionData& data,
                                             std::int32_t producedLimit) {
    return RequireRules().AddFuel(*this, fuelIndex, data, producedLimit);
}

void FuelProductionBuilding::Speedup(const IFuelProductionData& data) { RequireRules().Speedup(*this, data); }

namespace {

bool SlotFree(korv::Timestamp freeAt) { return freeAt.Passed(); }

}  // namespace

korv::Timestamp FuelProductionBuilding::GetCooldown() const {
    // Also covers the empty list before first use; the null time reads as a free slot.
    if (slot < 0 || static_cast<std::size_t>(slot) >= cooldown.size()) return korv::Timestamp::Null;
    return cooldown[static_cast<std::size_t>(slot)];
}

bool FuelProductionBuilding::CanAddFuel() const { return SlotFree(GetCooldown()); }

bool FuelProductionBuilding::CanAddAnything(const IFuelProductionData& data) const {
    // none_of is true for an empty list, so without the first test an unused building would be
    // refused.
    if (!cooldown.empty() && std::none_of(cooldown.begin(), cooldown.end(), SlotFree)) return false;
    const Inventory& inventory = Inventory::InstanceReadonly();
    const auto entries = data.FuelEntries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FuelProductionData::FuelData& entry) { return inventory.Count(entry.fuel) >= 1; });
}

void FuelProductionBuilding::SetRules(std::shared_ptr<const IFuelProductionRules> rules) {
    InstalledRules() = std::move(rules);
}

}  // namespace tamrows::configs
