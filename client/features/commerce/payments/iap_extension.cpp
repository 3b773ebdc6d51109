#include "client/features/commerce/payments/iap_extension.h"

#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/iso_code_table.h"

namespace tamrows::client {

const engine::purchase::Product* IAPExtension::GetProduct(const IPurchaseData* purchase) {
    return GlobalPaymentSystem::Instance().GetProduct(purchase);
}

const engine::purchase::Product* IAPExtension::GetProduct(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
    return GlobalPaymentSystem::Instance().GetProduct(pricepoint);
}

const engine::purchase::ProductMetadata* IAPExtension::GetMetadata(const IPurchaseData* purchase) {
    const engine::purchase::Product* product = GetProduct(purchase);
    return product ? &product->metadata : nullptr;
}

const engine::purchase::ProductMetadata* IAPExtension::GetMetadata(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
    const engine::purchase::Product* product = GetProduct(pricepoint);
    return product ? &product->metadata : nullptr;
}

const std::map<std::string, std::string, std::less<>>& IAPExtension::CurrencyCodeToChar() {
    static const std::map<std::string, std::string, std::less<>> symbols = {{"USD", "$"}, {"EUR", "€"}, {"CNY", "元"}};
    return symbols;
}

std::string IAPExtension::NonDiscountedPriceText(const engine::purchase::Product* product, int discountPercent) {
    if (product == nullptr || discountPercent >= 100) return "-";
    const float value = ISOCodeTable::GetPrice(*product) * 100.0f / static_cast<float>(100.0 - discountPercent);
    const std::string& code = product->metadata.isoCurrencyCode;
    const auto& symbols = CurrencyCodeToChar();
    const auto symbol = symbols.find(code);
    return (symbol != symbols.end() ? symbol->second : code) + " " + NumberCulture::Current().Format(value, 2, false);
}

}  // namespace tamrows::client
