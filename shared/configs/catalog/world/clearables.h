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
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

class ObstacleData;

// The arguments and results of one clear. The scenes module fills it, runs Clear, spends
// min(offered, usedEnergy) energy and stores progress while the object is not yet cleared.
struct ClearParameters {
    // The object.
    SceneIdRef target;
    // In: the energy the player offers now; out: the energy the clear used.
    std::int32_t usedEnergy = 0;
    // In: the energy already spent on the object; out: the new accumulated value (energy, or the
    // score of a roulette chest).
    std::int32_t progress = 0;
    // The transaction of every award and spend of the clear.
    TransactionInfo transaction;
    // The scene's cash-back factor.
    float energyCashback = 0.0f;
    // The cell the player acts from; a cell of an empty grid by default.
    CloudCursor cloud{CloudId::None, NoGrid()};

    // The empty grid of the default cursor.
    static const CloudGrid& NoGrid();
};

}  // namespace tamrows::configs

namespace tamrows {

// Dispatched to the current profile when an obstacle clear passes one or more stages.
struct SceneObstacleStageClearEvent {
    const configs::ObstacleData* obstacle = nullptr;
    configs::SceneIdRef target;
    std::int32_t stageFrom = 0;
    std::int32_t stageTo = 0;
    // The energy width of the stages passed.
    std::int32_t stageEnergy = 0;
    // The energy this clear used.
    std::int32_t energy = 0;
    bool fullClear = false;
    CloudId cloud = CloudId::None;
};

}  // namespace tamrows

namespace tamrows::configs {

// A scene object the player clears (an obstacle, by spending energy) or opens (by paying a cost).
class ClearableObjectData : public EntityData {
public:
    // The source of the transaction of the object's clear.
    virtual const TransactionSource& transactionSource() const = 0;
    // Clears (or opens) the object for the player: awards and spends through
    // parameters.transaction, reports the energy used and the new progress; true when the object
    // is now cleared. Raises the rule's errors; the request then fails. Inside a request.
    virtual bool Clear(ClearParameters& parameters, SceneProgress& progress) const = 0;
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

    // The number of stages: one more than the thresholds.
    std::int32_t totalStages() const noexcept { return static_cast<std::int32_t>(clearStages.size()) + 1; }
    // totalStages at or above energyCost; 0 without thresholds; else 1 + the index of the last
    // threshold not above the energy (0 below the first).
    std::int32_t GetClearStage(std::int32_t energySpent) const;
    // 0 below stage 1, energyCost above the last threshold, else the threshold of the stage.
    std::int32_t GetStageStartEnergy(std::int32_t stage) const;
    // Gives back energy as energyItem: FloatToIntRandom(energy / energyPerItem) of them (one draw
    // only for a fraction); nothing without an energyItem.
    void AwardWithEnergyVariation(std::int32_t energy, const TransactionInfo& transaction) const;
    // The cash-back drop: a uniform item of possibleEnergyDrop, then maxDropItems trials at
    // p = energyCost * factor / (value * maxDropItems) (no trials once p >= 1); Nothing when there
    // is no item, the item has no cash-back value (logged) or no trial succeeds.
    ItemStack GenerateCashbackItemDrop(float cashbackFactor) const;
    // A partial clear gives energy back and adds the energy to progress; a full clear gives the
    // rest back, the clear award, one energyItem and the cash-back drop, and uses the remaining
    // energy. A clear that passes stages dispatches SceneObstacleStageClearEvent. Offering less
    // than 1 energy while energy remains fails with "Need to spend at least 1 energy".
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(ObstacleData, (ClearableObjectData),
                         (energyCost, clearAward, clearSounds, possibleEnergyDrop, maxDropItems, clearStages, energyPerItem,
                          energyItem),
                         (), ())
};

// An obstacle that returns a while after its clear.
class RespawnableObstacleData : public ObstacleData {
public:
    korv::Duration timeout = korv::Duration::Zero;

    // The obstacle's clear; a full clear records the object's return time (now + timeout).
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(RespawnableObstacleData, (ObstacleData), (timeout), (), ())
};

// A clearable opened by paying a cost.
class CommonClearableObjectData : public ClearableObjectData {
public:
    std::vector<ItemStack> cost;

    // Uses no energy and spends cost (not-enough-resources when the player lacks any of it);
    // true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(CommonClearableObjectData, (ClearableObjectData), (cost), (), ())

protected:
    // The clear of a paid object with rewards: no energy, cost spent first, then the awards; true.
    bool PayThenAward(ClearParameters& parameters, const std::vector<ItemStack>& awards) const;
};

// A chest of a scene.
class MapChestData : public CommonClearableObjectData {
public:
    std::vector<ItemStack> rewards;
    // Offers the client shows when the player cannot pay the cost.
    std::vector<std::shared_ptr<OfferPurchaseData>> flashOfferIfNotEnoughSegmented;

    const TransactionSource& transactionSource() const override { return TransactionSource::ExpeditionChest; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }
    // Spends cost, then awards rewards; true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(MapChestData, (CommonClearableObjectData), (rewards, flashOfferIfNotEnoughSegmented), (), ())
};

// A chest that returns a while after it was opened.
class RespawnableChestData : public MapChestData {
public:
    korv::Duration timeout = korv::Duration::Hours(2);

    // The chest's clear, then records the object's return time (now + timeout); true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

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
    // Spends cost, then awards rewards; true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(MapRestorationObject, (CommonClearableObjectData), (rewards), (), ())
};

// A reward taken by tapping the object.
class MapTapRewardData : public CommonClearableObjectData {
public:
    std::vector<ItemStack> rewards;

    const TransactionSource& transactionSource() const override { return TransactionSource::MapTapReward; }
    std::vector<ItemStack> GetRewards() const override { return rewards; }
    // Spends cost, then awards rewards with drop tables expanded recursively; true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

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

    // The price of the next expansion: the entry at the number of the normal home's expansion
    // blockers cleared in the player's progress of it (clearedCount), clamped into price (the last
    // entry past the end; empty without entries).
    std::vector<ItemStack> GetNextPrice(std::int32_t& clearedCount) const;
    // Uses no energy, spends GetNextPrice and sends "ExpansionBought"; true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;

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

    // One spin: uses rollEnergy (an offer below it fails), draws one sector from the profile's
    // generator and adds its score to progress; reaching totalScore awards rewards and answers true.
    bool Clear(ClearParameters& parameters, SceneProgress& progress) const override;
    // Sums the sectors' weights once, so spins only read the total.
    void Init() override;

    BOOST_DESCRIBE_CLASS(RouletteChestData, (ClearableObjectData), (rollEnergy, totalScore, sectors, rewards), (), ())

private:
    // The total weight of sectors, filled by Init; run time, not part of the configuration file.
    float cachedTotalWeight = 0.0f;
};

// A respawn group of home objects: after a respawn exactly one of them is present.
struct RespawnGroup {
    std::vector<SceneIdRef> objects;
    korv::Duration period = korv::Duration::DAY;
    korv::Duration offset = korv::Duration::Hours(4);

    // False while the progress's last respawn lies in the current period ((time + offset) /
    // period); otherwise whether every object belongs to the progress's scene and is cleared there.
    bool CanRespawn(const SceneProgress& progress) const;
    // Unless forced, only when CanRespawn: draws one object (request random Next(count)) to be
    // present and every other to be cleared; each object whose bit changes loses its accumulated
    // energy and is listed in respawned (when given).
    void DoRespawn(SceneProgress& progress, bool forceRespawn, std::vector<SceneId>* respawned) const;

    BOOST_DESCRIBE_CLASS(RespawnGroup, (), (objects, period, offset), (), ())
};

// The respawn groups that bring cleared home objects back.
class HomeSceneObjectsRespawn : public GameItem {
public:
    std::vector<RespawnGroup> groups;
    std::int32_t version = 0;

    // On the current player's progress of the active home scene (nothing without one): DoRespawn of
    // every group in order, then lastRespawn = now. respawned (may be null) collects the ids.
    void ProcessRespawn(bool forceRespawn, std::vector<SceneId>* respawned) const;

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

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClearableObjectData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CommonClearableObjectData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DynamiteConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpansionObstacleData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpansionObstacleData::ExpansionPrice)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::DynamiteConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HomeSceneObjectsRespawn)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MapChestData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MapGateData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MapRestorationObject)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MapTapRewardData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ObstacleData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RespawnGroup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RespawnableChestData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RespawnableObstacleData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RouletteChestData)
