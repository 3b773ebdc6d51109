#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

class RecipesBuildingData;
class SceneData;

// One recipe of a production building.
class RecipeData : public GameItemComponent, public ISpeedupable {
public:
    // One view per growth stage, first stage first.
    std::vector<AssetReference<ObjectTemplate>> inProgressView;
    AssetReference<ObjectTemplate> completedView;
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
    // The game-event requirement of gameEvent (met without one or while it runs), then the level
    // requirement of level; the first unmet one.
    virtual Requirement requirement() const;
    std::int32_t requireLevel() const noexcept { return level; }
    std::int32_t fixedSpeedupCost() const override { return overrideSpeedupItemAmount; }
    // The cash price of starting without free labor: overrideLaborCost when set, else `labor`.
    std::int32_t GetNoLaborStartCost(std::int32_t labor) const { return overrideLaborCost != 0 ? overrideLaborCost : labor; }
    // The view at now of the recipe started at `start` (its growth stage's view, completedView past
    // the stages); `next` is when the view changes.
    AssetReference<ObjectTemplate> GetView(korv::Timestamp start, korv::Timestamp& next) const;
    // The item of the first Item stack of rewards; null without one.
    std::shared_ptr<ItemData> GetProductionItem() const;
    // The name of the first stack of rewards; empty without rewards.
    korv::localization::Lkey<> GetLocalizedName() const;
    // The component's own source tag.
    std::optional<std::string> sourceType() const override { return GameItemComponent::sourceType(); }
    std::int32_t sourceId() const override { return GameItemComponent::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItemComponent::sourceExtra(); }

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
    // The recipes a building screen lists, in container order with met requirements first: every
    // visible recipe whose requirement is met, then the level-blocked ones of the first blocked
    // level met in that order; hidden recipes and those blocked otherwise are left out.
    std::vector<std::shared_ptr<RecipeData>> AllVisibleRecipes() const;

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
    // The collection in force: the new-player experience's override of this building while one is
    // active, else the loaded one.
    std::shared_ptr<RecipeCollection> GetRecipes() const;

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

    // Whether the player has the queue advantage now.
    bool IsAdditionalSlotAvailable() const { return AdvantageUtils::IsAvailable(advantage.get()); }
    // Stores a fresh craft record under the placed building's id in the "CraftRecipes" module.
    void OnSpawn(std::int32_t sceneId) override;

    BOOST_DESCRIBE_CLASS(CraftBuildingData, (RecipesBuildingData), (initialSlotCount, upgradeCostCash, labor, advantage), (), ())
};

// A farm field growing one recipe at a time.
class FarmBuildingData : public RecipesBuildingData {
public:
    // Stores a fresh field record under the placed field's id in the "FarmRecipes" module.
    void OnSpawn(std::int32_t sceneId) override;
    BOOST_DESCRIBE_CLASS(FarmBuildingData, (RecipesBuildingData), (), (), ())
};

// Per-instance data of an animal.
struct AnimalInstanceData {
    ItemStack resetCost;
    std::vector<ItemStack> resetRewards;
    BOOST_DESCRIBE_CLASS(AnimalInstanceData, (), (resetCost, resetRewards), (), ())
};

// A farm animal that is fed and produces.
class AnimalData : public PlayerEntityData, public ISpeedupable {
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

    std::int32_t fixedSpeedupCost() const override { return overrideSpeedupItemAmount; }
    // The item's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }
    // Starts the placed animal's record (producing from now) in the "Animals" module.
    void OnSpawn(std::int32_t sceneId) override;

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

    // Always 3.
    std::int32_t slots() const noexcept { return 3; }
    // A FuelProduction transaction naming this item (no file id).
    TransactionInfo transaction() const;
    // Stores a fresh fuel record under the placed building's id in the "FuelRecipes" module.
    void OnSpawn(std::int32_t sceneId) override;

    BOOST_DESCRIBE_CLASS(FuelProductionData, (PlayerEntityData), (pointsForResult, result, cooldown, fuels), (), ())
};

// A scene object that the player works by tapping it rather than clearing it. The scenes module's
// Interact request hands it the object's stored value (customData) and keeps what it writes back.
class ISimpleSceneInteractableEntity {
public:
    virtual ~ISimpleSceneInteractableEntity() = default;
    // Works the object; true when the object is now cleared. Inside a request.
    virtual bool Interact(const SceneData& scene, std::int32_t sceneId, std::int32_t& customData,
                          std::int32_t speedupCash) const = 0;
};

// A scene object that produces on a timer, up to `slots` units ready at once.
class SimpleProduction : public EntityData, public ISimpleSceneInteractableEntity {
public:
    std::int32_t slots = 3;
    korv::Duration duration = korv::Duration::Minutes(5);
    ItemStack rewards;

    // The units ready of a run started at `start`: the whole durations passed, with `next` when the
    // following one is ready; `slots` with `next` Never once they are full.
    std::int32_t AmountReady(korv::Timestamp start, korv::Timestamp& next) const;
    // Collects the ready units (customData is the stored start time): the time moves on by the
    // units taken, or restarts now when the slots were full. With nothing ready, speedupCash at or
    // above the craft speed-up price of the next unit buys it (spent as cash, the time restarts now);
    // below it fails with "Nothing ready". Awards rewards per unit under Recipe; always false.
    bool Interact(const SceneData& scene, std::int32_t sceneId, std::int32_t& customData, std::int32_t speedupCash) const override;

    BOOST_DESCRIBE_CLASS(SimpleProduction, (EntityData), (slots, duration, rewards), (), ())
};

// The research station (one loaded).
class ResearchStationData : public GameItem, public ISpeedupable {
public:
    // One research: what it gives, its cost and its duration.
    struct ResearchItem {
        ItemStack item;
        std::vector<ItemStack> cost;
        korv::Duration duration;
        // Equal items and costs stack by stack, amounts included, and equal durations.
        friend bool operator==(const ResearchItem& a, const ResearchItem& b);
        BOOST_DESCRIBE_CLASS(ResearchItem, (), (item, cost, duration), (), ())
    };

    std::vector<ResearchItem> items;

    // The research station of the loaded configuration (the last loaded one); null before loading.
    static std::shared_ptr<ResearchStationData> Instance();
    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The item's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }

    BOOST_DESCRIBE_CLASS(ResearchStationData, (GameItem), (items), (), ())
};

// One power station upgrade: the labor it adds and what it needs.
class PowerStationRecipe : public GameItemComponent {
public:
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::int32_t level = 0;
    std::vector<ItemStack> cost;
    std::int32_t laborBonus = 0;

    // The level requirement of level, then the completion of prerequisite; the first unmet one.
    virtual Requirement requirement() const;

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

    const korv::localization::Lkey<>& GetLocalizedName() const noexcept { return stageText; }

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

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnimalData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AnimalInstanceData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CraftBuildingData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FarmBuildingData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FuelProductionData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FuelProductionData::FuelData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::MansionRestorationStage>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::PowerStationRecipe>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::RecipeData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::MansionRestorationData, tamrows::configs::MansionRestorationStage>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::PowerStationData, tamrows::configs::PowerStationRecipe>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MansionRestorationData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MansionRestorationStage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MansionRestorationStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PowerStationData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PowerStationRecipe)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RecipeCollection)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RecipeData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RecipesBuildingData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ResearchStationData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ResearchStationData::ResearchItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SimpleProduction)
