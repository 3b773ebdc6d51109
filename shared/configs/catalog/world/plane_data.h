#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {


// The plane: a timed delivery with required items and cargo slots that pay their own rewards
// (one loaded).
class PlaneData : public GameItem {
public:
    // The rewards of one cargo slot.
    struct SlotReward {
        std::vector<ItemStack> rewards;
        // The slot also gives one plane reward item.
        bool generatePlaneReward = false;
        BOOST_DESCRIBE_CLASS(SlotReward, (), (rewards, generatePlaneReward), (), ())
    };

    // Player level that unlocks the plane.
    std::int32_t minLevel = 15;
    korv::Duration activeDuration = korv::Duration::Hours(15);
    korv::Duration timeout = korv::Duration::Hours(5);
    // The special plane reward items, one per marked slot, least-given first.
    std::vector<std::shared_ptr<ItemData>> planeItems;
    std::int32_t slotsCount = 3;
    std::int32_t requiredItemsCount = 3;
    // The difficulty range of the n-th required item (clamped into the array).
    std::vector<IntRange> requiredItemsComplexity;
    // The amount range of a required item, keyed by item difficulty.
    std::vector<Dependency<IntRange>> requiredItemsAmount;
    // Multiplies required amounts, keyed by player level.
    std::vector<Dependency<float>> requiredItemsMultiplier;
    // The rewards of the n-th slot (clamped into the array).
    std::vector<SlotReward> slotRewards;
    std::vector<Dependency<float>> rewardMultiplierByLevel;
    // Keyed by the total difficulty of the required items.
    std::vector<Dependency<float>> rewardMultiplierByComplexity;
    std::shared_ptr<OrderMultiplierAdvantage> advantage;

    // The plane of the loaded configuration (the last loaded one); null before loading.
    static std::shared_ptr<PlaneData> Instance();

    BOOST_DESCRIBE_CLASS(PlaneData, (GameItem),
                         (minLevel, activeDuration, timeout, planeItems, slotsCount, requiredItemsCount,
                          requiredItemsComplexity, requiredItemsAmount, requiredItemsMultiplier, slotRewards,
                          rewardMultiplierByLevel, rewardMultiplierByComplexity, advantage),
                         (), ())
};

}  // namespace tamrows::configs
