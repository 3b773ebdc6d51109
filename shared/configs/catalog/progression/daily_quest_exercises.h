#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/inventory.h"
#include "shared/economy/inventory_events.h"

namespace tamrows::configs {

class AdvertisementData;
class ExpeditionNode;
struct PaymentEvent;

// The daily-quest exercise kinds. Each says which game event counts toward a quest (its
// IDailyQuestProgressEvent<T>), how its target is generated and how the quest is shown; the kinds
// with an icon field show it. The texts are static keys of each kind (named by the start-up key
// pass from the class and field name), declared with their source-language placeholders. In the
// counting rules "always" marks kinds whose CheckEvent sets changed whenever it is called, the
// others set it only when they count. Rules run inside requests on the profile's thread.

using ExerciseText = korv::localization::LStringPtr;
// A key taking the target's name.
using NamedExerciseKey = korv::localization::Lkey<korv::localization::LStringPtr>;

// The key as a localized string (sharing the key object).
ExerciseText ExerciseKeyText(const korv::localization::Lkey<>& key);

// Completed as soon as generated: the target is 0, with no draw.
class DailyQuestAutoComplete : public DailyQuestExerciseData {
public:
    static inline korv::localization::Lkey<> Text = "Зайди в игру";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    // max 0 and nothing drawn.
    void GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(Text);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestAutoComplete, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash awarded in a payment: the Cash stacks of the awards collected so far in the
// request (none outside a reward-giving request). Always.
class DailyQuestBuyCashNewExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<PaymentEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Купить кэш";
    static inline korv::localization::Lkey<> SeasonPassText = "Купить кэш";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const PaymentEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestBuyCashNewExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the map chests dug up: clears without a clearable that are not advertisement chests.
class DailyQuestClearMapChestExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<SceneClearEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Выкопать сундуки на локации";
    static inline korv::localization::Lkey<> SeasonPassText = "Выкопать сундуки на локации";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Выкопать сундуки в локации: [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const SceneClearEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestClearMapChestExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the obstacles cleared.
class DailyQuestClearObstacleExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<SceneClearEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Выкопать любые препятствия";
    static inline korv::localization::Lkey<> SeasonPassText = "Выкопать любые препятствия";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Выкопать любые препятствия на локации [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const SceneClearEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestClearObstacleExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash awarded. Always.
class DailyQuestCollectCashExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<CurrencyCollectEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Получить кэш";
    static inline korv::localization::Lkey<> SeasonPassText = "Получить кэш";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const CurrencyCollectEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestCollectCashExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Follows the number of daily quests collected since the last generation (raised after daily-quest
// rewards are collected): current rises to the module's completedCount, never falls.
class DailyQuestCompleteDailyQuestExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<DailyQuestsData> {
public:
    static inline korv::localization::Lkey<> Text = "Выполни все задания на сегодня";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const DailyQuestsData& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(Text);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestCompleteDailyQuestExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the expedition quest nodes completed. Always.
class DailyQuestCompleteEventQuest : public DailyQuestExerciseData, public IDailyQuestProgressEvent<ExpeditionNode> {
public:
    static inline korv::localization::Lkey<> Text = "Выполни задания";
    static inline korv::localization::Lkey<> SeasonPassText = "Выполни задания";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Выполни задания в локации: [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const ExpeditionNode& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestCompleteEventQuest, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the order-board orders filled.
class DailyQuestCompleteOrderExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<Order> {
public:
    static inline korv::localization::Lkey<> Text = "Выполнить заказ на доске заказов";
    static inline korv::localization::Lkey<> SeasonPassText = "Выполнить заказ на доске заказов";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const Order& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestCompleteOrderExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the parties started.
class DailyQuestCompletePartyExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<PartyStartedEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Провести встречу";
    static inline korv::localization::Lkey<> SeasonPassText = "Провести встречу";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const PartyStartedEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestCompletePartyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the plane crates loaded.
class DailyQuestPlaneCompleteOrder : public DailyQuestExerciseData, public IDailyQuestProgressEvent<PlaneCompleteOrderEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Загрузить ящик в самолет";
    static inline korv::localization::Lkey<> SeasonPassText = "Загрузить ящик в самолет";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const PlaneCompleteOrderEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestPlaneCompleteOrder, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the plane slots loaded.
class DailyQuestPlaneCompleteSlot : public DailyQuestExerciseData, public IDailyQuestProgressEvent<PlaneCompleteSlotEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Загрузить слот в самолет";
    static inline korv::localization::Lkey<> SeasonPassText = "Загрузить слот в самолет";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const PlaneCompleteSlotEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestPlaneCompleteSlot, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the planes sent.
class DailyQuestSendPlaneExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<PlaneSendEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Отправить самолет";
    static inline korv::localization::Lkey<> SeasonPassText = "Отправить самолет";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const PlaneSendEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestSendPlaneExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the cash spent. Always.
class DailyQuestSpendCashExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<Inventory::ItemStackSpending> {
public:
    static inline korv::localization::Lkey<> Text = "Потрать кэш";
    static inline korv::localization::Lkey<> SeasonPassText = "Потрать кэш";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestSpendCashExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the Normal energy spent. Always.
class DailyQuestSpendEnergyExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<Inventory::ItemStackSpending> {
public:
    static inline korv::localization::Lkey<> Text = "Потрать энергию";
    static inline korv::localization::Lkey<> SeasonPassText = "Потрать энергию";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Потрать энергию на локации [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestSpendEnergyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the money spent. Always.
class DailyQuestSpendMoneyExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<Inventory::ItemStackSpending> {
public:
    static inline korv::localization::Lkey<> Text = "Потрать моенты";
    static inline korv::localization::Lkey<> SeasonPassText = "Потрать монеты";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Потрать монеты на локации [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestSpendMoneyExercise, (DailyQuestExerciseData), (icon), (), ())
};

// Counts the fuel produced; fuelEntity is not read by the count.
class DailyQuestFuelProductionExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<FuelProductionData> {
public:
    static inline korv::localization::Lkey<> Text = "Произвести энергию";
    static inline korv::localization::Lkey<> SeasonPassText = "Произвести энергию";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;
    std::shared_ptr<EntityData> fuelEntity;

    void CheckEvent(GeneratedQuestProgressBase& state, const FuelProductionData& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestFuelProductionExercise, (DailyQuestExerciseData), (icon, fuelEntity), (), ())
};

// Counts the trader orders completed; item is not read by the count.
class DailyQuestTraderExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<TraderOrder> {
public:
    static inline korv::localization::Lkey<> Text = "Завершить заказ в повозке";
    static inline korv::localization::Lkey<> SeasonPassText = "Завершить заказ в повозке";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;
    std::shared_ptr<ItemData> item;

    void CheckEvent(GeneratedQuestProgressBase& state, const TraderOrder& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestTraderExercise, (DailyQuestExerciseData), (icon, item), (), ())
};

// Counts the ads watched at one of the placements (none with an empty list). Always.
class DailyQuestWatchExpeditionAds : public DailyQuestExerciseData, public IDailyQuestProgressEvent<WatchAdsEvent> {
public:
    static inline korv::localization::Lkey<> Text = "Посмотри рекламные сундуки";
    static inline korv::localization::Lkey<> SeasonPassText = "Посмотри рекламные сундуки";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LocationText = "Посмотри рекламные сундуки в локации: [0]";
    // The keys above, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;
    std::vector<std::shared_ptr<AdvertisementData>> placements;

    void CheckEvent(GeneratedQuestProgressBase& state, const WatchAdsEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override {
        return ExerciseKeyText(SeasonPassText);
    }

    BOOST_DESCRIBE_CLASS(DailyQuestWatchExpeditionAds, (DailyQuestExerciseData), (icon, placements), (), ())
};
// Counts the products collected from an animal drawn at generation (the quest's target), shown
// with the animal's icon and the name of its main product.
class DailyQuestCollectAnimalsExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<AnimalCollectEvent> {
public:
    static inline NamedExerciseKey Text = "Собрать [1]";
    static inline NamedExerciseKey SeasonPassText = "Собрать [1]";
    static korv::localization::StaticKeyClass KeyClass();

    // The target: one of the animals whose main product exists and is available at the player's
    // level, drawn with weight 1 each (RandomSelector); then the count formula.
    void GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const override;
    void CheckEvent(GeneratedQuestProgressBase& state, const AnimalCollectEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetText(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase& progress) const override;

    BOOST_DESCRIBE_CLASS(DailyQuestCollectAnimalsExercise, (DailyQuestExerciseData), (), (), ())
};

// Counts the target item collected, and keeps the target as the quest's item.
class DailyQuestCollectItemExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<ItemCollectEvent> {
public:
    static inline NamedExerciseKey Text = "Собрать [1]";
    static inline NamedExerciseKey SeasonPassText = "Собрать [1]";
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<ItemData> target;

    // "Collect " and the target's name.
    std::string displayName() const override;
    void CheckEvent(GeneratedQuestProgressBase& state, const ItemCollectEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetText(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase& progress) const override;

    BOOST_DESCRIBE_CLASS(DailyQuestCollectItemExercise, (DailyQuestExerciseData), (target), (), ())
};

// Counts the spendings of the target stack (amounts ignored in the comparison). Always.
class DailyQuestSpendItemExercise : public DailyQuestExerciseData, public IDailyQuestProgressEvent<Inventory::ItemStackSpending> {
public:
    static inline NamedExerciseKey Text = "Потрать айтем [1]";
    static inline NamedExerciseKey SeasonPassText = "Потрать айтем [1]";
    static inline korv::localization::Lkey<korv::localization::LStringPtr, korv::localization::LStringPtr> LocationText =
        "Потрать айтем [0] на локации [1]";
    static korv::localization::StaticKeyClass KeyClass();

    ItemStack target;

    // "Spend item " and the target stack's text form.
    std::string displayName() const override;
    void CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetText(const GeneratedQuestProgressBase& progress) const override;
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase& progress) const override;

    BOOST_DESCRIBE_CLASS(DailyQuestSpendItemExercise, (DailyQuestExerciseData), (target), (), ())
};

// Helpers of the recipe kinds (daily_quest_exercises.cpp).
namespace detail {
// The recipe a quest targets (its itemId the collection, its fileId the recipe); null when none.
const RecipeData* TargetRecipe(const GeneratedQuestProgressBase& quest);
// The building of the recipe's collection; null without one.
const RecipesBuildingData* RecipeBuilding(const RecipeData& recipe);
// The recipe is exactly the quest's target.
bool IsTargetRecipe(const RecipeData& recipe, const GeneratedQuestProgressBase& quest);
// The recipe generation over the buildings (in lookup order): with `unspecific` no target and
// multiplier 1; otherwise one candidate recipe drawn, the range scaled by its product's
// difficulty multiplier, and the recipe as target (the exercise itself without a candidate).
void GenerateRecipeQuest(const DailyQuestExerciseData& exercise, GeneratedQuestProgressBase& quest, IntRange baseCount,
                         bool unspecific, std::span<const float> multipliers,
                         std::span<const RecipesBuildingData* const> buildings);
// The range scaled by the multiplier at the product's difficulty (1 outside the list or at 0 and
// below), each end rounded half to even.
IntRange ScaleRecipeRange(IntRange baseCount, std::span<const float> multipliers, std::int32_t difficulty);
// The name of the target recipe's main reward stack; an empty text when none.
korv::localization::LStringPtr TargetRecipeName(const GeneratedQuestProgressBase& quest);
// Counts one completed recipe (current + 1, changed set).
void CountOne(GeneratedQuestProgressBase& state, bool& changed);
}  // namespace detail

// The recipe kinds over buildings of class T: a randomly chosen recipe of a T building is the
// target, or with unspecific any recipe of a T building counts. A recipe of another building
// counts only when it is exactly the target.
template <class T>
class DailyQuestRecipeExerciseBase : public DailyQuestExerciseData, public IDailyQuestProgressEvent<RecipeCompleteEvent> {
public:
    // Indexed by the target product's difficulty: the factor on the count range.
    std::vector<float> countMultiplierByItemDifficulty;
    bool unspecific = false;
    std::shared_ptr<Icon> unspecificIcon;

    // The kind's text templates, formatted with the target recipe's reward name.
    virtual NamedExerciseKey GetText() const = 0;
    virtual NamedExerciseKey GetSeasonPassText() const = 0;

    // The target among the recipes in force of every T building (not hidden, of no game event,
    // whose product is available at the player's level and safe for orders), one draw per
    // candidate after the first; then the count formula on the range scaled by the product's
    // countMultiplierByItemDifficulty (rounded half to even; 1 outside the array or at 0 and
    // below). With unspecific, no target and no scaling.
    void GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const override {
        std::vector<const RecipesBuildingData*> buildings;
        if (!unspecific) {
            for (const auto& building : GameData::All<T>()) buildings.push_back(building.get());
        }
        detail::GenerateRecipeQuest(*this, quest, baseCount, unspecific, countMultiplierByItemDifficulty, buildings);
    }
    void CheckEvent(GeneratedQuestProgressBase& state, const RecipeCompleteEvent& data, bool& changed) const override {
        if (data.recipe == nullptr) return;
        const bool ofBuildingType = unspecific && dynamic_cast<const T*>(detail::RecipeBuilding(*data.recipe)) != nullptr;
        if (ofBuildingType || detail::IsTargetRecipe(*data.recipe, state)) detail::CountOne(state, changed);
    }
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase& progress) const override {
        if (unspecific) return unspecificIcon;
        const RecipeData* recipe = detail::TargetRecipe(progress);
        return recipe ? recipe->icon : nullptr;
    }
    ExerciseText GetText(const GeneratedQuestProgressBase& progress) const override {
        return GetText()[detail::TargetRecipeName(progress)];
    }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase& progress) const override {
        return GetSeasonPassText()[detail::TargetRecipeName(progress)];
    }

    BOOST_DESCRIBE_CLASS(DailyQuestRecipeExerciseBase, (DailyQuestExerciseData),
                         (countMultiplierByItemDifficulty, unspecific, unspecificIcon), (), ())
};

// The recipe collections of every building of class T of the loaded configuration, then the
// new-player overrides' collections of T buildings.
std::vector<std::shared_ptr<RecipeCollection>> RecipeCollectionsOf(bool (*isBuilding)(const RecipesBuildingData&));

// The "any recipe" kinds over buildings of class T: a completed recipe counts when its collection
// is one of T's, listed at initialisation.
template <class T>
class DailyQuestRecipeExerciseAnyBase : public DailyQuestExerciseData, public IDailyQuestProgressEvent<RecipeCompleteEvent> {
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
    // +1 when the recipe's collection is listed.
    void CheckEvent(GeneratedQuestProgressBase& state, const RecipeCompleteEvent& data, bool& changed) const override {
        if (data.recipe == nullptr) return;
        for (const auto& collection : recipeCollections) {
            if (collection.get() == data.recipe->owner) {
                detail::CountOne(state, changed);
                return;
            }
        }
    }

    BOOST_DESCRIBE_CLASS(DailyQuestRecipeExerciseAnyBase, (DailyQuestExerciseData), (), (), ())

private:
    std::vector<std::shared_ptr<RecipeCollection>> recipeCollections;
};

// Counts the harvests of a farm recipe.
class DailyQuestCollectCropExercise : public DailyQuestRecipeExerciseBase<FarmBuildingData> {
public:
    static inline NamedExerciseKey Text = "Вырастить [1]";
    static inline NamedExerciseKey SeasonPassText = "Вырастить [1]";
    static korv::localization::StaticKeyClass KeyClass();

    using DailyQuestRecipeExerciseBase<FarmBuildingData>::GetText;
    using DailyQuestRecipeExerciseBase<FarmBuildingData>::GetSeasonPassText;
    NamedExerciseKey GetText() const override { return Text; }
    NamedExerciseKey GetSeasonPassText() const override { return SeasonPassText; }

    BOOST_DESCRIBE_CLASS(DailyQuestCollectCropExercise, (DailyQuestRecipeExerciseBase<FarmBuildingData>), (), (), ())
};

// Counts the completions of a craft recipe ("finish any production" when unspecific).
class DailyQuestFinishRecipeExercise : public DailyQuestRecipeExerciseBase<CraftBuildingData> {
public:
    static inline NamedExerciseKey Text = "Произвести [1]";
    static inline NamedExerciseKey SeasonPassText = "Произвести [1]";
    static inline NamedExerciseKey UnspecificText = "Завершить производство";
    static inline NamedExerciseKey SeasonPassUnspecificText = "Завершить производство";
    static korv::localization::StaticKeyClass KeyClass();

    using DailyQuestRecipeExerciseBase<CraftBuildingData>::GetText;
    using DailyQuestRecipeExerciseBase<CraftBuildingData>::GetSeasonPassText;
    NamedExerciseKey GetText() const override { return unspecific ? UnspecificText : Text; }
    NamedExerciseKey GetSeasonPassText() const override { return unspecific ? SeasonPassUnspecificText : SeasonPassText; }

    BOOST_DESCRIBE_CLASS(DailyQuestFinishRecipeExercise, (DailyQuestRecipeExerciseBase<CraftBuildingData>), (), (), ())
};

// Counts every completed recipe, of any building (the list of its base is not consulted).
class DailyQuestFinishCropAnyExercise : public DailyQuestRecipeExerciseAnyBase<FarmBuildingData> {
public:
    static inline korv::localization::Lkey<> Text = "Собрать любой урожай";
    static inline korv::localization::Lkey<> SeasonPassText = "Собрать любой урожай";
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> icon;

    void CheckEvent(GeneratedQuestProgressBase& state, const RecipeCompleteEvent& data, bool& changed) const override;
    std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase&) const override { return icon; }
    ExerciseText GetText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(Text); }
    ExerciseText GetSeasonPassText(const GeneratedQuestProgressBase&) const override { return ExerciseKeyText(SeasonPassText); }

    BOOST_DESCRIBE_CLASS(DailyQuestFinishCropAnyExercise, (DailyQuestRecipeExerciseAnyBase<FarmBuildingData>), (icon), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestAutoComplete)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestBuyCashNewExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestClearMapChestExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestClearObstacleExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCollectAnimalsExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCollectCashExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCollectCropExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCollectItemExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCompleteDailyQuestExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCompleteEventQuest)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCompleteOrderExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestCompletePartyExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestFinishCropAnyExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestFinishRecipeExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestFuelProductionExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestPlaneCompleteOrder)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestPlaneCompleteSlot)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestSendPlaneExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestSpendCashExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestSpendEnergyExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestSpendItemExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestSpendMoneyExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestTraderExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestWatchExpeditionAds)
