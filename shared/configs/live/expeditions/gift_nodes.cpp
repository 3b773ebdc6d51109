/*
 * Runs the gift rules of expeditions: a ladder climbed by paying and walked back down collecting,
 * a pile whose completion does nothing here, and a gift held back by a timer. The ladder keeps its
 * whole state in the record's p, which GetCurrentStep turns into a step and a direction; Complete
 * and ExpeditionClosing both act on that answer. The timer gift needs Activate to set t before
 * Complete can compare it with the clock.
 */
#include "shared/configs/live/expeditions/gift_nodes.h"

#include <algorithm>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

// ENodeMountainOfGifts --------------------------------------------------------------------------

std::int32_t ENodeMountainOfGifts::GetProgress(const ExpeditionNodeProgress* progress) const {
    // p keeps growing during the descent, up to twice the number of steps, so it is capped here:
    // with 3 steps, p = 5 still reads as 3.
    return progress ? std::min(progress->p, total()) : 0;
}

std::pair<std::int32_t, bool> ENodeMountainOfGifts::GetCurrentStep(const ExpeditionNodeProgress* progress) const {
    if (!progress) return {0, false};
    const std::int32_t n = total();
    if (progress->p < n) return {progress->p, false};
    // With n = 3, p = 3, 4 and 5 give steps 2, 1 and 0, and p = 6 gives -1.
    return {korv::WrapSub(korv::WrapSub(korv::WrapMul(2, n), 1), progress->p), true};
}

// One call makes one move, up or down. `completed` is written only while climbing; on the way down
// the caller's value stays.
void ENodeMountainOfGifts::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    const auto [step, descending] = GetCurrentStep(&progress);
    const TransactionInfo transaction(&TransactionSource::MountainOfGifts, *this);
    if (!descending) {
        const Step& bought = steps[static_cast<std::size_t>(step)];
        // The price goes first: if spending throws, no reward is paid and p has not moved.
        if (bought.price) transaction.Spend(*bought.price);
        if (bought.instantReward.exists()) transaction.Award(bought.instantReward);
        progress.p = korv::WrapAdd(progress.p, 1);
        completed = progress.p >= total();
        return;
    }
    // Nothing left to collect. A ladder without steps also ends here, since n = 0 and p = 0 give
    // -1.
    if (step < 0) return;
    transaction.Award(steps[static_cast<std::size_t>(step)].completeReward);
    progress.p = korv::WrapAdd(progress.p, 1);
}

void ENodeMountainOfGifts::ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                             CompleteExpeditionResponse* response) const {
    (void)isCompleted;
    (void)endTime;
    // The closing's own awards are collected apart, so the response lists exactly them; the
    // request's list is put back afterwards, also when an award fails.
    struct CollectApart {
        // Stays null without a response, which turns the destructor into a no-op.
        Inventory* inventory = nullptr;
        std::optional<std::vector<ItemStack>> previous;
        CompleteExpeditionResponse* response = nullptr;
        ~CollectApart() {
            if (!inventory) return;
            std::optional<std::vector<ItemStack>> own = std::exchange(inventory->collectedAwards, std::move(previous));
            if (response && own) response->mountainOfGiftsRewards = std::move(*own);
        }
    } apart;
    if (response) {
        // The list is not persisted: swapping it must not mark the module as changed.
        apart.inventory = &Inventory::InstanceReadonly();
        apart.response = response;
        apart.previous = std::exchange(apart.inventory->collectedAwards, std::vector<ItemStack>());
    }
    // Leaving here still runs the destructor of `apart`, so the request's list comes back even for
    // a node without a record.
    if (!progress) return;
    const auto [step, descending] = GetCurrentStep(progress);
    // On the way down the current step is bought but not collected, so it counts: n = 3 and p = 4
    // give 1, paying steps 1 and 0. While climbing, p is the next step to buy, so p = 2 also gives
    // 1.
    const std::int32_t highest = descending ? step : korv::WrapSub(progress->p, 1);
    const TransactionInfo transaction(&TransactionSource::MountainOfGifts, *this);
    // A highest of -1, from nothing bought or everything collected, skips the loop.
    for (std::int32_t i = std::min(highest, total() - 1); i >= 0; --i) {
        transaction.Award(steps[static_cast<std::size_t>(i)].completeReward);
    }
}

void ENodeMountainOfGifts::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    for (const Step& step : steps) {
        if (step.price) AddMerged(listToFill, *step.price);
    }
}

std::int32_t ENodeMountainOfGifts::GetRemainingCount(const ItemStack& stack) const {
    std::vector<ItemStack> merged;
    // Steps below p are already bought. On the way down p is at least the number of steps, so the
    // loop does not run and the answer is 0. The max keeps a negative value from turning into a
    // huge index in the cast.
    for (std::size_t i = static_cast<std::size_t>(std::max(ExpeditionNode::GetProgress(), 0)); i < steps.size(); ++i) {
        if (steps[i].price) AddMerged(merged, *steps[i].price);
    }
    for (const ItemStack& price : merged) {
        if (price == stack) return price.amount;
    }
    return 0;
}

// ENodePileOfGifts ------------------------------------------------------------------------------

void ENodePileOfGifts::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
}

// ENodeTimerGift --------------------------------------------------------------------------------

void ENodeTimerGift::Activate(ExpeditionNodeProgress& progress) const { progress.t = korv::Timestamp::Now() + duration; }

void ENodeTimerGift::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    (void)completed;
    // The gift is paid only once it is due; the client asks for it only after t.
    ExceptionExtensions::ThrowIfNotReady(progress.t, GameItemComponent::owner ? GameItemComponent::owner->itemId : korv::ItemId::None, fileId);
    if (!award.empty()) TransactionInfo(&TransactionSource::Expedition, *this).Award(award);
}

void ENodeTimerGift::Interact(ExpeditionNodeProgress& progress, std::int32_t p) const {
    (void)p;
    // A flag rather than a counter, so looking again changes nothing.
    progress.c = 1;
}

}  // namespace tamrows::configs
