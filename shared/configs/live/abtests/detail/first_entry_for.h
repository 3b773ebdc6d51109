#pragma once

#include "shared/configs/catalog/game_item.h"

namespace tamrows::configs::detail {

// The first entry of the list whose `offer` is the config (GameItem::Equals), or null. The lists of
// the A/B kinds are searched in order and the first entry for an object wins.
template <class Entries, class Config>
const typename Entries::value_type* FirstEntryFor(const Entries& entries, const Config& config) {
    for (const auto& entry : entries) {
        if (GameItem::Equals(entry.offer.get(), &config)) return &entry;
    }
    return nullptr;
}

}  // namespace tamrows::configs::detail
