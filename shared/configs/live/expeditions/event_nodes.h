#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/profile/economy/inventory.h"

namespace tamrows::configs {

class CharacterRelationsData;
class ClothingData;

// How well a party with a character went.
enum class PartyCompleteResult : std::int32_t { None = 0, Poor = 1, Medium = 2, Good = 3 };
BOOST_DESCRIBE_ENUM(PartyCompleteResult, None, Poor, Medium, Good)

// Counts the awarded amount of a stack, from any source or from one named source.
class ENodeAcquireItemFromSource : public ENodeEventCounter<Inventory::ItemStackAwarding> {
public:
    ItemStack stack;
    // Empty: any source; else the name of the transaction's source.
    std::string source;

    EditorColor editorColor() const override { return EditorColor::Lime; }

    BOOST_DESCRIBE_CLASS(ENodeAcquireItemFromSource, (ENodeEventCounter<Inventory::ItemStackAwarding>), (stack, source),
                         (), ())
};

// Counts advertisements watched at one placement.
class ENodeAdvertisementWatched : public ENodeEventCounter<WatchAdsEvent> {
public:
    // The object where the client offers the advertisement.
    SceneIdRef adsBuilding;
    std::shared_ptr<AdvertisementData> placement;

    BOOST_DESCRIBE_CLASS(ENodeAdvertisementWatched, (ENodeEventCounter<WatchAdsEvent>), (adsBuilding, placement), (), ())
};

// Counts collections from one animal.
class ENodeCollectAnimal : public ENodeEventCounter<AnimalCollectEvent> {
public:
    std::shared_ptr<AnimalData> animal;

    std::optional<std::string> validate() const override {
        if (!animal) return "Нет животного";
        return ENodeEventCounter<AnimalCollectEvent>::validate();
    }

    BOOST_DESCRIBE_CLASS(ENodeCollectAnimal, (ENodeEventCounter<AnimalCollectEvent>), (animal), (), ())
};

// Counts awards collected from one decor.
class ENodeCollectDecorAward : public ENodeEventCounter<DecorAwardCollectEvent> {
public:
    std::shared_ptr<PlayerNonPersistentEntityData> decorData;

    std::optional<std::string> validate() const override {
        if (!decorData) return "Нет декора";
        return ENodeEventCounter<DecorAwardCollectEvent>::validate();
    }

    BOOST_DESCRIBE_CLASS(ENodeCollectDecorAward, (ENodeEventCounter<DecorAwardCollectEvent>), (decorData), (), ())
};

// Counts order-board orders completed.
class ENodeCompleteOrder : public ENodeEventCounter<Order> {
public:
    BOOST_DESCRIBE_CLASS(ENodeCompleteOrder, (ENodeEventCounter<Order>), (), (), ())
};

// Counts parties finished at least as well as minFinishResult, with one character or any.
class ENodeCompleteParty : public ENodeEventCounter<PartyCompletedEvent> {
public:
    PartyCompleteResult minFinishResult = PartyCompleteResult::None;
    // Null: any character.
    std::shared_ptr<CharacterRelationsData> character;

    BOOST_DESCRIBE_CLASS(ENodeCompleteParty, (ENodeEventCounter<PartyCompletedEvent>), (minFinishResult, character), (), ())
};

// Counts trader orders completed.
class ENodeCompleteTraderOrder : public ENodeEventCounter<TraderOrder> {
public:
    BOOST_DESCRIBE_CLASS(ENodeCompleteTraderOrder, (ENodeEventCounter<TraderOrder>), (), (), ())
};

// Counts clothing crafted: one clothing, or any when none is set.
class ENodeCraftClothes : public ENodeEventCounter<CraftClothesEvent> {
public:
    std::shared_ptr<ClothingData> clothes;

    BOOST_DESCRIBE_CLASS(ENodeCraftClothes, (ENodeEventCounter<CraftClothesEvent>), (clothes), (), ())
};

// Counts completions of one recipe.
class ENodeFinishRecipes : public ENodeEventCounter<RecipeCompleteEvent> {
public:
    std::shared_ptr<RecipeData> recipe;

    std::optional<std::string> validate() const override {
        if (!recipe) return "Нет рецепта";
        return ENodeEventCounter<RecipeCompleteEvent>::validate();
    }

    BOOST_DESCRIBE_CLASS(ENodeFinishRecipes, (ENodeEventCounter<RecipeCompleteEvent>), (recipe), (), ())
};

// Completes when the player's character changes into a clothing (or changes clothes at all).
class ENodeChangeClothing : public ENodeServerSideLogic, public IENodeEventListener<ClothesChangedEvent> {
public:
    // Null: any change.
    std::shared_ptr<ClothingData> requireClothing;

    BOOST_DESCRIBE_CLASS(ENodeChangeClothing, (ENodeServerSideLogic), (requireClothing), (), ())
};

// Completes while the player's Normal energy is below or above a threshold, inside the time rule.
class ENodeEnergyLevelInTime : public ENodeAbstractTimedServerLogic,
                               public IENodeEventListener<Inventory::ItemStackSpending>,
                               public IENodeEventListener<Inventory::ItemStackAwarding> {
public:
    // 0: no such rule.
    std::int32_t completeIfEnergyLessThan = 0;
    // 0: no such rule.
    std::int32_t completeIfEnergyGreaterThan = 0;

    bool isSingularAction() const override { return false; }
    std::optional<std::string> validate() const override {
        if (completeIfEnergyLessThan == 0 && completeIfEnergyGreaterThan == 0) return "Не указан порог энергии";
        return std::nullopt;
    }

    BOOST_DESCRIBE_CLASS(ENodeEnergyLevelInTime, (ENodeAbstractTimedServerLogic),
                         (completeIfEnergyLessThan, completeIfEnergyGreaterThan), (), ())
};

}  // namespace tamrows::configs
