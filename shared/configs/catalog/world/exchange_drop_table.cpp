/*
 * Builds the contents of an exchange drop and lists what it could contain. Drop picks a random
 * collection for each step and then one item inside it, while GetPossibleDrop walks the same
 * loaded collections without randomness. Both return an empty list when no collections are loaded,
 * and both skip null entries.
 */
#include "shared/configs/catalog/world/exchange_drop_table.h"

#include <memory>

#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/profile/rng.h"

namespace tamrows::configs {

std::int32_t ExchangeDropTable::iterations() const {
    return WeightedItemExtensions::SelectElementShared(std::span<const WeightedItem<std::int32_t>>(iterationsWeighted),
                                                       totalWeight, RNG::Instance());
}

std::vector<ItemStack> ExchangeDropTable::Drop(std::int32_t) const {
    std::vector<ItemStack> result;
    const auto collections = ExchangeCollectionData::Instance();
    if (!collections) return result;
    RNG& rng = RNG::Instance();
    // The limit is redrawn by each loop test: draws of 3 and then 1 run step 0 and stop before
    // step 1.
    for (std::int32_t step = 0; step < iterations(); ++step) {
        const std::shared_ptr<ExchangeData> collection = collections->GetRandomCollection();
        // Rolled before the null check, so a step without a collection still uses this draw;
        // moving it would shift later results.
        const std::int32_t roll = rng.Range(1, 101);
        if (!collection) continue;
        std::shared_ptr<ItemData> item;
        if (roll <= collection->lastCollectionItemPercent) item = collection->LastCollectionItem();
        if (!item) item = WeightedItemExtensions::GetRandomItem(std::span<const std::shared_ptr<ItemData>>(collection->requiredItems));
        if (item) result.push_back(ItemStack::Item(item.get(), 1));
    }
    return result;
}

std::vector<ItemStack> ExchangeDropTable::GetPossibleDrop() const {
    std::vector<ItemStack> result;
    const auto collections = ExchangeCollectionData::Instance();
    if (!collections) return result;
    for (const auto& collection : collections->elements) {
        if (!collection) continue;
        for (const auto& item : collection->requiredItems) {
            // An item required by two collections is listed twice.
            if (item) result.push_back(ItemStack::Item(item.get(), 1));
        }
    }
    return result;
}

}  // namespace tamrows::configs
