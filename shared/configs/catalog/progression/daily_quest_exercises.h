#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::configs {

class AdvertisementData;

// The daily-quest exercise kinds. Each says which game event counts toward a quest; the kinds with
// an icon field show it.

// Completed as soon as generated (no count, no draw).
class DailyQuestAutoComplete : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestAutoComplete, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash bought with real money.
class DailyQuestBuyCashNewExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestBuyCashNewExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the map chests dug up.
class DailyQuestClearMapChestExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestClearMapChestExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the obstacles cleared.
class DailyQuestClearObstacleExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestClearObstacleExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash collected.
class DailyQuestCollectCashExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestCollectCashExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Follows the number of daily quests completed today.
class DailyQuestCompleteDailyQuestExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestCompleteDailyQuestExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the expedition quest nodes completed.
class DailyQuestCompleteEventQuest : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestCompleteEventQuest, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the order-board orders filled.
class DailyQuestCompleteOrderExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestCompleteOrderExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the parties started.
class DailyQuestCompletePartyExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestCompletePartyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the plane crates loaded.
class DailyQuestPlaneCompleteOrder : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestPlaneCompleteOrder, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the plane slots loaded.
class DailyQuestPlaneCompleteSlot : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestPlaneCompleteSlot, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the planes sent.
class DailyQuestSendPlaneExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestSendPlaneExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash spent.
class DailyQuestSpendCashExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestSpendCashExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the Normal energy spent.
class DailyQuestSpendEnergyExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestSpendEnergyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the money spent.
class DailyQuestSpendMoneyExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestSpendMoneyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the fuel produced; fuelEntity is not read by the count.
class DailyQuestFuelProductionExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    std::shared_ptr<EntityData> fuelEntity;
    BOOST_DESCRIBE_CLASS(DailyQuestFuelProductionExercise, (DailyQuestExerciseData), (icon, fuelEntity), (), ())
};

// Counts the trader orders completed; item is not read by the count.
class DailyQuestTraderExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    std::shared_ptr<ItemData> item;
    BOOST_DESCRIBE_CLASS(DailyQuestTraderExercise, (DailyQuestExerciseData), (icon, item), (), ())
};

// Counts the ads watched at one of the placements.
class DailyQuestWatchExpeditionAds : public DailyQuestExerciseData {
public:
    std::shared_ptr<Icon> icon;
    std::vector<std::shared_ptr<AdvertisementData>> placements;
    BOOST_DESCRIBE_CLASS(DailyQuestWatchExpeditionAds, (DailyQuestExerciseData), (icon, placements), (), ())
};

// Counts the products collected from a randomly chosen animal (the quest's target).
class DailyQuestCollectAnimalsExercise : public DailyQuestExerciseData {
public:
    BOOST_DESCRIBE_CLASS(DailyQuestCollectAnimalsExercise, (DailyQuestExerciseData), (), (), ())
};

// Counts the target item collected.
class DailyQuestCollectItemExercise : public DailyQuestExerciseData {
public:
    std::shared_ptr<ItemData> target;
    BOOST_DESCRIBE_CLASS(DailyQuestCollectItemExercise, (DailyQuestExerciseData), (target), (), ())
};

// Counts the spendings of the target stack (amounts ignored in the comparison).
class DailyQuestSpendItemExercise : public DailyQuestExerciseData {
public:
    ItemStack target;
    BOOST_DESCRIBE_CLASS(DailyQuestSpendItemExercise, (DailyQuestExerciseData), (target), (), ())
};

// The recipe kinds over buildings of class T: a randomly chosen recipe of a T building is the
// target, or with unspecific any recipe of a T building counts.
template <class T>
class DailyQuestRecipeExerciseBase : public DailyQuestExerciseData {
public:
    // Indexed by the target product's difficulty: the factor on the count range.
    std::vector<float> countMultiplierByItemDifficulty;
    bool unspecific = false;
    std::shared_ptr<Icon> unspecificIcon;

    BOOST_DESCRIBE_CLASS(DailyQuestRecipeExerciseBase, (DailyQuestExerciseData),
                         (countMultiplierByItemDifficulty, unspecific, unspecificIcon), (), ())
};

// The recipe collections of every building of class T of the loaded configuration, then the
// new-player overrides' collections of T buildings.
std::vector<std::shared_ptr<RecipeCollection>> RecipeCollectionsOf(bool (*isBuilding)(const RecipesBuildingData&));

// The "any recipe" kinds over buildings of class T: a completed recipe counts when its collection
// is one of T's, listed at initialisation.
template <class T>
class DailyQuestRecipeExerciseAnyBase : public DailyQuestExerciseData {
public:
    // The collections listed by the last initialisation; run time, not persisted.
    const std::vector<std::shared_ptr<RecipeCollection>>& collections() const noexcept { return recipeCollections; }

    // Lists the collections afresh from the loaded configuration.
    void Init() override {
        DailyQuestExerciseData::Init();
        recipeCollections = RecipeCollectionsOf([](const RecipesBuildingData& building) {
            return dynamic_cast<const T*>(&building) != nullptr;
        });
    }

    BOOST_DESCRIBE_CLASS(DailyQuestRecipeExerciseAnyBase, (DailyQuestExerciseData), (), (), ())

private:
    std::vector<std::shared_ptr<RecipeCollection>> recipeCollections;
};

// Counts the harvests of a farm recipe.
class DailyQuestCollectCropExercise : public DailyQuestRecipeExerciseBase<FarmBuildingData> {
public:
    BOOST_DESCRIBE_CLASS(DailyQuestCollectCropExercise, (DailyQuestRecipeExerciseBase<FarmBuildingData>), (), (), ())
};

// Counts the completions of a craft recipe.
class DailyQuestFinishRecipeExercise : public DailyQuestRecipeExerciseBase<CraftBuildingData> {
public:
    BOOST_DESCRIBE_CLASS(DailyQuestFinishRecipeExercise, (DailyQuestRecipeExerciseBase<CraftBuildingData>), (), (), ())
};

// Counts every completed recipe, of any building.
class DailyQuestFinishCropAnyExercise : public DailyQuestRecipeExerciseAnyBase<FarmBuildingData> {
public:
    std::shared_ptr<Icon> icon;
    BOOST_DESCRIBE_CLASS(DailyQuestFinishCropAnyExercise, (DailyQuestRecipeExerciseAnyBase<FarmBuildingData>), (icon), (), ())
};

}  // namespace tamrows::configs
