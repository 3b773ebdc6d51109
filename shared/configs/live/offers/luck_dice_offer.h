#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/economy/inventory.h"
#include "shared/profile/special_reward.h"
#include "shared/localization/plain_lkey.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A free board game: dice earned by spending a resource move a token around a ring of cells;
// reward cells and throw-count milestones pay.
// The dice are the offer's own Special stack, kept in the record's progress; all draws come from the
// request's generator.
class LuckDiceOffer : public CalendarOffer, public ISpecialReward, public IOfferEventObserver<Inventory::ItemStackSpending> {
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

    // The segment at the record's group, clamped; null without segments.
    const Segment* GetSegment(const OfferInfo& state) const;
    // The chance that the next throw is rewarded: with b the schedule entry in force at the throws
    // made, (next entry's value - rewarded throws) / (next entry's key - throws) while a next
    // entry exists, else rewardProbabilityAfterRange.
    static float RewardProbability(const Segment& segment, const LuckDiceProgress& progress);
    // The move of a throw from `position`: among the results 2 to 12 (weights 1 to 6 to 1) those
    // landing on a cell whose reward bit equals `rewarded`, fed in increasing order to a weighted
    // one-pass selector on the request generator; 0 when none qualifies.
    static std::int32_t SelectMove(const Segment& segment, std::int32_t position, bool rewarded);

    // Converts each die left into finalConversion (source LuckDiceOffer, this offer) and sets the
    // dice to 0; then the base time-out.
    void OnTimeout(OfferInfo& state) const override;
    // A throw: one die spent ("Not enough dice" without one); the reward decision (one request
    // draw against RewardProbability), the move (SelectMove), the reward cell at or before the
    // token's cell for a rewarded throw, the milestone of exactly this throw count; every award in
    // the throw's transaction (source LuckDiceOffer, this offer); then the base interaction.
    void OnInteract(OfferInfo& state, const InteractWithOffer& request) const override;
    // A new progress with initialDice dice, the player's payment group, on sale with nothing to buy.
    void OnActivate(OfferInfo& state) const override;
    bool isNonMonetizationOffer() const override { return true; }
    // Adds dice while the current profile's record is Active (false and nothing otherwise).
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Removes dice while the record is Active; "Not enough dice" when fewer are held.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The dice held while Active with a progress, else 0.
    std::int32_t resourceCount() const override;
    std::shared_ptr<Icon> resourceIcon() const override { return diceIcon; }
    korv::localization::Lkey<> resourceName() const override { return diceName; }
    korv::localization::Lkey<> resourceDescription() const override { return {}; }
    SpecialRewardType type() const override { return SpecialRewardType::OfferCurrency; }
    // Spending of dicePrice's kind adds spent / dicePrice.amount to f; whole dice are paid out at
    // once in a new transaction (source LuckDiceOffer, this offer), the fraction waits in f.
    void Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const override;

    BOOST_DESCRIBE_CLASS(LuckDiceOffer, (CalendarOffer),
                         (diceIcon, diceName, dicePrice, finalConversion, segments, initialDice), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::LuckDiceOffer::LuckDiceProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LuckDiceOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LuckDiceOffer::Segment)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LuckDiceOffer::Slot)
