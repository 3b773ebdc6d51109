#pragma once

#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/payment_records.h"

namespace tamrows::configs::detail {

// The pre-process of an offer package: the offer handling the purchase (when the offers module
// finds one) becomes info.purchasable, and the rewards are appended to info.rewards.
void PreProcessOfferPackage(const IPurchaseData& purchase, const std::vector<ItemStack>& rewards,
                            PaymentPreProcessInfo& info);
// The award of an offer package: the rewards through the transaction (secondary energy as normal
// energy while no expedition uses it), then the offers module's offer purchase.
void AwardOfferPackage(const IPurchaseData& purchase, const std::vector<ItemStack>& rewards,
                       const TransactionInfo& transaction, PaymentPreProcessInfo& info);

}  // namespace tamrows::configs::detail
