#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/requirement.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {


// The plane: a timed delivery with required items and cargo slots that pay their own rewards
// (one loaded).
class PlaneData : public GameItem, public ISpeedupable {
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

    // The level requirement of minLevel.
    virtual Requirement requirement() const;
    std::int32_t requireLevel() const noexcept { return minLevel; }
    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The item's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }
    // advantage's multiplier while the advantage is available, else 1.
    float GetAdvantageMultiplier() const;

    // The items the plane asks for: for each of requiredItemsCount indices, one item of the items
    // cache's plane items of the player's level that orders may ask for (useSafeLevel false),
    // whose difficulty is in the index's requiredItemsComplexity range (the last range past the
    // array) and that is not asked for yet, by reservoir sampling; an index without candidates
    // adds nothing. Its amount is drawn from requiredItemsAmount for its difficulty, multiplied by
    // requiredItemsMultiplier for the level and truncated, and never below 1. Request random.
    std::vector<ItemStack> GetRequiredItems() const;
    // One array per slot: the slot's rewards (the last entry of slotRewards past the array) times
    // the level multiplier, then times the multiplier for `totalDifficulty`; a slot marked
    // generatePlaneReward also gets one of the plane item with the least count in
    // `planeRewardsEntry` (ties in the record's order), each item once. No draws.
    std::vector<std::vector<ItemStack>> GetSlotRewards(const ItemCollection<ItemData, std::int32_t>& planeRewardsEntry,
                                                       std::int32_t totalDifficulty) const;

    BOOST_DESCRIBE_CLASS(PlaneData, (GameItem),
                         (minLevel, activeDuration, timeout, planeItems, slotsCount, requiredItemsCount,
                          requiredItemsComplexity, requiredItemsAmount, requiredItemsMultiplier, slotRewards,
                          rewardMultiplierByLevel, rewardMultiplierByComplexity, advantage),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaneData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaneData::SlotReward)
