#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows::configs {

class ExpeditionNode;

// Expedition-item accounting. A producer is a node that produces an expedition item; its
// production is its GetProgress(record), its stock the production minus the record's eic (items
// already consumed). A completed producer has unlimited stock. The profile's thread, inside a
// request (reads and writes the current profile's Expedition module).
class ExpeditionUtils {
public:
    // Consumes `amount` items of the producer: raises eic of its record. Nothing for an amount of 0
    // or less, a null or a completed producer. An unlocked producer without a record whose
    // production would cover the amount logs "ExpeditionNode producer does not have state for
    // SpendExpeditionItem" and spends nothing. Otherwise short stock raises InvalidOperationException
    // "Not enough expedition items from " + the producer's object name.
    static void SpendExpeditionItem(const ExpeditionNode* producer, std::int32_t amount);
    // The producer's stock: 0 for null or a locked producer; for a completed producer
    // requiredAmount, or, when that is negative, GetRemainingExpeditionItemConsumers; else
    // production minus eic (minus 0 without a record).
    static std::int32_t GetRemainingExpeditionitemCount(const ExpeditionNode* producer, std::int32_t requiredAmount);
    // What the producer should still make: 0 unless it is an IExpeditionItemProducer; else its
    // item's overproduce plus what every open consumer of its expedition still needs of one item.
    static std::int32_t GetRemainingExpeditionItemConsumers(const ExpeditionNode& producer);
    // For each ExpeditionItem stack of the list, in order, its producer node (null when missing)
    // and multiplier times its amount (wrapping).
    static std::vector<std::pair<const ExpeditionNode*, std::int32_t>> GetRemainingExpeditionItems(
        std::span<const ItemStack> list, std::int32_t multiplier);
};

}  // namespace tamrows::configs
