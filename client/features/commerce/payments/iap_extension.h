#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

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

    // ISO currency code to the symbol shown before prices: "USD" "$", "EUR" "€", "CNY" "元".
    static const std::map<std::string, std::string, std::less<>>& CurrencyCodeToChar();
    // The price before a discount, for display: the symbol of the product's ISO code (the code
    // itself when it has none), a blank, and price × 100 / (100 − discountPercent) written "0.##"
    // in the current culture. "-" without a product, and for a discount of 100 or more (no price
    // before it).
    static std::string NonDiscountedPriceText(const engine::purchase::Product* product, int discountPercent);
};

}  // namespace tamrows::client
