#pragma once

#include <memory>

#include "engine/purchase/purchase.h"

namespace tamrows {
class IPurchaseData;
}
namespace tamrows::configs {
class Pricepoint;
}

namespace tamrows::client {

// The store product and its metadata for price texts of purchase buttons; null without a product
// (the store not initialised, or the price point not registered).
class IAPExtension {
public:
    static const engine::purchase::Product* GetProduct(const IPurchaseData* purchase);
    static const engine::purchase::Product* GetProduct(const std::shared_ptr<configs::Pricepoint>& pricepoint);
    static const engine::purchase::ProductMetadata* GetMetadata(const IPurchaseData* purchase);
    static const engine::purchase::ProductMetadata* GetMetadata(const std::shared_ptr<configs::Pricepoint>& pricepoint);
};

}  // namespace tamrows::client
