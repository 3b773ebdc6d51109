// The home fuel buildings' requests: fuel put in while the player holds it and a slot is free,
// and a cooling slot sped up when that is free or the player holds the speed-up items it costs.
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/fuel_recipes.h"
#include "tools/soak/generators/home_buildings.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::FuelRecipes;

using Fireplaces = std::vector<std::pair<SceneId, std::shared_ptr<configs::FuelProductionData>>>;

// Whether a slot of the stored building is still cooling.
bool Cooling(const configs::FuelProductionBuilding* building, korv::Timestamp now) {
    if (!building) return false;
    return std::any_of(building->cooldown.begin(), building->cooldown.end(),
                       [now](korv::Timestamp free) { return !free.IsNull() && now < free; });
}

// Whether the speed-up of the first cooling slot of the stored building is one the player can pay
// at `now`: free once little time is left, else paid with the fireplace's speed-up item (one per
// speed-up time left, rounded up; a fireplace takes no premium currency).
bool SpeedupAffordable(const configs::FuelProductionBuilding* building, const Inventory& inventory, korv::Timestamp now) {
    if (!building) return false;
    const auto closed = std::find_if(building->cooldown.begin(), building->cooldown.end(),
                                     [now](korv::Timestamp free) { return !free.IsNull() && now < free; });
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (closed == building->cooldown.end() || !global) return false;
    const korv::Duration left = *closed - now;
    if (configs::SpeedupPrice::Of(global->GetSpeedupPrices(configs::SpeedupType::Fireplace), left).cash == 0) return true;
    const configs::SpeedupTypeInfo& info = global->GetSpeedupInfo(configs::SpeedupType::Fireplace);
    if (!info.speedupItem || info.speedupTime.value <= 0) return false;
    return inventory.Count(info.speedupItem->itemId) >= left.DivideRoundUp(info.speedupTime.value);
}

std::vector<Move> FuelRecipesMoves() {
    const Fireplaces fireplaces = HomeBuildings<configs::FuelProductionData>();
    std::vector<Move> moves;
    if (fireplaces.empty()) return moves;
    moves.push_back([fireplaces](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, data] = PickOf(context, fireplaces);
        FuelRecipes::Speedup speedup;
        speedup.building = id;
        const auto record = BuildingRecord<configs::FuelProductionBuilding>(Stored<FuelRecipes>(context, "FuelRecipes"), id);
        return Fits(speedup, Cooling(record.get(), context.now) &&
                                 SpeedupAffordable(record.get(), Stored<Inventory>(context, "Inventory"), context.now));
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeFuelRecipesGenerator() { return std::make_unique<MovesGenerator>("FuelRecipes", 3, FuelRecipesMoves()); }

}  // namespace tamrows::soak
