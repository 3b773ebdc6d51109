#pragma once

#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::soak {

// What a stored fuel building (a home fireplace, a scene's own fuel production) lets a request do
// at the step's time `now`, read from the stored record as the fuel rules read it. A null record
// is a building the player has not used yet.

// Whether a slot of the building is still cooling.
bool FuelSlotCooling(const configs::FuelProductionBuilding* building, korv::Timestamp now);

// Whether the slot that receives the next fuel of `data`'s building is free (always before first
// use, and when the stored slots are not the production's, which the rules then create afresh).
bool FuelSlotOpen(const configs::FuelProductionBuilding* building, const configs::FuelProductionData& data, korv::Timestamp now);

// Whether the speed-up of the first cooling slot is one the player can pay at `now`: free once
// little time is left, else paid with the fireplace speed-up item (one per speed-up time left,
// rounded up; a fuel building takes no premium currency).
bool FuelSpeedupAffordable(const configs::FuelProductionBuilding* building, const Inventory& inventory, korv::Timestamp now);

}  // namespace tamrows::soak
