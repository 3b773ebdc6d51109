#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/requirement.h"
#include "shared/profile/value_range.h"

namespace tamrows {
class TraderOrder;
class TraderReward;
}  // namespace tamrows

namespace tamrows::configs {

// The trader: visits the home with a few orders whose filling earns reward slots (one loaded).
class TraderData : public GameItemSingleton<TraderData>, public ISpeedupable {
public:
    // One order difficulty level.
    struct Difficulty {
        // The item difficulties of this level, both ends included.
        IntRange itemDifficulty;
        // The amount range by the chosen item's difficulty (clamped into the array).
        std::vector<FloatRange> itemCountByDifficulty;
        BOOST_DESCRIBE_CLASS(Difficulty, (), (itemDifficulty, itemCountByDifficulty), (), ())
    };

    // The settings from a player level up.
    struct LevelConfig {
        float requiredItemMultiplier = 1.0f;
        // How many orders of each difficulty index a visit holds.
        std::vector<std::int32_t> orderDifficultyCount;
        BOOST_DESCRIBE_CLASS(LevelConfig, (), (requiredItemMultiplier, orderDifficultyCount), (), ())
    };

    // One possible reward of a slot.
    struct RewardSlotReward {
        ItemStack reward;
        // Given in every visit.
        bool always = false;
        std::int32_t weight = 1;
        // The amount of reward, keyed by player level.
        std::vector<Dependency<std::int32_t>> countByLevel;

        // `reward` with the amount of countByLevel's entry for the player's level (0 below the
        // first entry).
        ItemStack Generate() const;

        BOOST_DESCRIBE_CLASS(RewardSlotReward, (), (reward, always, weight, countByLevel), (), ())
    };

    // One reward slot of a visit.
    struct RewardSlot {
        std::int32_t slot = 0;
        // Stacks the slot gives.
        std::int32_t rewardCount = 0;
        std::vector<RewardSlotReward> rewards;

        // min(rewardCount, rewards) stacks: every `always` reward in order, then the others drawn
        // by weight without repetition (request random); entries left when they run out are
        // Nothing. Fails with the shared-logic error when the always rewards do not fit.
        std::vector<ItemStack> Generate() const;

        BOOST_DESCRIBE_CLASS(RewardSlot, (), (slot, rewardCount, rewards), (), ())
    };

    std::vector<Difficulty> difficulties;
    // Keyed by player level.
    std::vector<Dependency<LevelConfig>> levels;
    std::vector<RewardSlot> rewards;
    // The orders of the player's first visit, one per stack.
    std::vector<ItemStack> firstOrders;
    std::vector<std::int32_t> firstOrdersDifficultiesRemaining;
    std::int32_t orderCount = 4;
    std::int32_t totalOrderCount = 12;
    korv::Duration duration;
    korv::Duration cooldown;
    // The item of an order when no item qualifies.
    std::shared_ptr<ItemData> fallbackItem;
    std::shared_ptr<ItemData> specialRewardItem;
    std::shared_ptr<OrderMultiplierAdvantage> advantage;

    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The item's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }
    // The requirement of the new-player step Trader.
    virtual Requirement requirement() const;
    // advantage's multiplier while the advantage is available, else 1.
    float GetAdvantageMultiplier() const;

    // A new order (request random): the difficulty index drawn from and removed out of
    // `remainingDifficulties` (index 0 without a draw when it is empty); one item, by reservoir
    // sampling, of the items cache's trader items of the player's level within that difficulty's
    // itemDifficulty that orders may ask for (useSafeLevel true) and that no order of `existing`
    // names, else fallbackItem; the count drawn from itemCountByDifficulty for the item's
    // difficulty times the level's requiredItemMultiplier, at least 1. Sends the order's
    // "OrderTraderGenerate" event. Fails with the shared-logic error without a level entry in
    // force or without difficulties.
    std::shared_ptr<TraderOrder> GenerateOrder(const std::vector<std::shared_ptr<TraderOrder>>& existing,
                                               std::vector<std::int32_t>& remainingDifficulties) const;
    // One reward per entry of `rewards`, in order: its slot and its slot's Generate().
    std::vector<std::shared_ptr<TraderReward>> GenerateRewards() const;

    BOOST_DESCRIBE_CLASS(TraderData, (GameItemSingleton<TraderData>),
                         (difficulties, levels, rewards, firstOrders, firstOrdersDifficultiesRemaining, orderCount,
                          totalOrderCount, duration, cooldown, fallbackItem, specialRewardItem, advantage),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::TraderData::LevelConfig>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::TraderData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TraderData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TraderData::Difficulty)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TraderData::LevelConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TraderData::RewardSlot)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TraderData::RewardSlotReward)
