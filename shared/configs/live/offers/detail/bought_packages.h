#pragma once

#include <algorithm>
#include <cstdint>

#include "shared/configs/live/offers/offer_info.h"

namespace tamrows::configs::detail {

// Sets bit i of the record's variant for the purchase at position i of its purchases: the bought
// packages of the offers that sell several side by side. Nothing for a purchase not on sale or at
// position 32 or beyond, which the 32-bit set cannot hold.
inline void MarkBoughtPackage(OfferInfo& state, const IPurchaseData& purchase) {
    if (!state.purchases) return;
    const auto& list = *state.purchases;
    const auto found = std::find(list.begin(), list.end(), &purchase);
    if (found == list.end()) return;
    const auto bit = static_cast<std::uint32_t>(found - list.begin());
    if (bit < 32) state.variant = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.variant) | (1u << bit));
}

}  // namespace tamrows::configs::detail
