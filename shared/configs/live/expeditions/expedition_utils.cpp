/*
 * Works out item stock on demand instead of storing it: the producer's progress gives the items
 * made, and eic in its record gives those consumed. Spending raises eic and leaves the progress
 * alone, so the stock query sees the lower figure at once. Completed producers are handled before
 * this sum, since their record may already be dropped.
 */
#include "shared/configs/live/expeditions/expedition_utils.h"

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

void ExpeditionUtils::SpendExpeditionItem(const ExpeditionNode* producer, std::int32_t amount) {
    if (amount <= 0 || !producer || producer->completed()) return;
    if (producer->unlocked()) {
        IExpeditionFacts* facts = IExpeditionFacts::Current(false);
        ExpeditionNodeProgress* record = facts ? facts->GetNodeProgress(*producer) : nullptr;
        if (record) {
            // With a progress of 7 and an eic of 4, an amount of 3 just fits and eic becomes 7. A
            // further request for 1 finds a stock of 0 and ends in the exception below.
            if (korv::WrapSub(producer->GetProgress(record), record->eic) >= amount) {
                record->eic = korv::WrapAdd(record->eic, amount);
                return;
            }
        } else if (producer->GetProgress(nullptr) >= amount) {
            korv::Logger::Current().LogError("ExpeditionNode producer does not have state for SpendExpeditionItem");
            return;
        }
    }
    // Reached for a locked producer as well as for short stock.
    throw korv::InvalidOperationException("Not enough expedition items from " + producer->name());
}

std::int32_t ExpeditionUtils::GetRemainingExpeditionitemCount(const ExpeditionNode* producer,
                                                              std::int32_t requiredAmount) {
    if (!producer) return 0;
    // Echoing the required amount makes a caller's comparison with it succeed: asked for 5, a
    // completed producer answers 5.
    if (producer->completed())
        return requiredAmount < 0 ? GetRemainingExpeditionItemConsumers(*producer) : requiredAmount;
    if (!producer->unlocked()) return 0;
    const ExpeditionNodeProgress* record = producer->GetNodeProgress();
    return korv::WrapSub(producer->GetProgress(record), record ? record->eic : 0);
}

std::int32_t ExpeditionUtils::GetRemainingExpeditionItemConsumers(const ExpeditionNode& producer) {
    const auto* asProducer = dynamic_cast<const IExpeditionItemProducer*>(&producer);
    if (!asProducer) return 0;
    // The sum starts from the allowed surplus. With an overproduce of 2 and open consumers that
    // still need 3 and 1, the result is 6.
    std::int32_t remaining = asProducer->expeditionItem().overproduce;
    const ExpeditionData* expedition = producer.owner();
    if (!expedition) return remaining;
    const ItemStack one = ItemStack::ExpeditionItem(producer, 1);
    for (const auto& node : expedition->elements) {
        const auto* consumer = dynamic_cast<const IExpeditionItemConsumer*>(node.get());
        // The consumer test comes first because a null element also fails the cast, so node is not
        // dereferenced then.
        if (consumer && !node->completed()) remaining = korv::WrapAdd(remaining, consumer->GetRemainingCount(one));
    }
    return remaining;
}

std::vector<std::pair<const ExpeditionNode*, std::int32_t>> ExpeditionUtils::GetRemainingExpeditionItems(
    std::span<const ItemStack> list, std::int32_t multiplier) {
    std::vector<std::pair<const ExpeditionNode*, std::int32_t>> result;
    for (const ItemStack& stack : list) {
        if (stack.type != StackType::ExpeditionItem) continue;
        // Stacks of the same producer are not merged: with a multiplier of 3, two stacks of 2 give
        // two entries of 6. The raw pointers do not keep the nodes alive.
        result.emplace_back(stack.expeditionItemNode().get(), korv::WrapMul(multiplier, stack.amount));
    }
    return result;
}

}  // namespace tamrows::configs
