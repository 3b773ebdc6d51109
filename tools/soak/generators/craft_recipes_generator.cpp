// The craft buildings' requests: a recipe queued (with the labor paid now and then), the crafts
// collected once ready or for cash, a queue slot added, the mansion restored step by step and the
// power station upgraded.
#include "shared/configs/catalog/world/production.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/craft_recipes.h"
#include "tools/soak/generators/home_buildings.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::CraftRecipes;

using Workshops = std::vector<std::pair<SceneId, std::shared_ptr<configs::CraftBuildingData>>>;

// The workshops are listed once and copied into the moves that draw from them, while the player's
// state is read afresh on each draw. Without a workshop the list stays empty, the mansion and
// power station moves included.
std::vector<Move> CraftRecipesMoves() {
    const Workshops workshops = HomeBuildings<configs::CraftBuildingData>();
    std::vector<Move> moves;
    if (workshops.empty()) return moves;
    moves.push_back([workshops](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, building] = PickOf(context, workshops);
        // A building with no base recipes gives no candidate, since there is nothing to draw; a
        // full queue or a cost the player cannot meet still gives one, marked as not fitting.
        const auto collection = building->GetBaseRecipes();
        if (!collection || collection->elements.empty()) return std::nullopt;
        CraftRecipes::AddToQueue queue;
        queue.building = id;
        queue.recipe = PickOf(context, collection->elements);
        queue.paidLabor = context.Chance(20);
        const auto& module = Stored<CraftRecipes>(context, "CraftRecipes");
        const auto record = BuildingRecord<modules::CraftBuilding>(module, id);
        // A free slot is an entry holding None, not a shorter queue: of three entries with one
        // None, one more recipe goes in. A building without a record counts as free.
        const bool free = !record || std::find(record->queue.begin(), record->queue.end(), korv::FileId::None) != record->queue.end();
        const Inventory& inventory = Stored<Inventory>(context, "Inventory");
        const bool affordable = inventory.Enough(std::span<const configs::ItemStack>(queue.recipe->cost), false);
        return Fits(queue, free && affordable);
    });
    moves.push_back([workshops](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, building] = PickOf(context, workshops);
        CraftRecipes::Collect collect;
        collect.building = id;
        const auto record = BuildingRecord<modules::CraftBuilding>(Stored<CraftRecipes>(context, "CraftRecipes"), id);
        const bool queued = record && !record->queueEmpty();
        // Now and then for cash while the craft runs.
        if (queued && record->firstFinishTime() > context.now && context.Chance(30)) {
            collect.cash = 1 + context.Pick(20);
            return Fits(collect, Stored<Inventory>(context, "Inventory").cash() >= collect.cash);
        }
        // A running craft that did not take the cash branch ends here as a request made too early,
        // marked as not fitting. The exact finish time already counts as ready.
        return Fits(collect, queued && record->firstFinishTime() <= context.now);
    });
    moves.push_back([workshops](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [id, building] = PickOf(context, workshops);
        CraftRecipes::UpgradeQueue upgrade;
        upgrade.building = id;
        const auto record = BuildingRecord<modules::CraftBuilding>(Stored<CraftRecipes>(context, "CraftRecipes"), id);
        const auto slots = record ? static_cast<std::int32_t>(record->queue.size()) : building->initialSlotCount;
        // The slots beyond the initial ones index the price of the next: 4 slots with 2 initial
        // give 2, the third price, and with only 2 prices listed none is left to buy. A negative
        // result, from a stored queue shorter than the initial count, skips the price lookup and
        // fits.
        const std::int32_t bought = slots - building->initialSlotCount;
        const bool left = bought < 0 || static_cast<std::size_t>(bought) < building->upgradeCostCash.size();
        const bool affordable =
            bought < 0 || (left && Stored<Inventory>(context, "Inventory").cash() >= building->upgradeCostCash[static_cast<std::size_t>(bought)]);
        return Fits(upgrade, left && affordable);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const CraftRecipes& module = Stored<CraftRecipes>(context, "CraftRecipes");
        const CraftRecipes::MansionStep next = module.GetNextMansionStep();
        const Inventory& inventory = Stored<Inventory>(context, "Inventory");
        // Without a next stage the request does not fit. A stage without a step asks for the level
        // alone, so the resources are read only when a step exists.
        const bool fits = next.stage && inventory.level >= next.stage->level &&
                          (!next.step || inventory.Enough(std::span<const configs::ItemStack>(next.step->resources), false));
        return Fits(CraftRecipes::UpgradeMansion{}, fits);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const configs::PowerStationData* station = configs::PowerStationData::Instance();
        if (!station || station->elements.empty()) return std::nullopt;
        CraftRecipes::CompletePowerStationRecipe upgrade;
        upgrade.recipe = PickOf(context, station->elements);
        const CraftRecipes& module = Stored<CraftRecipes>(context, "CraftRecipes");
        const Inventory& inventory = Stored<Inventory>(context, "Inventory");
        // The draw covers all the station's recipes, including those already recorded for the
        // player, so the first test marks a repeat as not fitting. A level equal to the required
        // one is enough.
        const bool fits = !module.powerRecipes[upgrade.recipe->fileId] && inventory.level >= upgrade.recipe->level &&
                          inventory.Enough(std::span<const configs::ItemStack>(upgrade.recipe->cost), false);
        return Fits(upgrade, fits);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeCraftRecipesGenerator() {
    return std::make_unique<MovesGenerator>("CraftRecipes", 10, CraftRecipesMoves());
}

}  // namespace tamrows::soak
