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
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

class CharacterRelationsData;
class ClothingData;

// Counts the awarded amount of a stack, from any source or from one named source.
class ENodeAcquireItemFromSource : public ENodeEventCounter<Inventory::ItemStackAwarding> {
public:
    ItemStack stack;
    // Empty: any source; else the name of the transaction's source.
    std::string source;

    EditorColor editorColor() const override { return EditorColor::Lime; }
    // The awarded amount when the stack equals `stack` (amounts aside) and `source` is empty or
    // names the transaction's source; else 0.
    void Filter(const Inventory::ItemStackAwarding& data, std::int32_t& increment) const override;

    BOOST_DESCRIBE_CLASS(ENodeAcquireItemFromSource, (ENodeEventCounter<Inventory::ItemStackAwarding>), (stack, source),
                         (), ())
};

// Counts advertisements watched at one placement.
class ENodeAdvertisementWatched : public ENodeEventCounter<WatchAdsEvent> {
public:
    // The object where the client offers the advertisement.
    SceneIdRef adsBuilding;
    std::shared_ptr<AdvertisementData> placement;

    // 1 when the event's placement is `placement`, else 0.
    void Filter(const WatchAdsEvent& data, std::int32_t& increment) const override;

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
    // The animal's ready icon; none without an animal.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The event's count when its animal is `animal`, else 0.
    void Filter(const AnimalCollectEvent& data, std::int32_t& increment) const override;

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
    // The decor's icon; none without a decor.
    std::shared_ptr<Icon> defaultIcon() const override;
    // The event's count when its decor is `decorData`, else 0.
    void Filter(const DecorAwardCollectEvent& data, std::int32_t& increment) const override;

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

    // The character's icon; none without a character.
    std::shared_ptr<Icon> defaultIcon() const override;
    // 0 below minFinishResult; else 1 for any character when `character` is null, or for that
    // character only.
    void Filter(const PartyCompletedEvent& data, std::int32_t& increment) const override;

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

    // 1 for any crafted clothing when `clothes` is null, else for that clothing only.
    void Filter(const CraftClothesEvent& data, std::int32_t& increment) const override;
    // 1 when `clothes` is set and the player already owns it (Roleplaying), else 0.
    std::int32_t GetInitialCount() const override;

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
    // The recipe's icon; none without a recipe.
    std::shared_ptr<Icon> defaultIcon() const override;
    // 1 when the event's recipe is `recipe`, else 0.
    void Filter(const RecipeCompleteEvent& data, std::int32_t& increment) const override;

    BOOST_DESCRIBE_CLASS(ENodeFinishRecipes, (ENodeEventCounter<RecipeCompleteEvent>), (recipe), (), ())
};

// Completes when the player's character changes into a clothing (or changes clothes at all).
class ENodeChangeClothing : public ENodeServerSideLogic, public IENodeEventListener<ClothesChangedEvent> {
public:
    // Null: any change.
    std::shared_ptr<ClothingData> requireClothing;

    // Completes when requireClothing is null or the avatar now wears it in its group; else
    // nothing changes.
    void Event(const ClothesChangedEvent& data, ExpeditionNodeProgress& progress, bool& completed) const override;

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
    // An Energy spend with the below-threshold rule set: completed becomes ShouldComplete.
    void Event(const Inventory::ItemStackSpending& data, ExpeditionNodeProgress& progress, bool& completed) const override;
    // An Energy award with the above-threshold rule set: completed becomes ShouldComplete.
    void Event(const Inventory::ItemStackAwarding& data, ExpeditionNodeProgress& progress, bool& completed) const override;
    // completed becomes ShouldComplete (no error when false).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // The player's Normal energy below completeIfEnergyLessThan (when above 0), or else above
    // completeIfEnergyGreaterThan (when at least 1). 0 energy without a current profile.
    bool ShouldCompleteTimed(const ExpeditionNodeProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(ENodeEnergyLevelInTime, (ENodeAbstractTimedServerLogic),
                         (completeIfEnergyLessThan, completeIfEnergyGreaterThan), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeAcquireItemFromSource)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeAdvertisementWatched)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeChangeClothing)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCollectAnimal)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCollectDecorAward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCompleteOrder)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCompleteParty)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCompleteTraderOrder)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCraftClothes)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeEnergyLevelInTime)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeFinishRecipes)
