// The home fuel buildings' requests: fuel put in while the player holds it and a slot is free,
// and a cooling slot sped up when that is free or the player holds the speed-up items it costs.
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/fuel_recipes.h"
#include "tools/soak/generators/fuel_slots.h"
#include "tools/soak/generators/home_buildings.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::FuelRecipes;

using Fireplaces = std::vector<std::pair<SceneId, std::shared_ptr<configs::FuelProductionData>>>;

std::vector<Move> FuelRecipesMoves() {
    const Fireplaces fireplaces = HomeBuildings<configs::FuelProductionData>();
    std::vector<Move> moves;
    if (fireplaces.empty()) return moves;
    moves.push_back([fireplaces](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, data] = PickOf(context, fireplaces);
        FuelRecipes::Speedup speedup;
        speedup.building = id;
        const auto record = BuildingRecord<configs::FuelProductionBuilding>(Stored<FuelRecipes>(context, "FuelRecipes"), id);
        return Fits(speedup, FuelSlotCooling(record.get(), context.now) &&
                                 FuelSpeedupAffordable(record.get(), Stored<Inventory>(context, "Inventory"), context.now));
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeFuelRecipesGenerator() { return std::make_unique<MovesGenerator>("FuelRecipes", 3, FuelRecipesMoves()); }

}  // namespace tamrows::soak
