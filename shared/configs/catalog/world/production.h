#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class RecipesBuildingData;

// One recipe of a production building.
class RecipeData : public GameItemComponent {
public:
    // One view per growth stage, first stage first.
    std::vector<AssetReference<GameObject>> inProgressView;
    AssetReference<GameObject> completedView;
    std::shared_ptr<Icon> icon;
    // The recipe's name in the authoring tool.
    std::string editorName;
    // Player level needed.
    std::int32_t level = 0;
    std::vector<ItemStack> cost;
    std::vector<ItemStack> rewards;
    korv::Duration duration;
    // Never listed.
    bool hidden = false;
    // The cash price of starting without free labor; 0 uses the building's labor.
    std::int32_t overrideLaborCost = 0;
    // The recipe is available only while this event runs; none for always.
    std::shared_ptr<GameEventData> gameEvent;
    std::int32_t overrideSpeedupItemAmount = 0;

    std::string displayName() const override { return editorName; }

    BOOST_DESCRIBE_CLASS(RecipeData, (GameItemComponent),
                         (inProgressView, completedView, icon, editorName, level, cost, rewards, duration, hidden,
                          overrideLaborCost, gameEvent,
                          overrideSpeedupItemAmount),
                         (), ())
};

// The recipes of one building. Its source is the building found at initialisation.
class RecipeCollection : public GameItemContainer<RecipeData> {
public:
    // The season-pass advantage that multiplies this collection's crafted output.
    std::shared_ptr<BattlePassCraftAdvantage> craftAdvantage;

    // The building the collection belongs to (run time; none when no building names it).
    RecipesBuildingData* source() const noexcept { return source_; }

    // Owns the recipes, then finds the collection's building: the first loaded building whose
    // recipes are this collection, else the building of the first new-player recipe override
    // that names it.
    void Init() override;

    BOOST_DESCRIBE_CLASS(RecipeCollection, (GameItemContainer<RecipeData>), (craftAdvantage), (), ())

private:
    RecipesBuildingData* source_ = nullptr;
};

// A building with a recipe collection.
class RecipesBuildingData : public PlayerEntityData {
public:
    // The collection as loaded (no new-player override).
    const std::shared_ptr<RecipeCollection>& GetBaseRecipes() const noexcept { return recipes; }

    BOOST_DESCRIBE_CLASS(RecipesBuildingData, (PlayerEntityData), (), (), (recipes))

private:
    std::shared_ptr<RecipeCollection> recipes;
};

// A craft building with a recipe queue.
class CraftBuildingData : public RecipesBuildingData {
public:
    // Queue slots of a new building.
    std::int32_t initialSlotCount = 2;
    // The cash price of each further queue slot, in order.
    std::vector<std::int32_t> upgradeCostCash;
    // Labor reserved while crafting, and the default cash price of starting without free labor.
    std::int32_t labor = 0;
    // Gives one additional slot while available.
    std::shared_ptr<BattlePassCraftQueueAdvantage> advantage;

    BOOST_DESCRIBE_CLASS(CraftBuildingData, (RecipesBuildingData), (initialSlotCount, upgradeCostCash, labor, advantage), (), ())
};

// A farm field growing one recipe at a time.
class FarmBuildingData : public RecipesBuildingData {
public:
    BOOST_DESCRIBE_CLASS(FarmBuildingData, (RecipesBuildingData), (), (), ())
};

// Per-instance data of an animal.
struct AnimalInstanceData {
    ItemStack resetCost;
    std::vector<ItemStack> resetRewards;
    BOOST_DESCRIBE_CLASS(AnimalInstanceData, (), (resetCost, resetRewards), (), ())
};

// A farm animal that is fed and produces.
class AnimalData : public PlayerEntityData {
public:
    std::shared_ptr<ItemData> food;
    std::vector<ItemStack> recipeRewards;
    korv::Duration recipeDuration;
    std::int32_t recipeCharges = 20;
    std::int32_t queueCount = 3;
    ItemStack sellRewards;
    std::int32_t overrideSpeedupItemAmount = 0;
    std::vector<AnimalInstanceData> perInstanceData;
    std::shared_ptr<Icon> noChargesIcon;
    std::shared_ptr<Icon> noFoodIcon;
    std::shared_ptr<Icon> readyIcon;

    BOOST_DESCRIBE_CLASS(AnimalData, (PlayerEntityData),
                         (food, recipeRewards, recipeDuration, recipeCharges, queueCount, sellRewards,
                          overrideSpeedupItemAmount, perInstanceData, noChargesIcon, noFoodIcon, readyIcon),
                         (), ())
};

// A fuel production building: fuels give points, pointsForResult points make one result.
class FuelProductionData : public PlayerEntityData {
public:
    // An accepted fuel and its points.
    struct FuelData {
        ItemStack fuel;
        std::int32_t points = 0;
        BOOST_DESCRIBE_CLASS(FuelData, (), (fuel, points), (), ())
    };

    std::int32_t pointsForResult = 0;
    ItemStack result;
    korv::Duration cooldown;
    std::vector<FuelData> fuels;

    BOOST_DESCRIBE_CLASS(FuelProductionData, (PlayerEntityData), (pointsForResult, result, cooldown, fuels), (), ())
};

// A scene object that produces on a timer, up to `slots` units ready at once.
class SimpleProduction : public EntityData {
public:
    std::int32_t slots = 3;
    korv::Duration duration = korv::Duration::Minutes(5);
    ItemStack rewards;

    BOOST_DESCRIBE_CLASS(SimpleProduction, (EntityData), (slots, duration, rewards), (), ())
};

// The research station (one loaded).
class ResearchStationData : public GameItem {
public:
    // One research: what it gives, its cost and its duration.
    struct ResearchItem {
        ItemStack item;
        std::vector<ItemStack> cost;
        korv::Duration duration;
        BOOST_DESCRIBE_CLASS(ResearchItem, (), (item, cost, duration), (), ())
    };

    std::vector<ResearchItem> items;

    // The research station of the loaded configuration (the last loaded one); null before loading.
    static std::shared_ptr<ResearchStationData> Instance();

    BOOST_DESCRIBE_CLASS(ResearchStationData, (GameItem), (items), (), ())
};

// One power station upgrade: the labor it adds and what it needs.
class PowerStationRecipe : public GameItemComponent {
public:
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::int32_t level = 0;
    std::vector<ItemStack> cost;
    std::int32_t laborBonus = 0;

    BOOST_DESCRIBE_CLASS(PowerStationRecipe, (GameItemComponent), (prerequisite, level, cost, laborBonus), (), ())
};

class PowerStationData;
using PowerStationContainer = GameItemContainerSingleton<PowerStationData, PowerStationRecipe>;

// The power station's upgrade levels (one loaded).
class PowerStationData : public PowerStationContainer {
public:
    // Labor without upgrades.
    std::int32_t baseLabor = 0;

    BOOST_DESCRIBE_CLASS(PowerStationData, (PowerStationContainer), (baseLabor), (), ())
};

// One step of a mansion restoration stage.
struct MansionRestorationStep {
    std::vector<ItemStack> resources;
    std::vector<ItemStack> awards;
    BOOST_DESCRIBE_CLASS(MansionRestorationStep, (), (resources, awards), (), ())
};

// One mansion restoration stage.
class MansionRestorationStage : public GameItemComponent {
public:
    korv::localization::Lkey<> stageText{true};
    std::int32_t level = 0;
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::vector<MansionRestorationStep> steps;

    BOOST_DESCRIBE_CLASS(MansionRestorationStage, (GameItemComponent), (stageText, level, prerequisite, steps), (), ())
};

class MansionRestorationData;
using MansionRestorationContainer = GameItemContainerSingleton<MansionRestorationData, MansionRestorationStage>;

// The mansion restoration stages (one loaded).
class MansionRestorationData : public MansionRestorationContainer {
public:
    BOOST_DESCRIBE_CLASS(MansionRestorationData, (MansionRestorationContainer), (), (), ())
};

}  // namespace tamrows::configs
