#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// Drops items of the exchange collections: a number of steps, each one item of a collection chosen
// by weight.
class ExchangeDropTable : public DropTable {
public:
    // The number of steps, a weighted choice drawn anew before every step.
    std::vector<WeightedItem<std::int32_t>> iterationsWeighted;

    // One weighted pick from iterationsWeighted (one draw of the profile's generator; the total is
    // cached on first use).
    std::int32_t iterations() const;
    // Step k = 0, 1, ...: iterations is drawn and the drop ends when k is not below it; otherwise a
    // collection (ExchangeCollectionData::GetRandomCollection, one draw), a roll Range(1, 101) of the
    // profile's generator, and one of the collection's required items: its LastCollectionItem when
    // the roll is at most lastCollectionItemPercent and that gives one, else a random required item
    // (one draw of the request's generator). The step yields one of that item; a collection without
    // required items yields nothing for its step. Nothing without loaded exchange collections.
    std::vector<ItemStack> Drop(std::int32_t amount) const override;
    // One of each required item of every exchange collection, in element order. Draws nothing.
    std::vector<ItemStack> GetPossibleDrop() const override;

    BOOST_DESCRIBE_CLASS(ExchangeDropTable, (DropTable), (iterationsWeighted), (totalWeight), ())

protected:
    // The total weight of iterationsWeighted; 0 until the first pick computes it.
    mutable float totalWeight = 0.0f;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExchangeDropTable)
