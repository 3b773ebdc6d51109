#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

// What a fuel building produces and how: one unit of the result, the accepted fuels with their
// points, the points one result takes, the number of fuel slots, a slot's cooldown and the
// transaction fuel is spent and results awarded with. Implemented by the configs that run a fuel
// building (an expedition fuel-production node). Read-only.
class IFuelProductionData {
public:
    virtual ~IFuelProductionData() = default;
    virtual ItemStack FuelResult() const = 0;
    virtual std::span<const FuelProductionData::FuelData> FuelEntries() const = 0;
    virtual std::int32_t PointsForResult() const = 0;
    virtual std::int32_t SlotCount() const = 0;
    virtual korv::Duration SlotCooldown() const = 0;
    virtual TransactionInfo FuelTransaction() const = 0;
};

class FuelProductionBuilding;

// The rules that fill a fuel building's slots and speed up a cooling slot. They belong to the home
// map's production; that code installs them (FuelProductionBuilding::SetRules) and tests install
// fakes. Called inside requests on the profile's thread.
class IFuelProductionRules {
public:
    virtual ~IFuelProductionRules() = default;
    // Puts fuel in (fuelIndex -1: as much from the inventory as the slots and producedLimit allow;
    // an index: one unit of that fuel entry) and answers the number of products made.
    virtual std::int32_t AddFuel(FuelProductionBuilding& building, std::int32_t fuelIndex,
                                 const IFuelProductionData& data, std::int32_t producedLimit) const = 0;
    // Pays premium currency to end the first slot still cooling.
    virtual void Speedup(FuelProductionBuilding& building, const IFuelProductionData& data) const = 0;
};

// The player's state of one fuel building, kept as the extra object of a fuel-production node's
// record: the fuel points put in, the current slot and the end of each slot's cooldown. Its rules
// are the installed IFuelProductionRules. The profile's thread.
class FuelProductionBuilding {
public:
    // When each slot becomes free again (the null time: free); created on first use.
    std::vector<korv::Timestamp> cooldown;
    // The slot that receives the next result.
    std::int32_t slot = 0;
    // Fuel points collected toward the next result.
    std::int32_t fuel = 0;

    // Whether the current slot is free (true before first use).
    bool CanAddFuel() const;
    // When the current slot becomes free; the null time before first use.
    korv::Timestamp GetCooldown() const;
    // True when no slot is created yet or some slot is free, and the player holds at least one
    // piece of some fuel of `data`.
    bool CanAddAnything(const IFuelProductionData& data) const;

    // The installed rules' AddFuel. Without installed rules raises NotSupportedException, so fuel
    // is never taken or refused silently.
    std::int32_t AddFuel(std::int32_t fuelIndex, const IFuelProductionData& data, std::int32_t producedLimit);
    // The installed rules' Speedup; NotSupportedException without them.
    void Speedup(const IFuelProductionData& data);

    // Installs the rules (null removes them). At start-up or in a test's set-up, not while
    // requests run.
    static void SetRules(std::shared_ptr<const IFuelProductionRules> rules);

    BOOST_DESCRIBE_CLASS(FuelProductionBuilding, (), (cooldown, slot, fuel), (), ())
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::FuelProductionBuilding)
