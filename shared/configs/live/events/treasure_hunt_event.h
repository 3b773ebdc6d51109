#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/profile_day.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/bit_array.h"

namespace tamrows::configs {

class ClothingData;
class GameEventCustomScoringSystem;
class TreasureHuntProgress;

// A digging event: each dug tile of a field pays the next reward of the field's shuffled order.
class TreasureHuntGameEventData : public GameEventData {
public:
    static constexpr const char* DigAction = "Dig";
    static constexpr const char* TakeDaily = "TakeDaily";
    static constexpr const char* NextFieldAction = "NextField";

    // One reward of a pool and how many times it is in it.
    class RewardPoolItem {
    public:
        std::int32_t count = 0;
        std::vector<ItemStack> rewards;

        BOOST_DESCRIBE_CLASS(RewardPoolItem, (), (count, rewards), (), ())
    };
    // A pool of rewards laid out in shuffled order.
    class RewardPool {
    public:
        std::vector<RewardPoolItem> poolItems;

        // Each pool item's rewards repeated count times, pool items in order.
        std::vector<std::vector<ItemStack>> GetAllItems() const;
        // The sum of the items' counts.
        std::int32_t RewardCount() const;

        BOOST_DESCRIBE_CLASS(RewardPool, (), (poolItems), (), ())
    };
    // One rectangular field and its reward pools.
    class FieldInfo {
    public:
        std::int32_t fieldWidth = 0;
        std::int32_t fieldHeight = 0;
        std::vector<RewardPool> rewardPools;

        // fieldWidth x fieldHeight.
        std::int32_t Size() const noexcept { return fieldWidth * fieldHeight; }

        BOOST_DESCRIBE_CLASS(FieldInfo, (), (fieldWidth, fieldHeight, rewardPools), (), ())
    };

    // The price of one dig.
    ItemStack digCost;
    // The pack that can be taken once per day.
    ItemStack freeDailyPack;
    // Given when the run starts.
    std::optional<std::vector<ItemStack>> starterPack;
    // The ad placement settings of the treasure pack.
    std::shared_ptr<AdvertisementData> treasurePackAdsData;
    // The fields, dug in order (the last one repeats).
    std::optional<std::vector<FieldInfo>> fields;
    // The clothes of the event screen's avatar figure.
    std::vector<std::shared_ptr<ClothingData>> defaultClothes;
    // The event screen's scene.
    AssetReferenceScene skin;

    // fields at fieldIndex, clamped; null without fields.
    const FieldInfo* Field(const TreasureHuntProgress& storage) const;
    // A fresh field map, the starter pack awarded, the reward order shuffled; then the base start.
    void DoStart(GameEventProgress& progress) const override;
    // "Dig" (tile index p), "TakeDaily" and "NextField"; any other action does nothing.
    // "NextField" does nothing until the field is completed, and a dig outside the field does
    // nothing, like one on a dug tile.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    // The tiles dug in the run for a Default custom scoring system, else the base.
    std::int32_t GetCustomScore(const GameEventCustomScoringSystem& system) const override;
    // False outside the field, else the tile's bit.
    bool IsTileDigged(const TreasureHuntProgress& storage, std::int32_t position) const;
    // Every tile dug (true for a field of size 0).
    bool IsFieldCompleted(const TreasureHuntProgress& storage) const;
    // No tile dug (true for a field of size 0).
    bool IsNewField(const TreasureHuntProgress& storage) const;
    // Dug tiles of the current field; 0 without storage.
    std::int32_t GetClearedCount() const;
    // Whether the daily pack can be taken today (the player's time zone).
    static bool CanTakeDailyPack(const TreasureHuntProgress& storage);
    // The shuffled reward order of the current field: per pool, in order, 0..n-1 shuffled in place
    // on the request's generator, appended.
    void ShuffleIndexes(TreasureHuntProgress& storage) const;

    BOOST_DESCRIBE_CLASS(TreasureHuntGameEventData, (GameEventData), (digCost, freeDailyPack, starterPack, treasurePackAdsData, fields, defaultClothes, skin), (), ())

private:
    void Dig(TreasureHuntProgress& storage, std::int32_t tile) const;
    void TakeDailyPack(TreasureHuntProgress& storage) const;
    void MoveToNextField(TreasureHuntProgress& storage) const;
};

// The event-level storage of a treasure-hunt run.
class TreasureHuntProgress : public GameEventStorage {
public:
    // One bit per tile of the current field, row by row: set when dug.
    BitArray fieldProgress;
    // Rewards of the current field already paid.
    std::int32_t takenRewardIndex = 0;
    // The day of the last free daily pack.
    korv::ProfileDay day;
    // The shuffled reward order of the current field.
    std::vector<std::int32_t> rewardOrderIndexes;
    std::int32_t fieldIndex = 0;
    // Tiles dug in the whole run.
    std::int32_t cellsDiggedCount = 0;

    BOOST_DESCRIBE_CLASS(TreasureHuntProgress, (GameEventStorage),
                         (fieldProgress, takenRewardIndex, day, rewardOrderIndexes, fieldIndex, cellsDiggedCount), (), ())
};

}  // namespace tamrows::configs

// Stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::TreasureHuntProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TreasureHuntGameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TreasureHuntGameEventData::FieldInfo)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TreasureHuntGameEventData::RewardPool)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TreasureHuntGameEventData::RewardPoolItem)
