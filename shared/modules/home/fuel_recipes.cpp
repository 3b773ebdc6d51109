/*
 * Turns fuel items into points and points into awarded results, over a row of slots that close for
 * a cooldown. A request wraps the global home config and hands it to the building's rules, where
 * AddFuel spends the items and AddSingleFuel counts the points and moves between slots. The shared
 * state is in the building: its points, the current slot index and the times at which the slots
 * open again. EnsureSlots has to run before those times are indexed, because a stored building may
 * have no list or one of another length.
 */
#include "shared/modules/home/fuel_recipes.h"

#include <algorithm>
#include <limits>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::modules {

using configs::FuelProductionBuilding;
using configs::IFuelProductionData;

namespace {

// The speed-up of a fuel slot names no config: paid by the time left, not by a fixed count.
class NoSpeedupData final : public configs::ISpeedupable {
public:
    std::int32_t fixedSpeedupCost() const override { return 0; }
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return 0; }
    std::int32_t sourceExtra() const override { return 0; }
};

const configs::GlobalConfigs& RequireGlobal() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (global == nullptr) throw korv::NullReferenceException("No global configs are loaded");
    return *global;
}

bool SlotFree(korv::Timestamp freeAt) { return freeAt.Passed(); }

// The slots as the production has them: created free when missing or of another length, and
// the current slot brought back into range.
void EnsureSlots(FuelProductionBuilding& building, const IFuelProductionData& data) {
    // At least one slot, even for a config count of 0, so that index 0 exists and the modulo in
    // AddSingleFuel has no zero divisor.
    const auto count = static_cast<std::size_t>(std::max(data.SlotCount(), 1));
    // A change of length starts over: with 2 stored slots and a config of 3, all three become free
    // and running cooldowns are dropped.
    if (building.cooldown.size() != count) building.cooldown.assign(count, korv::Timestamp::Null);
    // A stored slot outside the array would index past it.
    if (building.slot < 0 || static_cast<std::size_t>(building.slot) >= count) building.slot = 0;
}

}  // namespace

// The result keeps a reference to the config and copies nothing, so it must not outlive the config
// it was made from.
FuelProductionConfig FuelProductionConfig::Of(const configs::FuelProductionData* data) {
    if (data == nullptr) throw korv::NullReferenceException("No fuel production config");
    return FuelProductionConfig(*data);
}

bool FuelProductionRules::AddSingleFuel(FuelProductionBuilding& building, std::int32_t points, const IFuelProductionData& data) {
    EnsureSlots(building, data);
    auto& cooldown = building.cooldown;
    const korv::Timestamp current = cooldown[static_cast<std::size_t>(building.slot)];
    // Thrown before the points are added, so a refused fuel leaves the building's points as they
    // were.
    if (!SlotFree(current)) throw korv::NotReadyException(current);
    // Added as unsigned, because signed overflow is undefined behaviour in C++.
    building.fuel = static_cast<std::int32_t>(static_cast<std::uint32_t>(building.fuel) + static_cast<std::uint32_t>(points));
    if (building.fuel < data.PointsForResult()) return false;
    // Closed before the next slot is looked for, so that a running cooldown keeps the search from
    // picking this slot again.
    cooldown[static_cast<std::size_t>(building.slot)] = korv::Timestamp::Now() + data.SlotCooldown();
    data.FuelTransaction().Award(data.FuelResult());
    // Tries the neighbour first, wrapping from the last slot to 0, then the first free slot from
    // the front. With no free slot the index stays on the closed neighbour.
    building.slot = (building.slot + 1) % static_cast<std::int32_t>(cooldown.size());
    if (!SlotFree(cooldown[static_cast<std::size_t>(building.slot)])) {
        const auto free = std::find_if(cooldown.begin(), cooldown.end(), SlotFree);
        if (free != cooldown.end()) building.slot = static_cast<std::int32_t>(free - cooldown.begin());
    }
    // Surplus points carry over only into an open slot: at 100 points per result, 80 plus 50
    // leaves 30, or 0 when all slots are closed.
    if (SlotFree(cooldown[static_cast<std::size_t>(building.slot)])) {
        building.fuel -= data.PointsForResult();
    } else {
        building.fuel = 0;
    }
    return true;
}

std::int32_t FuelProductionRules::AddFuel(FuelProductionBuilding& building, std::int32_t fuelIndex, const IFuelProductionData& data,
                                          std::int32_t producedLimit) const {
    const TransactionInfo transaction = data.FuelTransaction();
    const auto entries = data.FuelEntries();
    std::int32_t results = 0;
    if (fuelIndex != -1) {
        if (fuelIndex < 0 || static_cast<std::size_t>(fuelIndex) >= entries.size()) {
            throw korv::IndexOutOfRangeException("No fuel with index " + std::to_string(fuelIndex));
        }
        const auto& entry = entries[static_cast<std::size_t>(fuelIndex)];
        transaction.Spend(entry.fuel);
        if (AddSingleFuel(building, entry.points, data)) results = 1;
    } else {
        const Inventory& inventory = Inventory::InstanceReadonly();
        for (const auto& entry : entries) {
            bool stop = false;
            while (results < producedLimit) {
                // Too few items for one more portion ends this fuel; the outer loop goes on with
                // the next one.
                if (inventory.Count(entry.fuel) < entry.fuel.amount) break;
                // Asked before Spend, so that no item is taken for a building that accepts no
                // fuel. The flag ends the outer loop too, since the other fuels would go into the
                // same slot.
                if (!building.CanAddFuel()) {
                    stop = true;
                    break;
                }
                transaction.Spend(entry.fuel);
                if (AddSingleFuel(building, entry.points, data)) ++results;
            }
            if (stop || results >= producedLimit) break;
        }
    }
    // Events go out after the loop, when points and slots are final. Without a home config none
    // are sent, but the results still count.
    const configs::FuelProductionData* home = RequireGlobal().homeFuelProduction.get();
    for (std::int32_t i = 0; home != nullptr && i < results; ++i) korv::ModuleBase::DispatchServerEvent(*home);
    return results;
}

void FuelProductionRules::Speedup(FuelProductionBuilding& building, const IFuelProductionData&) const {
    auto& cooldown = building.cooldown;
    const auto closed = std::find_if(cooldown.begin(), cooldown.end(), [](korv::Timestamp freeAt) { return !SlotFree(freeAt); });
    if (closed == cooldown.end()) return;
    // Copied first, since the price depends on the opening time that the next line overwrites.
    const korv::Timestamp former = *closed;
    *closed = korv::Timestamp::Now();
    static const NoSpeedupData noData;
    RequireGlobal().Speedup(configs::SpeedupType::Fireplace, former, -1, noData);
    // If the current slot still takes no fuel, the slot just freed becomes the current one.
    if (!building.CanAddFuel()) building.slot = static_cast<std::int32_t>(closed - cooldown.begin());
}

void FuelRecipes::AddFuel::Process(FuelRecipes& module, Inventory::RewardsResponse&) {
    const FuelProductionConfig production = FuelProductionConfig::Of(RequireGlobal().homeFuelProduction.get());
    // The largest int32 means no limit on results: with index -1, the slots and the player's stock
    // end the loop.
    module.Require(building).AddFuel(fuelIndex, production, std::numeric_limits<std::int32_t>::max());
}

void FuelRecipes::Speedup::Process(FuelRecipes& module) {
    const FuelProductionConfig production = FuelProductionConfig::Of(RequireGlobal().homeFuelProduction.get());
    module.Require(building).Speedup(production);
}

}  // namespace tamrows::modules
