#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/player_map.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

using detail::HomeScene;
using detail::ReadModule;
using detail::StoredCount;
using detail::StoredNow;

// The sample home's production, owned from the start: the workshop (scene id 7, recipes 1 bricks
// and 2 feed), the field (8, recipe 1 wheat), the fireplace (9, one brick a result) and the goat
// (10, eating feed); the build shop's fountain (a charged decoration) and path (a tileable).
constexpr SceneId kWorkshop{7};
constexpr SceneId kField{8};
constexpr SceneId kFireplace{9};
constexpr SceneId kGoat{10};
constexpr korv::FileId kBricks{1};
constexpr korv::FileId kFeedRecipe{2};
constexpr korv::FileId kWheat{1};
constexpr korv::ItemId kBrick = static_cast<korv::ItemId>(4098);
constexpr korv::ItemId kFeed = static_cast<korv::ItemId>(4101);
constexpr korv::ItemId kFountain = static_cast<korv::ItemId>(12301);
constexpr korv::ItemId kPath = static_cast<korv::ItemId>(12302);
constexpr std::int32_t kFountainX = 3, kFountainMovedX = 4, kFountainY = 7;

// The stored record of a production building, or null before the player's first use of it.
template <class TModule, class TRecord>
std::shared_ptr<TRecord> StoredRecord(const korv::ProfileData& profile, const char* name, SceneId id) {
    const auto module = ReadModule<TModule>(profile, name);
    std::shared_ptr<TRecord> record;
    module.recipes.TryGetValue(id, record);
    return record;
}

// The scene id of the stored map's fountain, or None while the player has none.
SceneId StoredFountain(const korv::ProfileData& profile) {
    for (const auto& [id, object] : ReadModule<modules::PlayerMap>(profile, "PlayerMap").Objects())
        if (object.id == kFountain) return id;
    return SceneId::None;
}

}  // namespace

std::int32_t detail::StoredCount(const korv::ProfileData& profile, korv::ItemId item) {
    return ReadModule<Inventory>(profile, "Inventory").ItemCount(item);
}

namespace {

// A recipe of the collection of the home scene's building at the scene id.
std::shared_ptr<configs::RecipeData> RecipeOf(SceneId building, korv::FileId recipe) {
    const auto data = std::dynamic_pointer_cast<configs::RecipesBuildingData>((*HomeScene())[static_cast<std::int32_t>(building)]);
    return (*data->GetBaseRecipes())[recipe];
}

// A field-harvesting step: without cash once the crop is ready, with cash while it grows.
ScriptCommand HarvestStep(std::string name, std::int32_t cash) {
    modules::FarmRecipes::Collect harvest;
    harvest.buildings = {kField};
    harvest.cash = cash;
    ScriptCommand step = ScriptCommand::Of(std::move(name), harvest);
    step.applies = [cash](const korv::ProfileData& profile) {
        const auto field = StoredRecord<modules::FarmRecipes, modules::FarmBuilding>(profile, "FarmRecipes", kField);
        if (!field || field->empty()) return false;
        return (field->finishTime() <= StoredNow(profile)) == (cash == 0);
    };
    return step;
}

// A step queueing a workshop recipe into the slot that must be the first empty one.
ScriptCommand QueueStep(std::string name, korv::FileId recipe, std::size_t slot) {
    modules::CraftRecipes::AddToQueue queue;
    queue.building = kWorkshop;
    queue.recipe = RecipeOf(kWorkshop, recipe);
    ScriptCommand step = ScriptCommand::Of(std::move(name), queue);
    step.applies = [slot](const korv::ProfileData& profile) {
        const auto workshop = StoredRecord<modules::CraftRecipes, modules::CraftBuilding>(profile, "CraftRecipes", kWorkshop);
        if (!workshop) return slot == 0;
        const auto& slots = workshop->queue;
        return slot < slots.size() && slots[slot] == korv::FileId::None && (slot == 0 || slots[slot - 1] != korv::FileId::None);
    };
    return step;
}

}  // namespace

// The home's production: the fountain bought and moved and a path laid; the field harvested
// when ready, seeded and harvested again for cash; two crafts queued (each the recipe's first,
// so ready at once) and collected; a brick burnt in the fireplace; the goat fed and collected from;
// the fox's reward collected.
void detail::AddProductionSteps(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Prepared<modules::PlayerMap::PurchaseObject>(
        "buy a fountain", [](const korv::ProfileData& profile, modules::PlayerMap::PurchaseObject& purchase) {
            purchase.data = configs::GameData::Get<configs::PlayerNonPersistentEntityData>(kFountain);
            purchase.id = ReadModule<modules::PlayerMap>(profile, "PlayerMap").GetNextId();
            purchase.x = kFountainX;
            purchase.y = kFountainY;
        }));
    script.back().applies = [](const korv::ProfileData& profile) { return StoredFountain(profile) == SceneId::None; };
    script.push_back(ScriptCommand::Prepared<modules::PlayerMap::EditEntity>(
        "move the fountain", [](const korv::ProfileData& profile, modules::PlayerMap::EditEntity& move) {
            move.id = StoredFountain(profile);
            move.x = kFountainMovedX;
            move.y = kFountainY;
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto map = ReadModule<modules::PlayerMap>(profile, "PlayerMap");
        const configs::PlayerMapObject* object = map.Find(StoredFountain(profile));
        return object && object->x == kFountainX;
    };

    modules::PlayerMap::EditTileables path;
    path.tileable = configs::GameData::Get<configs::TileableData>(kPath);
    for (const std::uint32_t x : {0u, 1u, 2u}) path.add.push_back(x << 16 | 6u);
    script.push_back(ScriptCommand::Of("lay a path", path));
    script.back().applies = [tileable = path.tileable](const korv::ProfileData& profile) {
        return ReadModule<modules::PlayerMap>(profile, "PlayerMap").TileablePositionCount(*tileable) == 0;
    };

    // The field starts with its first crop ready.
    script.push_back(HarvestStep("harvest the field", 0));
    modules::FarmRecipes::Seed seed;
    seed.buildings = {kField};
    seed.recipe = RecipeOf(kField, kWheat);
    script.push_back(ScriptCommand::Of("seed the field", seed));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto field = StoredRecord<modules::FarmRecipes, modules::FarmBuilding>(profile, "FarmRecipes", kField);
        return !field || field->empty();
    };
    script.push_back(HarvestStep("harvest the field for cash", 1));

    script.push_back(QueueStep("queue bricks", kBricks, 0));
    script.push_back(QueueStep("queue feed", kFeedRecipe, 1));
    modules::CraftRecipes::Collect crafts;
    crafts.building = kWorkshop;
    script.push_back(ScriptCommand::Of("collect the crafts", crafts));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto workshop = StoredRecord<modules::CraftRecipes, modules::CraftBuilding>(profile, "CraftRecipes", kWorkshop);
        return workshop && !workshop->queueEmpty() && workshop->firstFinishTime() <= StoredNow(profile);
    };

    modules::FuelRecipes::AddFuel fuel;
    fuel.building = kFireplace;
    fuel.fuelIndex = 0;
    script.push_back(ScriptCommand::Of("burn a brick", fuel));
    script.back().applies = [](const korv::ProfileData& profile) {
        if (StoredCount(profile, kBrick) < 1) return false;
        const auto fireplace = StoredRecord<modules::FuelRecipes, configs::FuelProductionBuilding>(profile, "FuelRecipes", kFireplace);
        if (!fireplace || fireplace->cooldown.empty()) return true;
        const auto slot = static_cast<std::size_t>(fireplace->slot);
        return slot >= fireplace->cooldown.size() || fireplace->cooldown[slot] <= StoredNow(profile);
    };

    modules::Animals::Collect goat;
    goat.animal = kGoat;
    goat.count = 1;
    script.push_back(ScriptCommand::Of("collect from the goat", goat));
    script.back().applies = [](const korv::ProfileData& profile) {
        if (StoredCount(profile, kFeed) < 1) return false;
        const auto animal = StoredRecord<modules::Animals, modules::AnimalEntity>(profile, "Animals", kGoat);
        const auto config = configs::GameData::Get<configs::AnimalData>(static_cast<korv::ItemId>(12300));
        return !animal || (animal->count < config->recipeCharges && StoredNow(profile) - animal->start >= config->recipeDuration);
    };

    script.push_back(ScriptCommand::Of("collect the fox", modules::PlayerMap::CollectFox{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto map = ReadModule<modules::PlayerMap>(profile, "PlayerMap");
        const configs::PlayerMapFoxData* settings = configs::PlayerMapFoxData::Instance();
        if (!settings) return false;
        const configs::PlayerMapFox fox = map.fox ? *map.fox : configs::PlayerMapFox{};
        std::int32_t cap = 0;
        korv::Duration cooldown;
        configs::ItemStack reward;
        settings->GetCurrentInfo(fox, cap, cooldown, reward);
        return cap > 0 && StoredNow(profile) - fox.timer >= cooldown;
    };
}

}  // namespace tamrows::client
