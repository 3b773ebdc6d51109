#pragma once

#include <memory>

#include "shared/framework/core/config_ids.h"

namespace tamrows::modules::detail {

// The record an item collection of shared records holds for the config with that id; null when it
// holds none.
template <class TCollection>
auto RecordOf(const TCollection& collection, korv::ItemId id) {
    typename TCollection::Map::mapped_type record;
    collection.TryGetValue(id, record);
    return record.get();
}

}  // namespace tamrows::modules::detail
