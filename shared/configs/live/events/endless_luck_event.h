#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/country.h"
#include "shared/profile/economy/binary_search.h"

namespace tamrows::configs {

// A card game run as an event: each move opens a card that wins a reward into a pending pile
// unless a black mark comes up.
class EndlessLuckGameEventData : public GameEventData {
public:
    static constexpr const char* OpenCardAction = "opencard";
    static constexpr const char* SkipBlackMarkAction = "skipBlackMark";
    static constexpr const char* TakeRewardAction = "takeReward";
    static constexpr const char* SpeedupCooldownAction = "speedup";
    static constexpr const char* FailAction = "fail";

    // Login countries in which the event is unavailable.
    std::optional<std::vector<Country>> excludeCountriesEnum;
    // The moves of a full round; reaching it qualifies for finalPrize.
    std::int32_t movesPerRound = 30;
    std::optional<std::vector<ItemStack>> finalPrize;
    // The chance in percent of a black mark, keyed by the move number.
    std::optional<std::vector<Dependency<std::int32_t>>> blackMarkChance;
    // Move numbers at which no black mark can come up.
    std::optional<std::vector<std::int32_t>> safeMoves;
    // The price of a paid skip by the number of paid skips so far (clamped to the last entry).
    std::optional<std::vector<ItemStack>> continuePrices;
    // The wait after a black mark and after taking the pile.
    korv::Duration cooldown = korv::Duration::Hours(6);
    // The price of ending the cooldown at once.
    ItemStack speedupCooldownPrice;
    // Weighted reward pools keyed by the move number.
    std::optional<std::vector<Dependency<std::vector<WeightedItem<ItemStack>>>>> rewardPool;

    BOOST_DESCRIBE_CLASS(EndlessLuckGameEventData, (GameEventData),
                         (excludeCountriesEnum, movesPerRound, finalPrize, blackMarkChance, safeMoves, continuePrices,
                          cooldown, speedupCooldownPrice, rewardPool),
                         (), ())
};

// The event-level storage of an endless-luck run.
class EndlessLuckProgress : public GameEventStorage {
public:
    // Cards won in the current round.
    std::int32_t move = 0;
    // Rounds begun in this run.
    std::int32_t round = 0;
    // A black mark was just skipped: the next card opens without a black-mark draw.
    bool blackMarkSkipped = false;
    std::int32_t openCardIndex = 0;
    // The pending pile of the current round.
    std::vector<ItemStack> rewards;
    // Paid skips in the current round.
    std::int32_t continueCount = 0;
    // The end of the running cooldown; null: none.
    korv::Timestamp cooldownFinish;
    // The free skip of this run has been used.
    bool firstSkipTaken = false;

    BOOST_DESCRIBE_CLASS(EndlessLuckProgress, (GameEventStorage),
                         (move, round, blackMarkSkipped, openCardIndex, rewards, continueCount, cooldownFinish,
                          firstSkipTaken),
                         (), ())
};

}  // namespace tamrows::configs
