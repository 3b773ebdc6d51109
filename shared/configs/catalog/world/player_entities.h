#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "shared/profile/requirement.h"
#include "shared/profile/special_reward.h"

namespace tamrows {
class ObjectTemplate;
}

namespace tamrows::configs {

// Declared with the expedition nodes (whose headers include this one); complete where the class is
// registered.
class ENodePileOfGifts;

// The display half of a world object's special reward: the config's icon, and its caption as name
// and description.
template <class TItem>
class CaptionedSpecialReward : public ISpecialReward {
public:
    std::shared_ptr<Icon> resourceIcon() const override { return Item().icon; }
    korv::localization::Lkey<> resourceName() const override { return Item().caption; }
    korv::localization::Lkey<> resourceDescription() const override { return Item().caption; }

private:
    const TItem& Item() const { return static_cast<const TItem&>(*this); }
};

// The price and player level of the n-th instance of a building.
struct PlayerEntityShopInstanceData {
    std::int32_t level = 0;
    std::vector<ItemStack> cost;
    // The level requirement of `level`.
    Requirement requirement() const { return Requirement::Level(level); }
    BOOST_DESCRIBE_CLASS(PlayerEntityShopInstanceData, (), (level, cost), (), ())
};

// Where the building shop places instances of a building, and at what price.
struct PlayerEntityShopConfig {
    // The home-scene object ids reserved for the instances, in placement order.
    std::vector<SceneIdRef> objects;
    // The n-th entry prices the n-th instance.
    std::vector<PlayerEntityShopInstanceData> instances;

    // How many ids of objects are placed on the player's map (0 without a player map).
    std::int32_t count() const;
    // The entry of instances at count; null when no further instance can be bought.
    const PlayerEntityShopInstanceData* GetInstanceData() const;
    // The first id of objects, in order, that is not placed; 0 when all are.
    std::int32_t GetNextId() const;
    // The level of the first instance; 0 without instances.
    std::int32_t GetMinLevel() const { return instances.empty() ? 0 : instances.front().level; }

    BOOST_DESCRIBE_CLASS(PlayerEntityShopConfig, (), (objects, instances), (), ())
};

// The config of every object the player places on the home grid.
class PlayerEntityData : public EntityData {
public:
    // Called by the player map when the object is placed; the base does nothing.
    virtual void OnSpawn(std::int32_t /*sceneId*/) {}
    // The building shop placement of this entity as loaded (no new-player override).
    const std::shared_ptr<PlayerEntityShopConfig>& baseShopConfig() const noexcept { return shopConfig; }
    // The placement in force: the new-player experience's override of this entity while one is
    // active, else the loaded one.
    std::shared_ptr<PlayerEntityShopConfig> GetShopConfig() const;

    BOOST_DESCRIBE_CLASS(PlayerEntityData, (EntityData), (), (), (shopConfig))

private:
    std::shared_ptr<PlayerEntityShopConfig> shopConfig;
};

// Placeable decor that can be awarded, stored and sold. Awarded as a Special stack, it waits in the
// player map's pending awards.
class PlayerNonPersistentEntityData : public PlayerEntityData, public CaptionedSpecialReward<PlayerNonPersistentEntityData> {
public:
    AssetReference<ObjectTemplate> view;
    // Shop price.
    std::vector<ItemStack> cost;
    // How many the player may own.
    std::int32_t limit = 0;
    // The node that unlocks the object in the shop.
    std::shared_ptr<ExpeditionNode> shopRequirement;
    // The new-player step that unlocks it instead; None when the node applies.
    NewPlayerExperienceProgression shopRequirementNpe = NewPlayerExperienceProgression::None;
    // What selling the object gives.
    ItemStack sellRewards;

    // The new-player step's requirement when shopRequirementNpe is set, else the completion of
    // shopRequirement (met without a node).
    virtual Requirement requirement() const;
    // Adds `amount` pending awards (default charges) to the player map; true. Fails without a player
    // map, so an award is never lost.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Map objects are not spent: NotSupportedException "Cannot spend NonPersistentEntity: " + name.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Pending awards + placed objects of this config + the inventory's count of it.
    std::int32_t resourceCount() const override;
    SpecialRewardType type() const override { return SpecialRewardType::MapObject; }
    // Collects a placed object's reward from its charge record (null: none); the base fails with
    // "Object is not a charged decor".
    virtual void CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t sceneId) const;
    // The marker the build shop shows on the object's icon; none in the base.
    virtual std::shared_ptr<Icon> GetIconMarker() const { return nullptr; }

    BOOST_DESCRIBE_CLASS(PlayerNonPersistentEntityData, (PlayerEntityData),
                         (view, cost, limit, shopRequirement, shopRequirementNpe, sellRewards), (), ())
};

// Decor that gives timed rewards from charges.
class PlayerDecorData : public PlayerNonPersistentEntityData {
public:
    // Charges a recharge gives.
    std::int32_t charges = 0;
    // The most rewards that can be ready at once.
    std::int32_t chargeQueue = 1;
    // Charges of a newly placed object.
    std::int32_t initialCharges = 1;
    // Time per charged reward.
    korv::Duration chargeCooldown;
    std::vector<ItemStack> chargeRewards;
    // Empty: the decor cannot be recharged.
    std::vector<ItemStack> rechargePrice;
    std::shared_ptr<Icon> inactiveIcon;
    korv::localization::Lkey<> tapText;

    const std::vector<ItemStack>& ChargeCost() const noexcept { return rechargePrice; }
    // True without a charge record when a recharge price is set.
    virtual bool CanRecharge(const PlayerMapObjectExtra* extra) const { return extra == nullptr && !rechargePrice.empty(); }
    // The rewards that can be ready at once: min(chargeQueue, charges).
    virtual std::int32_t GetChargesCount(const PlayerMapObjectExtra& chargeData) const;
    // A full recharge, its timer starting now.
    virtual void Recharge(PlayerMapObjectExtra& extra) const;
    // Gives the ready charged rewards ("Not ready" before one cooldown); the record is removed once
    // its charges are spent.
    void CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t sceneId) const override;

    BOOST_DESCRIBE_CLASS(PlayerDecorData, (PlayerNonPersistentEntityData),
                         (charges, chargeQueue, initialCharges, chargeCooldown, chargeRewards, rechargePrice, inactiveIcon,
                          tapText),
                         (), ())

protected:
    // Awards the rewards of every whole cooldown since chargeData.time, at most GetChargesCount,
    // under ChargedDecor (drop tables expanded once); takes as many charges (floored at 0); a full
    // queue restarts the timer now, otherwise it moves on by the cooldowns used. "Not ready" when
    // nothing is ready.
    void GiveReward(PlayerMapObjectExtra& chargeData, korv::Duration cooldown, const std::vector<ItemStack>& rewards) const;
};

// Decor that keeps giving a smaller reward while it has no charges.
class BoostedDecorData : public PlayerDecorData {
public:
    korv::Duration unchargedCooldown;
    std::vector<ItemStack> unchargedRewards;
    std::shared_ptr<Icon> shopIconMarker;

    // A recharge price is set and there is no record or no charge left.
    bool CanRecharge(const PlayerMapObjectExtra* extra) const override;
    // chargeQueue while uncharged, else as a charged decor.
    std::int32_t GetChargesCount(const PlayerMapObjectExtra& chargeData) const override;
    // A full recharge whose first charged reward is ready at once.
    void Recharge(PlayerMapObjectExtra& extra) const override;
    // The uncharged rewards while uncharged, else the charged ones; the record stays.
    void CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t sceneId) const override;
    std::shared_ptr<Icon> GetIconMarker() const override { return shopIconMarker; }

    BOOST_DESCRIBE_CLASS(BoostedDecorData, (PlayerDecorData), (unchargedCooldown, unchargedRewards, shopIconMarker), (), ())
};

// Season-pass decor with skins; read by the client.
class BattlePassDecorData : public PlayerNonPersistentEntityData {
public:
    struct BattlePasseSkinData {
        std::shared_ptr<Icon> icon;
        std::string viewName;
        BOOST_DESCRIBE_CLASS(BattlePasseSkinData, (), (icon, viewName), (), ())
    };

    korv::localization::Lkey<> description;
    std::vector<BattlePasseSkinData> skins;

    BOOST_DESCRIBE_CLASS(BattlePassDecorData, (PlayerNonPersistentEntityData), (description, skins), (), ())
};

// Decor with upgrade states, state 0 first.
class UpgradeDecorData : public PlayerNonPersistentEntityData {
public:
    struct StateData {
        std::shared_ptr<Icon> icon;
        BOOST_DESCRIBE_CLASS(StateData, (), (icon), (), ())
    };

    std::vector<StateData> states;

    // The player map's stored state of this decor kind; 0 without one.
    std::int32_t CurrentState() const;
    bool CanUpgrade() const { return CurrentState() < LastState(); }
    std::int32_t LastState() const { return static_cast<std::int32_t>(states.size()) - 1; }
    // The icon of the current state; null when the state has no entry.
    std::shared_ptr<Icon> GetIcon() const;
    // Stores state 0 for the kind when the player map has no state for it.
    void OnSpawn(std::int32_t sceneId) override;
    // Upgrade decor is rewarded by its event: fails with "Rewards can only be collected in event".
    void CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t sceneId) const override;

    BOOST_DESCRIBE_CLASS(UpgradeDecorData, (PlayerNonPersistentEntityData), (states), (), ())
};

// A pile of gifts placed by an expedition node, giving that node's rewards.
class PileOfGiftsData : public PlayerNonPersistentEntityData {
public:
    std::shared_ptr<ENodePileOfGifts> rewardSource;

    BOOST_DESCRIBE_CLASS(PileOfGiftsData, (PlayerNonPersistentEntityData), (rewardSource), (), ())
};

// A tileable (a path or fence segment), stored as an inventory resource.
class TileableData : public EntityData, public CaptionedSpecialReward<TileableData> {
public:
    ItemStack price;
    AssetReference<ObjectTemplate> mainView;
    std::int32_t minLevel = 0;

    // The level requirement of minLevel.
    virtual Requirement requirement() const { return Requirement::Level(minLevel); }
    std::int32_t requireLevel() const noexcept { return minLevel; }
    // Adds to the inventory without events; `after` is the new count; true.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Takes from the inventory (not-enough-resources when fewer are held); `after` is the rest.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The inventory's count.
    std::int32_t resourceCount() const override;
    SpecialRewardType type() const override { return SpecialRewardType::MapObjectStorage; }

    BOOST_DESCRIBE_CLASS(TileableData, (EntityData), (price, mainView, minLevel), (), ())
};

// The map fox's reward settings (one loaded).
class PlayerMapFoxData : public GameItemSingleton<PlayerMapFoxData> {
public:
    std::int32_t charges = 1;
    ItemStack defaultRewards;
    korv::Duration defaultCooldown = korv::Duration::Hours(8);
    std::int32_t bonusChargeAmount = 0;
    ItemStack bonusChargeCost;
    ItemStack chargedRewards;
    korv::Duration chargedCooldown = korv::Duration::Minutes(8);

    // Without bonus charges: (charges, defaultCooldown, defaultRewards); otherwise
    // (min(fox.charges, charges), chargedCooldown, chargedRewards).
    void GetCurrentInfo(const PlayerMapFox& fox, std::int32_t& foxCharges, korv::Duration& cooldown, ItemStack& rewards) const;

    BOOST_DESCRIBE_CLASS(PlayerMapFoxData, (GameItemSingleton<PlayerMapFoxData>),
                         (charges, defaultRewards, defaultCooldown, bonusChargeAmount, bonusChargeCost, chargedRewards,
                          chargedCooldown),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassDecorData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BattlePassDecorData::BattlePasseSkinData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BoostedDecorData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PileOfGiftsData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerDecorData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerEntityData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerEntityShopConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerEntityShopInstanceData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerMapFoxData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayerNonPersistentEntityData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TileableData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpgradeDecorData::StateData)
