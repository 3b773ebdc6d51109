/*
 * Records in the items cache where items come from (recipes, buildings, obstacles and chests) and
 * what energy a fuel item is worth as cashback. FillWorldItemSources drives the passes over the
 * loaded game data. Their order matters, because sourceRecipe and sourceBuilding keep the last
 * value written, while sourceObstacles collects its entries.
 */
#include "shared/configs/catalog/world/detail/item_sources.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"

namespace tamrows::configs::detail {

namespace {

// The list is created on the first source. Sources are compared by pointer, so a chest that yields
// the same item in two stacks is listed once, and the order is that of first discovery.
void AddObstacleSource(PrecomputedItemsCache& cache, korv::ItemId item, const std::shared_ptr<GameItem>& source) {
    auto& list = cache.SourceOf(item).sourceObstacles;
    if (!list) list = std::make_shared<std::vector<std::shared_ptr<GameItem>>>();
    if (std::find(list->begin(), list->end(), source) == list->end()) list->push_back(source);
}

// Each visible recipe of the collection is the source of the items it yields (a later recipe
// replaces an earlier one).
void AddRecipeSources(PrecomputedItemsCache& cache, const RecipeCollection* recipes) {
    if (!recipes) return;
    for (const auto& recipe : recipes->elements) {
        if (!recipe || recipe->hidden) continue;
        for (const ItemStack& stack : recipe->rewards) {
            if (stack.type != StackType::Item) continue;
            // An item without an entry in itemSourceCache is skipped; this lookup adds none.
            const auto found = cache.itemSourceCache.find(stack.ItemId());
            if (found != cache.itemSourceCache.end()) found->second.sourceRecipe = recipe;
        }
    }
}

// Every building's configured recipes, then the collections the cache's experience puts in their
// place.
void FillRecipeSources(PrecomputedItemsCache& cache) {
    // Base recipes must come first so that the overrides win. An item that no override yields
    // keeps its base recipe, since nothing is cleared in between.
    for (const auto& building : GameData::All<RecipesBuildingData>()) AddRecipeSources(cache, building->GetBaseRecipes().get());
    if (const NewPlayerExperienceConfig* npe = cache.npe().get()) {
        for (const auto& entry : npe->recipesOverrides) AddRecipeSources(cache, entry.recipes.get());
    }
}

void FillCashbackValues(PrecomputedItemsCache& cache) {
    const GlobalConfigs* global = GlobalConfigs::Instance();
    const FuelProductionData* fuel = global ? global->homeFuelProduction.get() : nullptr;
    if (fuel == nullptr) return;
    for (const FuelProductionData::FuelData& entry : fuel->fuels) {
        if (entry.fuel.type != StackType::Item) continue;
        // Converting to float before dividing keeps the fraction: an amount of 10, 4
        // pointsForResult and 6 points give 10 / 4 x 6 = 15. A fuel item listed twice keeps the
        // later value.
        cache.cashbackEnergyValue[entry.fuel.ItemId()] = static_cast<float>(fuel->result.amount) /
                                                         static_cast<float>(fuel->pointsForResult) *
                                                         static_cast<float>(entry.points);
    }
}

}  // namespace

void FillWorldItemSources(PrecomputedItemsCache& cache) {
    FillRecipeSources(cache);
    FillCashbackValues(cache);
    for (const auto& production : GameData::All<SimpleProduction>()) {
        if (production->rewards.type == StackType::Item) cache.SourceOf(production->rewards.ItemId()).sourceBuilding = production;
    }
    for (const auto& obstacle : GameData::All<ObstacleData>()) {
        if (obstacle->energyItem) AddObstacleSource(cache, obstacle->energyItem->itemId, obstacle);
    }
    // Chests share the obstacle lists and are appended after the obstacles found above.
    for (const auto& chest : GameData::All<MapChestData>()) {
        for (const ItemStack& stack : chest->rewards) {
            if (stack.type == StackType::Item) AddObstacleSource(cache, stack.ItemId(), chest);
        }
    }
    // Running after the SimpleProduction pass, this makes an animal replace a production as
    // sourceBuilding when both yield the item.
    for (const auto& animal : GameData::All<AnimalData>()) {
        for (const ItemStack& stack : animal->recipeRewards) {
            if (stack.type == StackType::Item) cache.SourceOf(stack.ItemId()).sourceBuilding = animal;
        }
    }
}

}  // namespace tamrows::configs::detail
