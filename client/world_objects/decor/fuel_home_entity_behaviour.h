#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/world_objects/home/building_entity_behaviour.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/runtime/request_base.h"

namespace tamrows::configs {
class FuelProductionBuilding;
class FuelProductionData;
}

namespace tamrows::client {

// What the fuel hearth screen asks of the fuel building it shows: its record, its config, adding a
// fuel and the unsent speed-up request. Implemented by the home's fuel building. Main thread.
class IFuelEntityBehaviour {
public:
    virtual ~IFuelEntityBehaviour() = default;
    // The building's FuelRecipes record, or null.
    virtual configs::FuelProductionBuilding* host() const = 0;
    // The building's config, or null.
    virtual configs::FuelProductionData* production() const = 0;
    // Sends FuelRecipes.AddFuel with the fuel's index; when the answer holds rewards, drops them
    // from `rewardsTarget` (when it still exists) and plays the fuel-complete sound. A refusal
    // propagates.
    virtual korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) = 0;
    // The request that frees the first cooling slot (the home's FuelRecipes.Speedup, a location's
    // Scenes.SpeedupFuel), not sent: the caller sends it.
    virtual std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const = 0;
};

// Sends an add-fuel request and awaits it; when the answer holds rewards, drops them from
// `rewardsTarget` (when it still exists) and plays the fuel-complete sound. A refusal propagates.
// The add-fuel step of every fuel hearth. Main thread.
korv::Task<void> AddFuelAndDrop(std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> request,
                                engine::core::SceneObject* rewardsTarget);

// The home's fuel hearth: a building whose tap opens the fuel hearth screen, which adds fuel and
// speeds up through it. Main thread.
class FuelHomeEntityBehaviour : public BuildingEntityBehaviour, public IEntityTapHandler, public IFuelEntityBehaviour {
public:
    FuelHomeEntityBehaviour() = default;
    FuelHomeEntityBehaviour(const FuelHomeEntityBehaviour& other) : BuildingEntityBehaviour(other) {}

    configs::FuelProductionBuilding* host() const override;
    configs::FuelProductionData* production() const override;
    // The tap feedback, then the fuel hearth screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject* rewardsTarget) override;
    std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const override;

    BOOST_DESCRIBE_CLASS(FuelHomeEntityBehaviour, (BuildingEntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
