#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/inventory.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class ClothingData;

// A server-side node that completes once `duration` has passed since its activation; its record's
// t holds when the timer ends.
class ENodeTimer : public ENodeServerSideLogic {
public:
    korv::Duration duration;

    // t = now + duration.
    void Activate(ExpeditionNodeProgress& progress) const override;
    EditorColor editorColor() const override { return EditorColor::Lime; }
    // "Duration not set" when duration is zero or less.
    std::optional<std::string> validate() const override;
    // True once t has passed (a null t counts as passed).
    bool ShouldComplete(const ExpeditionNodeProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(ENodeTimer, (ENodeServerSideLogic), (duration), (), ())
};

// A timer node whose complete request also pays a reward (the player joined the game's social
// group).
class ENodeSocialBonus : public ENodeTimer {
public:
    // The node's icon outside and inside the Russian segment.
    std::shared_ptr<Icon> fbIcon;
    std::shared_ptr<Icon> vkIcon;
    ItemStack reward = ItemStack::Money(5);

    // vkIcon in the Russian segment, else fbIcon.
    std::shared_ptr<Icon> defaultIcon() const override { return IsRuSegment() ? vkIcon : fbIcon; }
    // Awards `reward` (source Quest) when its amount is 1 or more; the timer is not tested.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    EditorColor editorColor() const override { return EditorColor::Blue; }
    std::optional<std::string> defaultDisplayName() const override { return "Подписка на ФБ группу"; }
    // The player's login country is RU; false without a current profile.
    static bool IsRuSegment();

    BOOST_DESCRIBE_CLASS(ENodeSocialBonus, (ENodeTimer), (fbIcon, vkIcon, reward), (), ())
};

// Counts units of a stack the player spends (p), optionally only in some scenes, and completes
// when they reach `count` (or, inverted, while they stay below it) inside the time rule.
class ENodeSpendInTime : public ENodeAbstractTimedServerLogic,
                         public IENodeEventListener<Inventory::ItemStackSpending> {
public:
    std::int32_t count = 1;
    bool inverse = false;
    // The stack kind counted; its amount is the size of one unit.
    ItemStack countedItem;
    // When set, only spending while the current scene is one of these counts.
    std::optional<std::vector<std::shared_ptr<SceneData>>> onlyOnScenes;

    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }
    std::optional<std::string> validate() const override {
        if (count < 1) return "Количество равно " + std::to_string(count);
        return std::nullopt;
    }
    // completed = ShouldComplete; an early request leaves the node open without an error.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // p, or 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override {
        return progress ? progress->p : 0;
    }
    using ExpeditionNode::GetProgress;
    // p reached count, or, inverted, p stayed below it.
    bool ShouldCompleteTimed(const ExpeditionNodeProgress& progress) const override {
        return inverse ? progress.p < count : progress.p >= count;
    }
    // A spending of countedItem's kind (while the current scene is one of onlyOnScenes, when set)
    // adds the spent amount in units of countedItem.amount, made whole at random; completed =
    // ShouldComplete.
    void Event(const Inventory::ItemStackSpending& data, ExpeditionNodeProgress& progress,
               bool& completed) const override;

    BOOST_DESCRIBE_CLASS(ENodeSpendInTime, (ENodeAbstractTimedServerLogic),
                         (count, inverse, countedItem, onlyOnScenes), (), ())
};

// Counts clothing patterns bought; a null pattern counts any.
class ENodePurchaseClothesPattern : public ENodeEventCounter<PurchasePatternEvent> {
public:
    std::shared_ptr<ClothingData> pattern;

    // 1 when pattern is null or is the bought pattern.
    void Filter(const PurchasePatternEvent& data, std::int32_t& increment) const override;
    // 1 when pattern is set and the player owns it already, else 0.
    std::int32_t GetInitialCount() const override;

    BOOST_DESCRIBE_CLASS(ENodePurchaseClothesPattern, (ENodeEventCounter<PurchasePatternEvent>), (pattern), (), ())
};

// Counts decor recharges.
class ENodeRechargeDecor : public ENodeEventCounter<DecorRechargeEvent> {
public:
    // The icon of the fox decor's recharge cost.
    std::shared_ptr<Icon> defaultIcon() const override;
    // 1 for every recharge.
    void Filter(const DecorRechargeEvent& data, std::int32_t& increment) const override {
        (void)data;
        increment = 1;
    }

    BOOST_DESCRIBE_CLASS(ENodeRechargeDecor, (ENodeEventCounter<DecorRechargeEvent>), (), (), ())
};

// Counts fuel productions started; a null recipe counts any.
class ENodeStartFuelProduction : public ENodeEventCounter<FuelProductionData> {
public:
    std::shared_ptr<FuelProductionData> recipe;
    // The scene the client's guidance points to.
    std::shared_ptr<SceneData> sceneForHint;

    // 1 when recipe is null or is the started production.
    void Filter(const FuelProductionData& data, std::int32_t& increment) const override {
        if (!recipe || recipe.get() == &data) increment = 1;
    }

    BOOST_DESCRIBE_CLASS(ENodeStartFuelProduction, (ENodeEventCounter<FuelProductionData>), (recipe, sceneForHint), (),
                         ())
};

// Counts starts of one recipe.
class ENodeStartRecipes : public ENodeEventCounter<RecipeStartEvent> {
public:
    std::shared_ptr<RecipeData> recipe;
    // Productions of the recipe already running when the node starts count.
    bool includeAlreadyRunning = true;

    // The recipe's icon; none without a recipe.
    std::shared_ptr<Icon> defaultIcon() const override { return recipe ? recipe->icon : nullptr; }
    // 1 when the started recipe is `recipe`.
    void Filter(const RecipeStartEvent& data, std::int32_t& increment) const override {
        if (recipe && data.recipe == recipe.get()) increment = 1;
    }
    // 0 unless includeAlreadyRunning; else the farm fields of the recipe's collection growing it
    // plus the queue entries of it in the craft buildings of that collection.
    std::int32_t GetInitialCount() const override;

    // "Нет рецепта" without a recipe, else the base text.
    std::optional<std::string> validate() const override {
        if (!recipe) return "Нет рецепта";
        return ENodeEventCounter<RecipeStartEvent>::validate();
    }

    BOOST_DESCRIBE_CLASS(ENodeStartRecipes, (ENodeEventCounter<RecipeStartEvent>), (recipe, includeAlreadyRunning), (),
                         ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodePurchaseClothesPattern)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeRechargeDecor)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeSocialBonus)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeSpendInTime)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeStartFuelProduction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeStartRecipes)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTimer)
