#pragma once

#include <span>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows::configs {
class OfferBase;
class OfferInfo;
}  // namespace tamrows::configs

namespace tamrows::configs::detail {

// The gift of an any-purchase offer: the awards (source AnyPurchaseOffer, naming the offer), the
// record Completed at now, then "OfferGiftReceived" ("gift", 0). Inside a request.
void GiveAnyPurchaseGift(const OfferBase& offer, std::span<const ItemStack> awards, OfferInfo& state);

}  // namespace tamrows::configs::detail
