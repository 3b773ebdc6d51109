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
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/inventory.h"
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

    EditorColor editorColor() const override { return EditorColor::Blue; }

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

    BOOST_DESCRIBE_CLASS(ENodeSpendInTime, (ENodeAbstractTimedServerLogic),
                         (count, inverse, countedItem, onlyOnScenes), (), ())
};

// Counts clothing patterns bought; a null pattern counts any.
class ENodePurchaseClothesPattern : public ENodeEventCounter<PurchasePatternEvent> {
public:
    std::shared_ptr<ClothingData> pattern;

    BOOST_DESCRIBE_CLASS(ENodePurchaseClothesPattern, (ENodeEventCounter<PurchasePatternEvent>), (pattern), (), ())
};

// Counts decor recharges.
class ENodeRechargeDecor : public ENodeEventCounter<DecorRechargeEvent> {
public:
    BOOST_DESCRIBE_CLASS(ENodeRechargeDecor, (ENodeEventCounter<DecorRechargeEvent>), (), (), ())
};

// Counts fuel productions started; a null recipe counts any.
class ENodeStartFuelProduction : public ENodeEventCounter<FuelProductionData> {
public:
    std::shared_ptr<FuelProductionData> recipe;
    // The scene the client's guidance points to.
    std::shared_ptr<SceneData> sceneForHint;

    BOOST_DESCRIBE_CLASS(ENodeStartFuelProduction, (ENodeEventCounter<FuelProductionData>), (recipe, sceneForHint), (),
                         ())
};

// Counts starts of one recipe.
class ENodeStartRecipes : public ENodeEventCounter<RecipeStartEvent> {
public:
    std::shared_ptr<RecipeData> recipe;
    // Productions of the recipe already running when the node starts count.
    bool includeAlreadyRunning = true;

    // "Нет рецепта" without a recipe, else the base text.
    std::optional<std::string> validate() const override {
        if (!recipe) return "Нет рецепта";
        return ENodeEventCounter<RecipeStartEvent>::validate();
    }

    BOOST_DESCRIBE_CLASS(ENodeStartRecipes, (ENodeEventCounter<RecipeStartEvent>), (recipe, includeAlreadyRunning), (),
                         ())
};

}  // namespace tamrows::configs
