#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/modules/home/recipe_module.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// A fuel production config of the home (or of an expedition scene) as the fuel rules read it: its
// result, fuels, points, three slots, slot cooldown and FuelProduction transaction.
class FuelProductionConfig final : public configs::IFuelProductionData {
public:
    explicit FuelProductionConfig(const configs::FuelProductionData& data) : data_(data) {}
    configs::ItemStack FuelResult() const override { return data_.result; }
    std::span<const configs::FuelProductionData::FuelData> FuelEntries() const override { return data_.fuels; }
    std::int32_t PointsForResult() const override { return data_.pointsForResult; }
    std::int32_t SlotCount() const override { return data_.slots(); }
    korv::Duration SlotCooldown() const override { return data_.cooldown; }
    TransactionInfo FuelTransaction() const override { return data_.transaction(); }

    // The config, or NullReferenceException when there is none.
    static FuelProductionConfig Of(const configs::FuelProductionData* data);

private:
    const configs::FuelProductionData& data_;
};

// The rules of a fuel building's slots (installed as FuelProductionBuilding's rules): fuel points
// fill the current slot; each result closes its slot for the cooldown and moves on to the next
// free slot. Inside requests, on the profile's thread.
class FuelProductionRules final : public configs::IFuelProductionRules {
public:
    // One fuel of the index, or with -1 every fuel stack the player holds, in list order, while
    // the current slot is free and fewer than producedLimit results were made. Every result
    // dispatches the home fuel production config as a server event. Answers the results.
    std::int32_t AddFuel(configs::FuelProductionBuilding& building, std::int32_t fuelIndex, const configs::IFuelProductionData& data,
                         std::int32_t producedLimit) const override;
    // Frees the first closed slot, paying with the fireplace speed-up item for the time it had
    // left; nothing (and no charge) when every slot is free.
    void Speedup(configs::FuelProductionBuilding& building, const configs::IFuelProductionData& data) const override;

    // Adds one fuel's points; true when they made a result. NotReadyException while the current
    // slot is closed.
    static bool AddSingleFuel(configs::FuelProductionBuilding& building, std::int32_t points, const configs::IFuelProductionData& data);
};

class FuelRecipes;
using FuelRecipesBase = RecipeModule<FuelRecipes, configs::FuelProductionData, configs::FuelProductionBuilding>;

// The fuel buildings of the home, all on the global home fuel production. A profile module:
// changed only inside its requests and validation.
class FuelRecipes : public FuelRecipesBase {
public:
    // Puts fuel into a home fuel building.
    class AddFuel : public Request<Inventory::RewardsResponse> {
    public:
        SceneId building = SceneId::None;
        std::int32_t fuelIndex = 0;
        void Process(FuelRecipes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(AddFuel, (Request<Inventory::RewardsResponse>), (building, fuelIndex), (), ())
    };
    // Frees a home fuel building's first closed slot.
    class Speedup : public Request<> {
    public:
        SceneId building = SceneId::None;
        void Process(FuelRecipes& module) override;
        BOOST_DESCRIBE_CLASS(Speedup, (Request<>), (building), (), ())
    };

    BOOST_DESCRIBE_CLASS(FuelRecipes, (FuelRecipesBase), (), (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FuelRecipes)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FuelRecipes::AddFuel)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FuelRecipes::Speedup)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::FuelRecipes)
KORV_EXTERN_SERIALIZER(tamrows::modules::FuelRecipes::AddFuel)
KORV_EXTERN_SERIALIZER(tamrows::modules::FuelRecipes::Speedup)
