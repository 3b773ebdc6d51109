#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A free board game: dice earned by spending a resource move a token around a ring of cells;
// reward cells and throw-count milestones pay.
class LuckDiceOffer : public CalendarOffer {
public:
    // The cells on the board, numbered 0 to 17.
    static constexpr std::int32_t FIELD_SIZE = 18;

    // A reward cell.
    class Slot {
    public:
        // The cell, also the search key.
        std::int32_t slot = 0;
        ItemStack reward;
        std::shared_ptr<Icon> icon;

        BOOST_DESCRIBE_CLASS(Slot, (), (slot, reward, icon), (), ())
    };

    // The board of a payment group.
    class Segment {
    public:
        // The reward cells, ascending by slot.
        std::vector<Slot> fieldRewards;
        // Milestone rewards keyed by the number of throws.
        std::vector<GameEventScoreAward> mainRewards;
        // key = a throw count, value = the rewarded throws wanted by then; ascending keys.
        std::vector<Dependency<std::int32_t>> rewardsByRoll;
        // The reward chance once the schedule is exhausted.
        float rewardProbabilityAfterRange = 0.2f;
        // Bit c set when cell c has a reward (run time, built by the offer's initialisation).
        std::int32_t bitmaskCellsWithRewards = 0;

        // Bit (cell mod 32) of the reward-cell mask.
        bool SlotHasReward(std::int32_t cell) const noexcept;

        BOOST_DESCRIBE_CLASS(Segment, (), (fieldRewards, mainRewards, rewardsByRoll, rewardProbabilityAfterRange), (), ())
    };

    // The player's board, kept in the offer record.
    class LuckDiceProgress {
    public:
        // Dice held.
        std::int32_t dice = 0;
        // Total cells moved since activation; the token's cell is position mod 18.
        std::int32_t position = 0;
        // Throws made.
        std::int32_t rolls = 0;
        // Rewarded throws made.
        std::int32_t rewards = 0;

        BOOST_DESCRIBE_CLASS(LuckDiceProgress, (), (dice, position, rolls, rewards), (), ())
    };

    std::shared_ptr<Icon> diceIcon;
    korv::localization::Lkey<> diceName;
    // Spending of this kind and amount earns one die.
    ItemStack dicePrice = ItemStack::Energy(EnergyType::Normal, 50);
    // What each die left at the end turns into.
    ItemStack finalConversion;
    // Board configurations by payment group.
    std::vector<Segment> segments;
    // Dice given at activation.
    std::int32_t initialDice = 1;

    // Builds every segment's reward-cell mask, then the base initialisation.
    void Init() override;

    BOOST_DESCRIBE_CLASS(LuckDiceOffer, (CalendarOffer),
                         (diceIcon, diceName, dicePrice, finalConversion, segments, initialDice), (), ())
};

}  // namespace tamrows::configs
