#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {


// The trader: visits the home with a few orders whose filling earns reward slots (one loaded).
class TraderData : public GameItemSingleton<TraderData> {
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
        BOOST_DESCRIBE_CLASS(RewardSlotReward, (), (reward, always, weight, countByLevel), (), ())
    };

    // One reward slot of a visit.
    struct RewardSlot {
        std::int32_t slot = 0;
        // Stacks the slot gives.
        std::int32_t rewardCount = 0;
        std::vector<RewardSlotReward> rewards;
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

    BOOST_DESCRIBE_CLASS(TraderData, (GameItemSingleton<TraderData>),
                         (difficulties, levels, rewards, firstOrders, firstOrdersDifficultiesRemaining, orderCount,
                          totalOrderCount, duration, cooldown, fallbackItem, specialRewardItem, advantage),
                         (), ())
};

}  // namespace tamrows::configs
