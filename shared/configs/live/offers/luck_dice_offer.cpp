/*
 * Runs a dice board game inside an offer: spending the priced resource earns dice, and each
 * interaction spends one die to move a token around a ring of cells. Whether a throw is rewarded
 * is drawn first, and a move is then picked to land on a fitting cell. Dice, position, throws and
 * rewards live in the progress object in the record's data, while the record's f holds the
 * unfinished fraction of a die. Init must run before any throw, since the move choice reads the
 * cell masks it builds.
 */
#include "shared/configs/live/offers/luck_dice_offer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/offers/detail/offer_points_reward.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/random_selector.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

namespace {

// The bit of a cell in a 32-bit mask (cell mod 32; negative cells wrap the same way).
std::uint32_t CellBit(std::int32_t cell) noexcept { return 1u << (static_cast<std::uint32_t>(cell) % 32u); }

}  // namespace

bool LuckDiceOffer::Segment::SlotHasReward(std::int32_t cell) const noexcept {
    return (static_cast<std::uint32_t>(bitmaskCellsWithRewards) & CellBit(cell)) != 0;
}

void LuckDiceOffer::Init() {
    for (Segment& segment : segments) {
        std::uint32_t mask = 0;
        // Slots 0 and 5 give 1 | 32 = 33. The mask is rebuilt from zero, so duplicates and
        // repeated calls do no harm.
        for (const Slot& field : segment.fieldRewards) mask |= CellBit(field.slot);
        segment.bitmaskCellsWithRewards = static_cast<std::int32_t>(mask);
    }
    CalendarOffer::Init();
}

namespace {

using Progress = LuckDiceOffer::LuckDiceProgress;

// The token's cell for a position (positions only grow, but a wrapped one still maps to a cell).
std::int32_t CellOf(std::int64_t position) {
    // The remainder takes the sign of the dividend, so adding FIELD_SIZE and reducing again brings
    // a negative position into range: -1 becomes FIELD_SIZE - 1.
    return static_cast<std::int32_t>(((position % LuckDiceOffer::FIELD_SIZE) + LuckDiceOffer::FIELD_SIZE) %
                                     LuckDiceOffer::FIELD_SIZE);
}

}  // namespace

const LuckDiceOffer::Segment* LuckDiceOffer::GetSegment(const OfferInfo& state) const {
    return detail::ClampedAt(segments, state.group);
}

// Spreads the rewards still owed by the next schedule entry evenly over the throws left before it.
// With next key 10 and value 4, after 6 throws and 2 rewards, the chance is 2 / 4 = 0.5. Values
// are running totals, since progress.rewards counts the whole offer.
float LuckDiceOffer::RewardProbability(const Segment& segment, const LuckDiceProgress& progress) {
    const auto& schedule = segment.rewardsByRoll;
    // An index of -1 means no entry has been reached yet, which makes the first entry the next
    // target.
    const std::int32_t inForce =
        schedule.empty() ? -1 : BinarySearch::FindIndex(std::span<const Dependency<std::int32_t>>(schedule), progress.rolls);
    if (inForce + 1 >= static_cast<std::int32_t>(schedule.size())) return segment.rewardProbabilityAfterRange;
    const Dependency<std::int32_t>& next = schedule[static_cast<std::size_t>(inForce + 1)];
    const std::int64_t throwsLeft = static_cast<std::int64_t>(next.key) - progress.rolls;
    // Keys out of order would leave no throws to spread the rewards over.
    if (throwsLeft <= 0) return segment.rewardProbabilityAfterRange;
    // The chance corrects itself: it reaches 0 once the target is met and 1 when every remaining
    // throw must pay.
    return static_cast<float>(static_cast<std::int64_t>(next.value) - progress.rewards) / static_cast<float>(throwsLeft);
}

// Draws a move of 2 to 12 with the odds of two six-sided dice, keeping only moves whose landing
// cell matches the rewarded decision.
std::int32_t LuckDiceOffer::SelectMove(const Segment& segment, std::int32_t position, bool rewarded) {
    RandomSelector<std::int32_t> selector;
    for (std::int32_t k = 0; k <= 10; ++k) {
        const std::int32_t move = k + 2;
        if (segment.SlotHasReward(CellOf(static_cast<std::int64_t>(position) + move)) != rewarded) continue;
        // The weight is the number of ways to throw the sum: move 2 gets 1, move 7 gets 6 and move
        // 12 gets 1. Leaving moves out keeps the proportions of the others.
        selector.Add(move, std::min(k, 10 - k) + 1);
    }
    return selector.selected();
}

bool LuckDiceOffer::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    OfferInfo* record = TryGetActiveOfferState();
    // Dice have nowhere to go without an active record; the false result reports that, and after
    // stays untouched.
    if (record == nullptr) return false;
    Progress& progress = *GetOrCreateOfferState<Progress>(record);
    progress.dice = korv::WrapAdd(progress.dice, amount);
    after = progress.dice;
    return true;
}

void LuckDiceOffer::Spend(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    OfferInfo* record = TryGetActiveOfferState();
    if (record == nullptr) return;
    Progress& progress = *GetOrCreateOfferState<Progress>(record);
    // Widened to 64 bits so the difference can't overflow before it is compared.
    if (static_cast<std::int64_t>(progress.dice) - amount < 0) ExceptionExtensions::Fail(this, "Not enough dice");
    progress.dice -= amount;
    after = progress.dice;
}

std::int32_t LuckDiceOffer::resourceCount() const {
    const Progress* progress = TryGetOfferState<Progress>(TryGetActiveOfferState());
    // Reads without creating progress, so asking for the count does not change the record.
    return progress ? progress->dice : 0;
}

void LuckDiceOffer::Event(const Inventory::ItemStackSpending& spending, OfferInfo& state, bool& changed) const {
    // A price below 1 would divide by zero or turn spending into negative progress.
    if (!(spending.stack == dicePrice) || dicePrice.amount < 1) return;
    state.f += static_cast<float>(spending.stack.amount) / static_cast<float>(dicePrice.amount);
    // Set before the whole-die test, because a fraction alone also changes the record.
    changed = true;
    const float whole = std::floor(state.f);
    // Written as a negation so that a NaN returns here too.
    if (!(whole >= 1.0f)) return;
    // Keeps the remainder for later spending: at a price of 100, spending 250 gives two dice and
    // leaves 0.5.
    state.f -= whole;
    const std::int32_t dice = korv::TruncToInt32(whole);
    TransactionInfo(&TransactionSource::LuckDiceOffer, itemId, korv::FileId::None).Award(ItemStack::Special(this, dice));
}

void LuckDiceOffer::OnInteract(OfferInfo& state, const InteractWithOffer& request) const {
    const TransactionInfo transaction(&TransactionSource::LuckDiceOffer, itemId, korv::FileId::None);
    // The die is paid for before the throw is drawn.
    transaction.Spend(ItemStack::Special(this, 1));
    const Segment* segment = GetSegment(state);
    Progress& progress = *GetOrCreateOfferState<Progress>(&state);
    // Static, so the reference stays valid. An empty board has no reward cells and no milestones,
    // which lets the throw run without null checks.
    static const Segment emptySegment;
    const Segment& board = segment ? *segment : emptySegment;

    const float chance = RewardProbability(board, progress);
    const bool rewarded = SharedUtils::NextFloat(RNG::AsyncRandom()) < chance;
    // The stored position is not reduced to a cell; CellOf does that wherever a cell is needed.
    progress.position = korv::WrapAdd(progress.position, SelectMove(board, progress.position, rewarded));
    if (rewarded) {
        const std::int32_t cell = CellOf(progress.position);
        const Slot* paid = nullptr;
        for (const Slot& field : board.fieldRewards) {
            // Keeps the last listed slot at or below the cell, so slots must be in ascending
            // order: with 2, 5 and 9, cell 5 pays slot 5.
            if (field.slot <= cell) paid = &field;
        }
        if (paid) transaction.Award(paid->reward);
        // Feeds RewardProbability, which lowers the chance of the following throws.
        progress.rewards = korv::WrapAdd(progress.rewards, 1);
    }
    // Counted before the milestone lookup, so a milestone with score 10 pays on the tenth throw.
    progress.rolls = korv::WrapAdd(progress.rolls, 1);
    const auto milestones = std::span<const GameEventScoreAward>(board.mainRewards);
    const std::int32_t milestone = milestones.empty() ? -1 : BinarySearch::FindIndex(milestones, progress.rolls);
    if (milestone >= 0 && milestones[static_cast<std::size_t>(milestone)].score == progress.rolls) {
        transaction.Award(milestones[static_cast<std::size_t>(milestone)].awards);
    }
    CalendarOffer::OnInteract(state, request);
}

void LuckDiceOffer::OnTimeout(OfferInfo& state) const {
    Progress* progress = TryGetOfferState<Progress>(&state);
    if (progress && progress->dice > 0) {
        if (finalConversion.type != StackType::Nothing) {
            // Multiplied in 64 bits and then capped: 50 per die with 3 dice left pays 150.
            const std::int64_t amount = static_cast<std::int64_t>(finalConversion.amount) * progress->dice;
            const auto capped = static_cast<std::int32_t>(std::min<std::int64_t>(amount, std::numeric_limits<std::int32_t>::max()));
            if (capped > 0) {
                TransactionInfo(&TransactionSource::LuckDiceOffer, itemId, korv::FileId::None)
                    .Award(finalConversion.WithAmount(capped));
            }
        }
        // Cleared even without a conversion, so a second time-out finds no dice to pay for.
        progress->dice = 0;
    }
    CalendarOffer::OnTimeout(state);
}

void LuckDiceOffer::OnActivate(OfferInfo& state) const {
    Progress progress;
    progress.dice = initialDice;
    // Replaces the whole progress, so position, throws and rewards start afresh along with the
    // dice.
    state.data.Set(progress);
    // Stored at activation; GetSegment picks the board from this value rather than asking for the
    // payments group at each throw.
    state.group = PaymentsData::GetPaymentsGroup();
    Activate(state, {});
}

}  // namespace tamrows::configs
