#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/configs/catalog/config_field_values.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows {
class GameObject;
}

namespace tamrows::configs {

// Declared with the expedition nodes (whose headers include this one); complete where the class is
// registered.
class ENodePileOfGifts;

// The price and player level of the n-th instance of a building.
struct PlayerEntityShopInstanceData {
    std::int32_t level = 0;
    std::vector<ItemStack> cost;
    BOOST_DESCRIBE_CLASS(PlayerEntityShopInstanceData, (), (level, cost), (), ())
};

// Where the building shop places instances of a building, and at what price.
struct PlayerEntityShopConfig {
    // The home-scene object ids reserved for the instances, in placement order.
    std::vector<SceneIdRef> objects;
    // The n-th entry prices the n-th instance.
    std::vector<PlayerEntityShopInstanceData> instances;
    BOOST_DESCRIBE_CLASS(PlayerEntityShopConfig, (), (objects, instances), (), ())
};

// The config of every object the player places on the home grid.
class PlayerEntityData : public EntityData {
public:
    // Called by the player map when the object is placed; the base does nothing.
    virtual void OnSpawn(std::int32_t /*sceneId*/) {}
    // The building shop placement of this entity as loaded (no new-player override).
    const std::shared_ptr<PlayerEntityShopConfig>& baseShopConfig() const noexcept { return shopConfig; }

    BOOST_DESCRIBE_CLASS(PlayerEntityData, (EntityData), (), (), (shopConfig))

private:
    std::shared_ptr<PlayerEntityShopConfig> shopConfig;
};

// Placeable decor that can be awarded, stored and sold.
class PlayerNonPersistentEntityData : public PlayerEntityData {
public:
    AssetReference<GameObject> view;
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

    BOOST_DESCRIBE_CLASS(PlayerDecorData, (PlayerNonPersistentEntityData),
                         (charges, chargeQueue, initialCharges, chargeCooldown, chargeRewards, rechargePrice, inactiveIcon,
                          tapText),
                         (), ())
};

// Decor that keeps giving a smaller reward while it has no charges.
class BoostedDecorData : public PlayerDecorData {
public:
    korv::Duration unchargedCooldown;
    std::vector<ItemStack> unchargedRewards;
    std::shared_ptr<Icon> shopIconMarker;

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

    BOOST_DESCRIBE_CLASS(UpgradeDecorData, (PlayerNonPersistentEntityData), (states), (), ())
};

// A pile of gifts placed by an expedition node, giving that node's rewards.
class PileOfGiftsData : public PlayerNonPersistentEntityData {
public:
    std::shared_ptr<ENodePileOfGifts> rewardSource;

    BOOST_DESCRIBE_CLASS(PileOfGiftsData, (PlayerNonPersistentEntityData), (rewardSource), (), ())
};

// A tileable (a path or fence segment), stored as an inventory resource.
class TileableData : public EntityData {
public:
    ItemStack price;
    AssetReference<GameObject> mainView;
    std::int32_t minLevel = 0;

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

    BOOST_DESCRIBE_CLASS(PlayerMapFoxData, (GameItemSingleton<PlayerMapFoxData>),
                         (charges, defaultRewards, defaultCooldown, bonusChargeAmount, bonusChargeCost, chargedRewards,
                          chargedCooldown),
                         (), ())
};

}  // namespace tamrows::configs
