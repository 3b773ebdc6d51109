#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/country.h"
#include "shared/economy/binary_search.h"

namespace tamrows::configs {

class EndlessLuckProgress;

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

    // Limit when the player's login country is excluded, else the base event requirement.
    Requirement GetBaseRequirement() const override;
    // The price of the next paid skip: continuePrices at continueCount, clamped; None without prices.
    ItemStack GetContinuePrice(const EndlessLuckProgress& storage) const;
    // Sets the cooldown to end now, so the first update begins round 1.
    void DoStart(GameEventProgress& progress) const override;
    // Begins the next round once a set cooldown has passed ("InfiniteLuckStart", type "free").
    void UpdateEvent(GameEventProgress& progress) const override;
    // "opencard" (card position p), "skipBlackMark", "takeReward", "speedup" and "fail"; any other
    // action does nothing. "opencard" fails while a cooldown is set or the round's last move is
    // reached, "takeReward" while a cooldown is set.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    // A pile left at the end is awarded and listed in the response's uncollectedAwards.
    void EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;

    BOOST_DESCRIBE_CLASS(EndlessLuckGameEventData, (GameEventData),
                         (excludeCountriesEnum, movesPerRound, finalPrize, blackMarkChance, safeMoves, continuePrices,
                          cooldown, speedupCooldownPrice, rewardPool),
                         (), ())

private:
    void OpenCard(EndlessLuckProgress& storage, std::int32_t position) const;
    void SkipBlackMark(EndlessLuckProgress& storage) const;
    void TakeReward(EndlessLuckProgress& storage) const;
    void SpeedupCooldown(EndlessLuckProgress& storage) const;
    void GiveUp(EndlessLuckProgress& storage) const;
    // Empties the pile, resets the move and the paid skips, counts a new round and reports it.
    void BeginRound(EndlessLuckProgress& storage, const char* type) const;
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

// Stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::EndlessLuckProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EndlessLuckGameEventData)
