/*
 * Grows one recipe at a time on each farm field, from seeding to harvest. The requests walk a list
 * of scene ids, let each field change itself and dispatch an event with the recipe it returns. A
 * field's recipe id alone decides whether it is empty, and its start time has meaning only beside
 * a recipe.
 */
#include "shared/modules/home/farm_recipes.h"

#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/live/expeditions/node_events.h"

namespace tamrows::modules {

using configs::RecipeData;

std::shared_ptr<configs::RecipeCollection> FarmBuilding::recipes() const { return building ? building->GetRecipes() : nullptr; }

korv::Timestamp FarmBuilding::finishTime() const {
    if (empty()) return korv::Timestamp::Null;
    const std::shared_ptr<configs::RecipeCollection> collection = recipes();
    const std::shared_ptr<RecipeData> seeded = collection ? (*collection)[recipe] : nullptr;
    // A start of 12:00 and a duration of 30 minutes give 12:30; a recipe missing from the
    // collection adds no time.
    return seeded ? start + seeded->duration : start;
}

void FarmBuilding::SetKey(const SceneId& key, bool& valid) {
    BindProductionConfig(building, key, valid, "FarmRecipes");
}

void FarmBuilding::Validate() {
    const std::shared_ptr<configs::RecipeCollection> collection = recipes();
    if (!empty() && !(collection && (*collection)[recipe])) recipe = korv::FileId::None;
}

std::shared_ptr<RecipeData> FarmBuilding::Seed(const RecipeData& seeded) {
    if (!empty()) return nullptr;
    const std::shared_ptr<configs::RecipeCollection> collection = recipes();
    std::shared_ptr<RecipeData> own = collection ? (*collection)[seeded.fileId] : nullptr;
    // The caller must pass the collection's own object; another one with the same id is refused
    // before anything is paid or changed.
    if (own.get() != &seeded) return nullptr;
    configs::RecipesUtils::CheckRecipe(seeded);
    recipe = seeded.fileId;
    start = korv::Timestamp::Now();
    return own;
}

std::shared_ptr<RecipeData> FarmBuilding::Collect(std::int32_t cash) {
    std::shared_ptr<RecipeData> harvested =
        configs::RecipesUtils::GenericCollectRecipe(recipes().get(), recipe, start, cash, configs::SpeedupType::Farm);
    // Cleared only after the collect call above, which reads both the recipe and the start.
    recipe = korv::FileId::None;
    start = korv::Timestamp::Null;
    return harvested;
}

void FarmRecipes::FillInitialFields() {
    if (const configs::IPlayerMapFacts* map = configs::IPlayerMapFacts::Current(true)) {
        for (const auto& [id, object] : map->Objects()) {
            if (static_cast<std::int32_t>(id) < 1) continue;
            const std::shared_ptr<FarmBuilding> field = (*this)[id];
            const std::shared_ptr<configs::RecipeCollection> collection = field ? field->recipes() : nullptr;
            if (!collection || collection->elements.empty() || !collection->elements.front()) continue;
            // Only the recipe is set: nothing is paid and no start time is given.
            field->recipe = collection->elements.front()->fileId;
        }
    }
    // Runs last, so the creation hook finds the fields already filled.
    FarmRecipesBase::ServerCreate();
}

std::vector<configs::FarmFieldFacts> FarmRecipes::fields() const {
    std::vector<configs::FarmFieldFacts> all;
    for (const auto& field : recipes.Values()) {
        if (field) all.push_back({field->building.get(), field->recipe});
    }
    return all;
}

void FarmRecipes::Seed::Process(FarmRecipes& module) {
    if (!recipe) throw korv::NullReferenceException("No recipe to seed");
    for (const SceneId id : buildings) {
        // A refused field does not stop the rest. An id listed twice is refused the second time,
        // because the field is then seeded.
        const std::shared_ptr<RecipeData> seeded = module.Require(id).Seed(*recipe);
        korv::ModuleBase::DispatchServerEvent(RecipeStartEvent{seeded.get()});
    }
}

void FarmRecipes::Collect::Process(FarmRecipes& module, Inventory::RewardsResponse&) {
    // Checked before the loop, so a refused request harvests nothing.
    if (cash > 0 && buildings.size() > 1) Fail("Can only speedup 1 farm for cash");
    for (const SceneId id : buildings) {
        const std::shared_ptr<RecipeData> harvested = module.Require(id).Collect(cash);
        korv::ModuleBase::DispatchServerEvent(RecipeCompleteEvent{harvested.get()});
    }
}

}  // namespace tamrows::modules
