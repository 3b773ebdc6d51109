#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/profile/economy/transaction_source.h"

namespace tamrows::configs {

// A scene object the player clears (an obstacle, by spending energy) or opens (by paying a cost).
class ClearableObjectData : public EntityData {
public:
    // The source of the transaction of the object's clear.
    virtual const TransactionSource& transactionSource() const = 0;
    // What the client shows as the object's rewards.
    virtual std::vector<ItemStack> GetRewards() const = 0;

    BOOST_DESCRIBE_CLASS(ClearableObjectData, (EntityData), (), (), ())
};

// An obstacle cleared with energy, in stages.
class ObstacleData : public ClearableObjectData {
public:
    // The energy that clears the obstacle completely.
    std::int32_t energyCost = 0;
    std::vector<ItemStack> clearAward;
    std::shared_ptr<SoundCollection> clearSounds;
    // The items one of which may drop as energy cashback.
    std::vector<std::shared_ptr<ItemData>> possibleEnergyDrop;
    // The number of cashback trials.
    std::int32_t maxDropItems = 2;
    // Stage thresholds by ascending accumulated energy; the value names the stage's view.
    std::vector<Dependency<std::string>> clearStages;
    // Energy per energyItem given back while clearing.
    float energyPerItem = 4.0f;
    std::shared_ptr<ItemData> energyItem;

    const TransactionSource& transactionSource() const override { return TransactionSource::ClearObstacle; }
    // clearAward when it is not empty, else one energyItem.
    std::vector<ItemStack> GetRewards() const override;

    BOOST_DESCRIBE_CLASS(ObstacleData, (ClearableObjectData),
                         (energyCost, clearAward, clearSounds, possibleEnergyDrop, maxDropItems, clearStages, energyPerItem,
                          energyItem),
                         (), ())
};

// An obstacle that returns a while after its clear.
class RespawnableObstacleData : public ObstacleData {
public:
    korv::Duration timeout = korv::Duration::Zero;

    BOOST_DESCRIBE_CLASS(RespawnableObstacleData, (ObstacleData), (timeout), (), ())
};

// A clearable opened by paying a cost.
class CommonClearableObjectData : public ClearableObjectData {
public:
    std::vector<ItemStack> cost;

    BOOST_DESCRIBE_CLASS(CommonClearableObjectData, (ClearableObjectData), (cost), (), ())
};

// A chest of a scene.
class MapChestData : public CommonClearableObjectData {
public:
    std::vector<ItemStack> rewards;
    // Offers the client shows when the player cannot pay the cost.
    std::vector<std::shared_ptr<OfferPurchaseData>> flashOfferIfNotEnoughSegmented;

    const TransactionSource& transactionSource() const override { return TransactionSource::ExpeditionChest; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(MapChestData, (CommonClearableObjectData), (rewards, flashOfferIfNotEnoughSegmented), (), ())
};

// A chest that returns a while after it was opened.
class RespawnableChestData : public MapChestData {
public:
    korv::Duration timeout = korv::Duration::Hours(2);

    BOOST_DESCRIBE_CLASS(RespawnableChestData, (MapChestData), (timeout), (), ())
};

// A gate opened by paying its cost.
class MapGateData : public CommonClearableObjectData {
public:
    const TransactionSource& transactionSource() const override { return TransactionSource::ExpeditionGate; }
    std::vector<ItemStack> GetRewards() const override { return {}; }

    BOOST_DESCRIBE_CLASS(MapGateData, (CommonClearableObjectData), (), (), ())
};

// A restoration object: paying its cost awards its rewards.
class MapRestorationObject : public CommonClearableObjectData {
public:
    std::vector<ItemStack> rewards;

    const TransactionSource& transactionSource() const override { return TransactionSource::ExpeditionGate; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(MapRestorationObject, (CommonClearableObjectData), (rewards), (), ())
};

// A reward taken by tapping the object.
class MapTapRewardData : public CommonClearableObjectData {
public:
    std::vector<ItemStack> rewards;

    const TransactionSource& transactionSource() const override { return TransactionSource::MapTapReward; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(MapTapRewardData, (CommonClearableObjectData), (rewards), (), ())
};

// A home expansion: its price rises with the number of expansions bought.
class ExpansionObstacleData : public ClearableObjectData {
public:
    // The price of one expansion.
    struct ExpansionPrice {
        std::vector<ItemStack> price;
        BOOST_DESCRIBE_CLASS(ExpansionPrice, (), (price), (), ())
    };

    // The n-th entry prices the expansion after n bought ones.
    std::vector<ExpansionPrice> price;

    const TransactionSource& transactionSource() const override { return TransactionSource::PurchaseExpansion; }
    std::vector<ItemStack> GetRewards() const override { return {}; }

    BOOST_DESCRIBE_CLASS(ExpansionObstacleData, (ClearableObjectData), (price), (), ())
};

// A chest opened by spinning a wheel of scores until their sum reaches totalScore.
class RouletteChestData : public ClearableObjectData {
public:
    // The energy one spin costs.
    std::int32_t rollEnergy = 0;
    // The score that opens the chest.
    std::int32_t totalScore = 0;
    // The wheel's sectors: a score with a weight each.
    std::vector<WeightedItem<std::int32_t>> sectors;
    std::vector<ItemStack> rewards;

    const TransactionSource& transactionSource() const override { return TransactionSource::ExpeditionChest; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }

    BOOST_DESCRIBE_CLASS(RouletteChestData, (ClearableObjectData), (rollEnergy, totalScore, sectors, rewards), (), ())

private:
    // The total weight of sectors; 0 until the first spin fills it. Run time; the spin rule of the
    // scenes module is its only reader.
    [[maybe_unused]] mutable float cachedTotalWeight = 0.0f;
};

// A respawn group of home objects: after a respawn exactly one of them is present.
struct RespawnGroup {
    std::vector<SceneIdRef> objects;
    korv::Duration period = korv::Duration::DAY;
    korv::Duration offset = korv::Duration::Hours(4);

    BOOST_DESCRIBE_CLASS(RespawnGroup, (), (objects, period, offset), (), ())
};

// The respawn groups that bring cleared home objects back.
class HomeSceneObjectsRespawn : public GameItem {
public:
    std::vector<RespawnGroup> groups;
    std::int32_t version = 0;

    BOOST_DESCRIBE_CLASS(HomeSceneObjectsRespawn, (GameItem), (groups, version), (), ())
};

// The dynamite settings (one loaded).
class DynamiteConfig : public GameItemSingleton<DynamiteConfig> {
public:
    std::shared_ptr<ItemData> dynamite;
    // The energy one dynamite applies.
    std::int32_t dynamitePower = 0;
    float dynamiteRadius = 0.0f;
    // Packages that sell dynamite.
    std::vector<std::shared_ptr<SimplePurchase>> dynamitePackages;
    // The node that unlocks dynamite.
    std::shared_ptr<ExpeditionNode> prerequisite;

    BOOST_DESCRIBE_CLASS(DynamiteConfig, (GameItemSingleton<DynamiteConfig>),
                         (dynamite, dynamitePower, dynamiteRadius, dynamitePackages, prerequisite), (), ())
};

}  // namespace tamrows::configs
