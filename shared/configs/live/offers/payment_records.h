#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/purchase_data_serializer.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

class OfferBase;

// The record the payments module keeps of an announced store purchase, filled by the purchase's
// CalculatePreProcessInfo: when it was made, the purchase, the owner that sells it (an offer, a
// shop component) and the rewards the owner computed in advance (empty when the purchase awards
// by itself). The payments module completes it; the rules take this form. Profile thread.
class PaymentPreProcessInfo {
public:
    korv::Timestamp created;
    // The announced purchase; null for none.
    const IPurchaseData* purchase = nullptr;
    // The owner that sells the purchase; null until a rule sets it.
    std::shared_ptr<korv::GameItemOrComponent> purchasable;
    std::vector<ItemStack> rewards;

    BOOST_DESCRIBE_CLASS(PaymentPreProcessInfo, (), (created, purchase, purchasable, rewards), (), ())
};

// Raised as a server event for every processed purchase: the purchase (null for a subscription
// and a web-shop payment), the award's transaction and the price in US cents. Not stored.
struct PaymentEvent {
    const IPurchaseData* purchase = nullptr;
    TransactionInfo transaction;
    std::int32_t priceCents = 0;
};

// Raised by the offers module when an offer handles a payment: the transaction, the offer and the
// starter of its record. Not stored.
struct OfferPurchaseEvent {
    TransactionInfo transaction;
    std::shared_ptr<OfferBase> offer;
    std::shared_ptr<korv::GameItemOrComponent> starter;
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::PaymentPreProcessInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
