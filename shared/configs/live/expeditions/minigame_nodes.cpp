/*
 * Plays one swamp try or one roulette spin per Complete call, narrowing the random outcome so that
 * the number of tries or spins is steered between a minimum and a maximum. The swamp keeps its
 * row, lane and tried directions in the record's extra, which Activate sets up; the roulette needs
 * only the record's p and c. The plain mini-game charges its fee in Activate and leaves Complete
 * empty.
 */
#include "shared/configs/live/expeditions/minigame_nodes.h"

#include <algorithm>
#include <cstdint>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/random.h"
#include "shared/profile/rng.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

// A negative count becomes 0, since the unsigned cast would otherwise ask for a huge list. Entries
// that still fit are kept.
void SwampMinigameState::EnsureLength(std::int32_t count) {
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    if (!history) history.emplace();
    if (history->size() != size) history->resize(size);
}

// Overwrites the directions tried on the previous row. With width 5, lane 0 gives 1, lane 4 gives
// 4 and the others 0; with width 1, lane 0 gives 5, so only forward is open.
void SwampMinigameState::ActivatePosition(std::int32_t width) {
    std::int32_t flags = 0;
    if (sidePos < 1) flags |= static_cast<std::int32_t>(SwampMinigameStepState::Left);
    if (sidePos >= width - 1) flags |= static_cast<std::int32_t>(SwampMinigameStepState::Right);
    stepState = static_cast<SwampMinigameStepState>(flags);
}

// ENodeSwampMinigame ----------------------------------------------------------------------------

namespace {

constexpr std::int32_t kAllDirections = static_cast<std::int32_t>(SwampMinigameStepState::All);

// The lane clamped to the swamp (0 for a swamp without lanes).
std::int32_t ClampLane(std::int32_t lane, std::int32_t width) { return std::max(0, std::min(lane, width - 1)); }

}  // namespace

SwampMinigameState ENodeSwampMinigame::GetInitialState() const {
    SwampMinigameState state;
    state.EnsureLength(length);
    state.sidePos = initialPos;
    state.ActivatePosition(width);
    return state;
}

void ENodeSwampMinigame::Activate(ExpeditionNodeProgress& progress) const { progress.x.Set(GetInitialState()); }

void ENodeSwampMinigame::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    completed = false;
    const std::int32_t direction = args.p;
    if (direction < 0 || direction > 2) ExceptionExtensions::Fail(this, "Step argument out of range");
    SwampMinigameState& state = progress.x.GetOrCreateNew<SwampMinigameState>();
    state.EnsureLength(length);
    const std::int32_t flag = 1 << direction;
    const auto current = static_cast<std::int32_t>(state.stepState);
    // A full set of flags is let through: the last open direction wins below before any limit is
    // looked at, so each row stays crossable.
    if (current != kAllDirections && (current & flag) != 0) ExceptionExtensions::Fail(this, "Path not opened");
    state.steps += 1;
    const std::int32_t tried = current | flag;

    bool success = false;
    if (tutorial && state.progress == 0) {
        // The tutorial row is free: the first try fails, the next one succeeds.
        success = tried != flag;
    } else {
        TransactionInfo(&TransactionSource::Expedition, *this).Spend(tryCost);
        const std::int64_t rowsLeft = static_cast<std::int64_t>(length) - state.progress - 1;
        const std::int64_t edge = std::min<std::int64_t>(state.sidePos, static_cast<std::int64_t>(width) - state.sidePos - 1);
        const std::int64_t reach = std::min(rowsLeft, edge);
        if (tried == kAllDirections) {
            success = true;
        } else if (state.steps + rowsLeft >= maxStep) {
            // Only one try per later row is left. With 7 rows and maxStep 12, a tenth try made on
            // the fifth row gives 10 + 2 = 12 and wins.
            success = true;
        } else if (reach + 2 * rowsLeft + state.steps < minStep) {
            // Winning now could end the crossing too early. On the last of 5 rows reach and
            // rowsLeft are 0, so a fifth try gives 5, below a minStep of 7, and fails.
            success = false;
        } else {
            // One chance in three while no other direction is flagged, one in two when one is,
            // whether it was tried or blocked by the edge.
            success = RNG::AsyncRandom().Next(tried == flag ? 3 : 2) == 0;
        }
    }
    if (!success) {
        state.stepState = static_cast<SwampMinigameStepState>(tried);
        return;
    }
    // The lane is stored clamped: the client draws the path from these entries as lane indices.
    const std::int32_t lane = ClampLane(state.sidePos + direction - 1, width);
    // Written before progress rises, so the index is the row just crossed; a progress outside the
    // list skips the write.
    if (state.history && state.progress >= 0 && static_cast<std::size_t>(state.progress) < state.history->size()) {
        (*state.history)[static_cast<std::size_t>(state.progress)] = static_cast<std::uint8_t>(lane);
    }
    state.progress += 1;
    state.sidePos = lane;
    state.ActivatePosition(width);
    if (!correctTileReward.empty()) TransactionInfo(&TransactionSource::Expedition, *this).Award(correctTileReward);
    completed = state.progress >= length;
}

// ENodeRoulette ---------------------------------------------------------------------------------

void ENodeRoulette::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    const TransactionInfo transaction(&TransactionSource::ExpeditionMisc, *this);
    transaction.Spend(cost);
    std::int32_t score = 0;
    if (!scoreVariants.empty()) {
        // The list must be ascending: its ends serve as smallest and largest score, and positionOf
        // does a binary search.
        const std::int64_t first = scoreVariants.front();
        const std::int64_t last = scoreVariants.back();
        const std::int64_t spins = progress.c;
        const std::int64_t left = progress.p;
        const auto positionOf = [&](std::int64_t value) {
            return static_cast<std::int32_t>(std::lower_bound(scoreVariants.begin(), scoreVariants.end(), value,
                                                              [](std::int32_t a, std::int64_t b) { return a < b; }) -
                                             scoreVariants.begin());
        };
        const auto size = static_cast<std::int32_t>(scoreVariants.size());
        // The spins after this one must still be able to finish the score with the largest variant.
        const std::int64_t lowest = left - (max - spins - 1) * last;
        // With 150 left after 4 of at most 6 spins, lowest is 150 - 1 * 100 = 50, which leaves 50
        // and 100 to draw from.
        const std::int32_t lo = lowest > first ? positionOf(lowest) : 0;
        // And the score must not be used up before the min-th spin.
        std::int32_t hi = size;
        if (spins < min - 1) {
            // With 100 left after 1 spin and min 4, highest is 100 - 10 * 1 = 90. The exclusive
            // bound hi then lands on 100, so 50 is the largest draw and score remains for the
            // later spins.
            const std::int64_t highest = left - first * (min - spins - 2);
            if (highest <= last) hi = positionOf(highest);
        }
        const std::int32_t index = RNG::Instance().Range(lo, hi);
        // lo equals the list size when lowest exceeds the largest variant; the clamp keeps the
        // index inside the list.
        score = scoreVariants[static_cast<std::size_t>(std::clamp(index, 0, size - 1))];
    }
    progress.p = korv::WrapSub(progress.p, score);
    progress.c = korv::WrapAdd(progress.c, 1);
    completed = progress.p < 1;
    if (completed && awards) transaction.Award(*awards);
}

void ENodeRoulette::CopySettingsFrom(const ENodeAbstractProduction& source) {
    ENodeAbstractProduction::CopySettingsFrom(source);
    // A source of another type passes on only the base settings; skin is not copied in either
    // case.
    const auto* other = dynamic_cast<const ENodeRoulette*>(&source);
    if (!other) return;
    min = other->min;
    max = other->max;
    cost = other->cost;
    scoreVariants = other->scoreVariants;
    totalScore = other->totalScore;
    awards = other->awards;
}

void ENodeRoulette::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    listToFill.push_back(cost);
}

std::int32_t ENodeRoulette::GetRemainingCount(const ItemStack& stack) const {
    if (!(stack == cost)) return 0;
    const ExpeditionNodeProgress* record = GetNodeProgress();
    const std::int32_t spins = record ? record->c : 0;
    // With amount 20 and max 6, 2 spins made give 20 * 4 = 80; from 5 spins on the result stays
    // 20.
    return korv::WrapMul(cost.amount, std::max(korv::WrapSub(max, spins), 1));
}

// ENodeMinigame ---------------------------------------------------------------------------------

void ENodeMinigame::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
}

void ENodeMinigame::Activate(ExpeditionNodeProgress& progress) const {
    (void)progress;
    if (!requiredItems.empty()) TransactionInfo(&TransactionSource::Expedition, *this).Spend(requiredItems);
}

void ENodeMinigame::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    listToFill.insert(listToFill.end(), requiredItems.begin(), requiredItems.end());
}

std::int32_t ENodeMinigame::GetRemainingCount(const ItemStack& stack) const {
    // Activate has already taken the fee by then; the test relies on the order of the NodeState
    // values.
    if (state() >= NodeState::InProgress) return 0;
    for (const ItemStack& fee : requiredItems) {
        if (fee == stack) return fee.amount;
    }
    return 0;
}

}  // namespace tamrows::configs
